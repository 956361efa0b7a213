#pragma once
// Frame phase 8. With a backend attached the system builds the draw list and hands it over: every
// frame when `drawEveryFrame` is on (the window), otherwise only for a requested capture (a screenshot or
// a test reading pixels), so that headless runs pay nothing. Camera::Render() builds and draws one
// camera's pass at once.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/RuntimeSystem.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Texture2D.h"

namespace engine::render {

// A graphics API that replays draw lists. Read-backs return nothing when the backend cannot read.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws every pass; the screen passes go to a back buffer of the list's screen size.
  virtual void Draw(const DrawList& list) = 0;
  // Shows the back buffer (the window swaps; headless does nothing).
  virtual void Present() {}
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
  // Draws at the next render phase (headless captures).
  void RequestFrame() { frameRequested_ = true; }
  // Builds and draws now, outside the frame (tests, screenshots before the first frame).
  void RenderNow();
  // Builds the list without drawing it.
  const DrawList& BuildList();

  const DrawList& lastList() const { return list_; }
  int framesDrawn() const { return framesDrawn_; }
  // Called after each drawn frame, before Present (screenshots hook in here).
  std::function<void(RenderSystem&)> onFrameDrawn;

  void OnRender() override;

 private:
  void RenderCamera(Camera& camera);
  std::shared_ptr<RenderBackend> backend_;
  DrawListBuilder builder_;
  DrawList list_;
  DrawList cameraList_;
  bool frameRequested_ = false;
  int framesDrawn_ = 0;
};

}  // namespace engine::render
