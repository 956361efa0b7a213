/*
 * Plays animations on track 0 of a skeleton and passes completion events on to one stored
 * callback. The play methods go through State, which fetches the renderer's present state and
 * subscribes to it when it differs from the last one seen; completion events then arrive in
 * OnComplete. Start has to run first, because it looks up the renderer.
 */
#include "subgames/kit/animation/SkeletonAnimationAgent.h"

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

namespace orvo::kit {

void SkeletonAnimationAgent::Start() {
  renderer_ = GetComponent<engine::anim::SkeletonAnimation>();
  // This call also subscribes to completion events, so cycles of the idle loop reach OnComplete
  // too, which returns while no callback is stored.
  if (auto* state = State("Start")) state->SetAnimation(0, IdleName, true);
}

void SkeletonAnimationAgent::OnDestroy() {
  // The state belongs to the renderer, which may outlive this agent.
  auto* renderer = renderer_.get();
  // _state is used only if the renderer still reports the same pointer, since a state that was
  // replaced may no longer exist.
  if (renderer && _state && renderer->state() == _state) _state->Complete.Remove(completeHandler_);
  _state = nullptr;
}

void SkeletonAnimationAgent::OnComplete() {
  if (!_onPlayCompleted) return;
  const auto callback = _onPlayCompleted;  // it may store another one while it runs
  callback();
}

engine::anim::AnimationState* SkeletonAnimationAgent::State(const char* operation) {
  auto* renderer = renderer_.get();
  auto* state = renderer ? renderer->state() : nullptr;
  if (!state) {
    engine::Log::Warning(std::string("SkeletonAnimationAgent on '") + objectName() + "': " + operation +
                         (renderer_ ? " without skeleton data" : " without a started skeleton"));
    _state = nullptr;
    return nullptr;
  }
  // A renderer given new data builds a new state: listen to that one.
  if (state != _state) {
    _state = state;
    // The handler captures a Ref instead of this, so an event that comes after the agent is gone
    // finds null and does nothing.
    engine::Ref<SkeletonAnimationAgent> self(this);
    completeHandler_ = _state->Complete.Add([self](engine::anim::TrackEntry&) {
      if (auto* agent = self.get()) agent->OnComplete();
    });
  }
  return _state;
}

void SkeletonAnimationAgent::PlayAnim(std::function<void()> onCompleted) {
  // Stored before the skeleton is checked, so the earlier callback is replaced even when nothing
  // can be played.
  _onPlayCompleted = std::move(onCompleted);
  if (auto* state = State("PlayAnim")) state->SetAnimation(0, AnimName, false);
}

void SkeletonAnimationAgent::StartLoop() {
  if (auto* state = State("StartLoop")) state->SetAnimation(0, AnimName, true);
}

void SkeletonAnimationAgent::StopLoop() {
  if (auto* state = State("StopLoop")) state->SetAnimation(0, IdleName, true);
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::SkeletonAnimationAgent, "SkeletonAnimationAgent") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
  t.Field("AnimName", &orvo::kit::SkeletonAnimationAgent::AnimName);
  t.Field("IdleName", &orvo::kit::SkeletonAnimationAgent::IdleName);
}
