#pragma once
// A headless context that reports a window's drawable size, so that the renderer draws the screen at
// the size a window of that size would show it.
#include <memory>
#include <vector>

#include "engine/math/Math.h"

#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine::render::testsupport {

class FakeWindow final : public GlContext {
 public:
  FakeWindow(std::unique_ptr<EglHeadlessContext> context, int width, int height)
      : context_(std::move(context)), width_(width), height_(height) {}
  bool MakeCurrent() override { return context_->MakeCurrent(); }
  int drawableWidth() const override { return width_; }
  int drawableHeight() const override { return height_; }
  void SwapBuffers() override { ++swaps; }
  bool CanShowRegions() const override { return regions; }
  void ShowRegion(int x, int y, int width, int height) override { shown.push_back(Rect(x, y, width, height)); }

  bool regions = false;      // whether it shows regions, as a GLX window on Mesa does
  std::vector<Rect> shown;   // the regions shown, in order
  int swaps = 0;

 private:
  std::unique_ptr<EglHeadlessContext> context_;
  int width_, height_;
};

// A renderer drawing at the size a width x height window shows the screen; at the list's size for
// 0 x 0. Null when there is no headless OpenGL ES.
inline std::unique_ptr<GlRenderer> RendererFor(int width, int height) {
  if (width <= 0 || height <= 0) return GlRenderer::CreateHeadless();
  auto context = EglHeadlessContext::Create();
  if (!context) return nullptr;
  auto renderer = GlRenderer::Create(std::make_unique<FakeWindow>(std::move(context), width, height));
  if (renderer) renderer->fitToWindow = true;
  return renderer;
}

}  // namespace engine::render::testsupport
