/*
 * Creates an OpenGL ES 3 context with no window and no surface, through EGL's surfaceless
 * platform. Create goes step by step from display to current context, and a step that fails
 * returns null with its reason and EGL error code.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "engine/render/gl/GlContext.h"

namespace engine::render {

namespace {
// eglGetError reports on the latest EGL call of the thread, so Fail has to run before any clean-up
// call such as eglTerminate.
void Fail(std::string* error, const std::string& what) {
  if (!error) return;
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  *error = what + " (EGL error " + code + ")";
}
}  // namespace

std::unique_ptr<EglHeadlessContext> EglHeadlessContext::Create(std::string* error) {
  // An extension function, so it is looked up at run time and may be absent.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    Fail(error, "EGL has no eglGetPlatformDisplayEXT");
    return nullptr;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    Fail(error, "no surfaceless EGL display");
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    Fail(error, "EGL cannot bind OpenGL ES");
    eglTerminate(display);
    return nullptr;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // Surfaceless: no config is needed, the renderer draws into framebuffer objects only.
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    Fail(error, "EGL cannot create an OpenGL ES 3 context");
    eglTerminate(display);
    return nullptr;
  }
  std::unique_ptr<EglHeadlessContext> out(new EglHeadlessContext());
  out->display_ = display;
  out->context_ = context;
  // From here `out` owns the context: returning null on failure runs the destructor, which
  // destroys it.
  if (!out->MakeCurrent()) {
    Fail(error, "EGL cannot make the context current");
    return nullptr;
  }
  return out;
}

EglHeadlessContext::~EglHeadlessContext() {
  if (!display_) return;
  // The context is released first, since EGL puts off destroying one that is still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  // The display is shared process-wide by EGL; terminating it would end other contexts too.
}

bool EglHeadlessContext::MakeCurrent() {
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace engine::render
