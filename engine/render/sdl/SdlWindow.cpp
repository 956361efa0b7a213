/*
 * Opens the window with its GL context, puts finished frames on the screen and reports sizes.
 * Create builds in a fixed order, each step needing the one before: video subsystem, GL
 * attributes, window, context, then the swap interval and the GLX lookup, which act on the context
 * just made current. Drawable sizes are in pixels and window sizes in mouse units; the two can
 * differ on high-density displays.
 */
#include "engine/render/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine::render {

std::unique_ptr<SdlWindow> SdlWindow::Create(const Options& o, std::string* error) {
  // The message is read before the half-built window is destroyed on return, so cleaning up cannot
  // replace SDL's error.
  auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindow> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video does not start");
  // The attributes must be set before SDL_CreateWindow, which picks the window's pixel format from
  // them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // As large as 90% of the desktop allows, keeping the logical shape.
  int w = o.logicalWidth, h = o.logicalHeight;
  SDL_Rect usable;
  if (o.width > 0 && o.height > 0) {
    w = o.width;
    h = o.height;
  } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // One factor for both sides keeps the shape, and 1.0 stops it from growing. A usable area of
    // 1920 x 1040 gives k = 0.867 for 1920 x 1080, so about 1664 x 936.
    const float k = std::min({1.0f, 0.9f * usable.w / w, 0.9f * usable.h / h});
    w = std::max(1, static_cast<int>(w * k));
    h = std::max(1, static_cast<int>(h * k));
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<SdlWindow> out(new SdlWindow());
  out->fullscreen_ = o.fullscreen;
  out->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!out->window_) return fail("no window");
  out->context_ = SDL_GL_CreateContext(out->window_);
  if (!out->context_) return fail("no OpenGL ES 3 context for the window");
  SDL_GL_SetSwapInterval(1);
  SDL_StartTextInput();
  out->FindCopySubBuffer();
  return out;
}

// Also runs for a window that Create gave up halfway, hence the null checks. The context goes
// before its window, and the quit balances the init in Create.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::MakeCurrent() { return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0; }
void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

// On X11 with GLX (Mesa), copying a region of the back buffer to the window leaves the back buffer as
// it is; a swap would leave it undefined.
void SdlWindow::FindCopySubBuffer() {
  using GetContext = void* (*)();
  using GetDisplay = void* (*)();
  using GetDrawable = unsigned long (*)();
  using QueryExtensions = const char* (*)(void*, int);
  auto getContext = reinterpret_cast<GetContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
  auto getDisplay = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
  auto getDrawable = reinterpret_cast<GetDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  // Without a current GLX context, as under EGL, the members stay null and CanShowRegions is
  // false.
  if (!getContext || !getDisplay || !getDrawable || !query || !copy || !getContext()) return;
  void* display = getDisplay();
  const char* extensions = display ? query(display, 0) : nullptr;
  // GLX may hand out an address even for a function it does not support, so the extension string
  // decides.
  if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return;
  glxDisplay_ = display;
  glxDrawable_ = getDrawable();
  copySubBuffer_ = copy;
}

// The region is in window pixels counted from the bottom-left corner, as GLX takes it. Without the
// extension, or for an empty region, nothing happens.
void SdlWindow::ShowRegion(int x, int y, int width, int height) {
  if (copySubBuffer_ && width > 0 && height > 0) copySubBuffer_(glxDisplay_, glxDrawable_, x, y, width, height);
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}
int SdlWindow::windowWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}
int SdlWindow::windowHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

void SdlWindow::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace engine::render
