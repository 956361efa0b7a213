/*
 * Runs one star animation at a time and hands control back through a single completion callback.
 * Play stores the callback and hooks the skeleton's Complete event; OnComplete hides the star,
 * unhooks itself and runs the callback.
 */
#include "subgames/shapes/play/RewardStar.h"

#include <string>
#include <utility>

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace orvo::shapes {

void RewardStar::Play(const engine::Ref<engine::anim::SkeletonGraphic>& star, engine::Vec3 at,
                      engine::Ref<engine::Object> owner, std::function<void()> done) {
  auto* graphic = star.get();
  auto* state = graphic != nullptr ? graphic->state() : nullptr;
  if (state == nullptr) {
    if (done) done();
    return;
  }
  star_ = star;
  done_ = nullptr;
  graphic->transform().SetPosition(at);
  graphic->sceneObject()->SetActive(true);
  // A replay before the end would otherwise leave two handlers on the star.
  if (handler_ != 0) state->Complete.Remove(handler_);
  handler_ = 0;
  if (!state->SetAnimation(0, kAnimation, false)) {
    // Without its animation the star could never end: it goes, and the chapter goes on at once.
    engine::Log::Warning("[shapes] the star has no animation \"" + std::string(kAnimation) + "\"");
    graphic->sceneObject()->SetActive(false);
    if (done) done();
    return;
  }
  done_ = std::move(done);
  // The handler holds a bare `this`, so `owner`, which holds this star, is tested before any
  // member is touched.
  handler_ = state->Complete.Add([this, owner](engine::anim::TrackEntry& entry) {
    if (owner) OnComplete(entry);
  });
}

void RewardStar::OnComplete(engine::anim::TrackEntry& entry) {
  if (entry.animationName() != kAnimation) return;
  if (auto* star = star_.get()) {
    star->sceneObject()->SetActive(false);
    if (auto* state = star->state()) {
      state->ClearTracks();
      state->Complete.Remove(handler_);
    }
  }
  // Handler and callback are reset before `done` runs, because `done` may call Play again;
  // resetting them afterwards would wipe the new play's values.
  handler_ = 0;
  // The chapter may play the star again from here.
  const std::function<void()> done = std::move(done_);
  done_ = nullptr;
  if (done) done();
}

}  // namespace orvo::shapes
