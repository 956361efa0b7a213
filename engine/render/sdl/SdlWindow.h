#pragma once
// A resizable SDL2 window with an OpenGL ES 3 context. It opens at the logical screen's shape, as large
// as fits the desktop; the renderer letterboxes the logical screen into whatever size it has.
#include <memory>
#include <string>

#include "engine/render/gl/GlContext.h"

struct SDL_Window;

namespace engine::render {

class SdlWindow final : public GlContext {
 public:
  struct Options {
    std::string title = "Orvoland";
    int logicalWidth = 1920;
    int logicalHeight = 1080;
    bool fullscreen = false;
    // The window's size; 0 x 0: the logical shape as large as 90% of the desktop allows.
    int width = 0, height = 0;
  };
  // Null, with the reason in `error`, when no window or GLES 3 context can be made.
  static std::unique_ptr<SdlWindow> Create(const Options& options, std::string* error = nullptr);
  ~SdlWindow() override;

  bool MakeCurrent() override;
  void SwapBuffers() override;
  bool CanShowRegions() const override { return copySubBuffer_ != nullptr; }
  void ShowRegion(int x, int y, int width, int height) override;
  int drawableWidth() const override;
  int drawableHeight() const override;
  // Window size in the coordinates of mouse events.
  int windowWidth() const;
  int windowHeight() const;
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  SDL_Window* window() const { return window_; }

 private:
  SdlWindow() = default;
  void FindCopySubBuffer();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  // GLX_MESA_copy_sub_buffer on an X11 GLX context; null elsewhere.
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
  CopySubBuffer copySubBuffer_ = nullptr;
  void* glxDisplay_ = nullptr;
  unsigned long glxDrawable_ = 0;
};

}  // namespace engine::render
