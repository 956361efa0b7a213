/*
 * Plays one skeleton animation to its end and then calls back, using a single Complete handler
 * whose id also tells whether a burst is playing. Play begins with Stop, so a burst never has two
 * handlers attached.
 */
#include "subgames/rubbish/shell/RStarBurst.h"

#include <utility>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "framework/kernel/Log.h"

namespace orvo::rubbish {

void RStarBurst::Play(engine::Behaviour& owner, const engine::Ref<engine::anim::SkeletonGraphic>& star,
                      const std::string& who, std::function<void()> done) {
  Stop();
  auto* graphic = star.get();
  if (graphic != nullptr) graphic->sceneObject()->SetActive(true);
  engine::anim::AnimationState* state = graphic != nullptr ? graphic->state() : nullptr;
  if (state == nullptr || state->SetAnimation(0, kAnimation, false) == nullptr) {
    OrvoFramework::Log::Error("[rubbish] " + who + ": the star burst has no skeleton");
    if (graphic != nullptr) graphic->sceneObject()->SetActive(false);
    if (done) done();
    return;
  }
  star_ = star;
  engine::Ref<engine::Behaviour> self(&owner);
  // Complete is raised for whatever finishes on this skeleton, so another animation's end is
  // ignored by its name.
  handler_ = state->Complete.Add([this, self, done = std::move(done)](engine::anim::TrackEntry& entry) {
    if (!self || entry.animationName() != kAnimation) return;
    // Stop comes before `done`, so a `done` that calls Play again keeps its new handler.
    Stop();
    if (auto* s = star_.get()) {
      s->sceneObject()->SetActive(false);
      if (auto* st = s->state()) st->ClearTracks();
    }
    if (done) done();
  });
}

void RStarBurst::Stop() {
  if (handler_ == 0) return;
  if (auto* s = star_.get()) {
    if (auto* state = s->state()) state->Complete.Remove(handler_);
  }
  handler_ = 0;
}

}  // namespace orvo::rubbish
