#pragma once
// Frame phase 8. With a backend attached the system builds the draw list and hands it over: every
// frame when `drawEveryFrame` is on (the window), otherwise only for a requested capture (a screenshot or
// a test reading pixels), so that headless runs pay nothing. Camera::Render() builds and draws one
// camera's pass at once.
// Drawing every frame, a frame whose list is the same as the one drawn last draws and presents nothing
// (the window keeps its picture), and one where little changed draws only the changed rectangles.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/RuntimeSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameChanges.h"
#include "engine/ui/Texture2D.h"

namespace engine::render {

// A graphics API that replays draw lists. Read-backs return nothing when the backend cannot read.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws every pass; the screen passes go to a back buffer of the list's screen size.
  virtual void Draw(const DrawList& list) = 0;
  // Draws only what `change` names over the screen the last Draw left (passes into render textures
  // are drawn when the screen is drawn whole). A backend without a kept screen draws everything.
  virtual void DrawChanges(const DrawList& list, const ScreenChange& change) {
    (void)change;
    Draw(list);
  }
  // Shows the back buffer (the window swaps; headless does nothing).
  virtual void Present() {}
  // Shows a frame drawn with DrawChanges; a backend that can show parts of the window shows only the
  // changed rectangles.
  virtual void PresentChanges(const ScreenChange& change) {
    (void)change;
    Present();
  }
  // The screen as the last Draw left it, rows from the bottom.
  virtual std::optional<ui::Texture2D> ReadScreen() = 0;
  // A render texture's pixels.
  virtual std::optional<ui::Texture2D> ReadTarget(const RenderTexture& target) = 0;
};

class RenderSystem : public RuntimeSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  static RenderSystem* Current();

  void SetBackend(std::shared_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
  RenderBackend* backend() const { return backend_.get(); }

  bool drawEveryFrame = false;
  // Draws every frame whole, changed or not (to measure what a full redraw costs).
  bool drawWholeFrames = false;
  // Draws at the next render phase (headless captures).
  void RequestFrame() { frameRequested_ = true; }
  // Builds and draws now, whole, outside the frame (tests, screenshots before the first frame).
  void RenderNow();
  // The next frame drawn every frame draws whole even when its list did not change (the window was
  // exposed or resized).
  void RedrawAll() { redrawAll_ = true; }
  // Builds the list without drawing it.
  const DrawList& BuildList();

  const DrawList& lastList() const { return list_; }
  int framesDrawn() const { return framesDrawn_; }
  // Frames drawn every frame that drew nothing, their list being the one drawn last.
  int framesUnchanged() const { return framesUnchanged_; }
  // What the last frame drew: None when it drew nothing (its list was the one drawn last, or it did
  // not draw at all), All when it drew whole.
  const ScreenChange& lastChange() const { return lastChange_; }
  // Called after each drawn frame, before Present (screenshots hook in here).
  std::function<void(RenderSystem&)> onFrameDrawn;

  void OnRender() override;

 private:
  void RenderCamera(Camera& camera);
  void Shown(const ScreenChange& change);
  std::shared_ptr<RenderBackend> backend_;
  DrawListBuilder builder_;
  DrawList list_;
  DrawList cameraList_;
  FrameChanges changes_;
  bool frameRequested_ = false;
  bool redrawAll_ = false;
  ScreenChange lastChange_;
  int framesDrawn_ = 0;
  int framesUnchanged_ = 0;
};

}  // namespace engine::render
