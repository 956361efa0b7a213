/*
 * Runs the render phase: it builds the draw list, compares it with the one drawn last, and has the
 * backend draw and present what differs. OnRender, RenderNow and RenderCamera share the builder
 * and the change memory, so whichever of them draws must either record its list there or make it
 * forget. Without a backend nothing is drawn.
 */
#include "engine/render/RenderSystem.h"

#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/camera/Screen.h"
#include "engine/core/Runtime.h"

namespace engine::render {

namespace {
// After the UI (10) and before later systems; the order only matters among render-phase users.
[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<RenderSystem>(900);
}  // namespace

RenderSystem::RenderSystem() {
  Camera::SetRenderHandler([this](Camera& c) { RenderCamera(c); });
  // A picture streamed into the render texture wins over a read-back; the backend is asked only
  // when there is none.
  ui::Texture2D::SetRenderTextureReader([this](const RenderTexture& rt) -> std::optional<ui::Texture2D> {
    if (auto picture = ui::Texture2D::StreamedInto(rt)) return *picture;
    return backend_ ? backend_->ReadTarget(rt) : std::nullopt;
  });
}

RenderSystem::~RenderSystem() {
  // Both handlers capture `this`, so they must not outlive the system.
  Camera::SetRenderHandler(nullptr);
  ui::Texture2D::SetRenderTextureReader(nullptr);
}

RenderSystem* RenderSystem::Current() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->GetSystem<RenderSystem>() : nullptr;
}

const DrawList& RenderSystem::BuildList() {
  builder_.Build(list_, Screen::width(), Screen::height());
  return list_;
}

void RenderSystem::RenderNow() {
  BuildList();
  if (!backend_) return;
  changes_.Compare(list_);  // remembered as drawn
  lastChange_ = ScreenChange::Everything();
  backend_->Draw(list_);
  Shown(lastChange_);
}

// The callback runs between drawing and presenting. It needs a backend, which both callers have
// checked.
void RenderSystem::Shown(const ScreenChange& change) {
  ++framesDrawn_;
  if (onFrameDrawn) onFrameDrawn(*this);
  backend_->PresentChanges(change);
}

void RenderSystem::OnRender() {
  lastChange_.kind = ScreenChange::Kind::None;
  lastChange_.rects.clear();
  if (!backend_ || !(drawEveryFrame || frameRequested_)) return;
  if (!drawEveryFrame) {
    frameRequested_ = false;
    RenderNow();
    return;
  }
  frameRequested_ = false;
  BuildList();
  // Compared even when a full redraw is forced, because Compare also remembers this list for the
  // next frame.
  ScreenChange change = changes_.Compare(list_);
  if (redrawAll_ || drawWholeFrames) change = ScreenChange::Everything();
  redrawAll_ = false;
  if (change.kind == ScreenChange::Kind::None) {
    ++framesUnchanged_;
    return;
  }
  lastChange_ = std::move(change);
  backend_->DrawChanges(list_, lastChange_);
  Shown(lastChange_);
}

void RenderSystem::RenderCamera(Camera& camera) {
  if (!backend_) return;
  builder_.BuildCamera(cameraList_, camera, Screen::width(), Screen::height());
  backend_->Draw(cameraList_);
  // The camera drew over the screen or a render texture outside the frame's list.
  changes_.Forget();
}

}  // namespace engine::render
