#pragma once
// Where the OpenGL ES 3 renderer gets its context: headless through EGL on Mesa's surfaceless platform
// (no display needed, drawing into framebuffer objects), or an SDL window (see SdlWindow).
#include <memory>
#include <string>

namespace engine::render {

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual bool MakeCurrent() = 0;
  // Shows the default framebuffer (windows only).
  virtual void SwapBuffers() {}
  // Whether ShowRegion works: it copies part of the default framebuffer to the screen and keeps the
  // framebuffer as it is, so that a frame can redraw and show only what changed.
  virtual bool CanShowRegions() const { return false; }
  // Shows one rectangle of the default framebuffer (drawable pixels from the bottom-left).
  virtual void ShowRegion(int x, int y, int width, int height) {
    (void)x, (void)y, (void)width, (void)height;
  }
  // Size of the default framebuffer in pixels; 0 x 0 headless (there is none).
  virtual int drawableWidth() const { return 0; }
  virtual int drawableHeight() const { return 0; }
};

class EglHeadlessContext final : public GlContext {
 public:
  // Null, with the reason in `error`, when EGL or a GLES 3 context is not available.
  static std::unique_ptr<EglHeadlessContext> Create(std::string* error = nullptr);
  ~EglHeadlessContext() override;
  bool MakeCurrent() override;

 private:
  EglHeadlessContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine::render
