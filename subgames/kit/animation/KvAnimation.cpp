/*
 * Plays animation clips and runs callbacks around them. The PlayAnimation overloads differ only in
 * the defaults they fill in; they hand over to Play, which checks its input and starts
 * PlayRoutine. PlayAnimationLoop starts that routine directly, because it has to keep the handle
 * that EndAnimationLoop stops. Start has to run first, since it fetches the component that the
 * other methods use.
 */
#include "subgames/kit/animation/KvAnimation.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

namespace orvo::kit {

void KvAnimation::Start() { ani = GetComponent<engine::anim::Animation>(); }

std::string KvAnimation::DefaultClipName() const {
  auto* a = ani.get();
  return a && a->clip && a->clip->clip ? a->clip->clip->name : std::string();
}

engine::Routine KvAnimation::PlayRoutine(std::string clipName, Action endAct, Action startAct, float speed) {
  if (startAct) startAct();
  float length = 0.0f;
  if (auto* a = ani.get()) {
    a->Play(clipName);
    length = a->GetClipLength(clipName);
  }
  // A 3 s clip at speed 2 waits 1.5 s. If the component is gone by now, the length is 0 and the
  // end action still runs.
  co_await engine::Seconds(length / speed);
  if (endAct) endAct();
}

void KvAnimation::Play(std::string clipName, Action endAct, Action startAct, float speed) {
  if (!ani) {
    engine::Log::Warning("KvAnimation on '" + objectName() + "' has no animation component");
    return;
  }
  // The negated comparison also catches NaN. PlayRoutine divides by the speed, so zero must not
  // get that far.
  if (!(speed > 0.0f)) {
    engine::Log::Warning("KvAnimation on '" + objectName() + "': speed must be positive, 1 is used");
    speed = 1.0f;
  }
  if (clipName.empty()) clipName = DefaultClipName();
  StartRoutine(PlayRoutine(std::move(clipName), std::move(endAct), std::move(startAct), speed));
}

void KvAnimation::PlayAnimationLoop() {
  if (IsPlaying || !ani) return;
  IsPlaying = true;
  guardedPlayStarted_ = true;
  // The clip is started once per call; the end action clears IsPlaying, which lets the next call
  // through.
  playHandle_ = StartRoutine(PlayRoutine(DefaultClipName(), [this] { IsPlaying = false; }, nullptr, 1.0f));
}

void KvAnimation::EndAnimationLoop() {
  if (!guardedPlayStarted_) return;
  StopRoutine(playHandle_);
  // A stopped routine does not reach its end action, so the flag is cleared here.
  IsPlaying = false;
  if (auto* a = ani.get()) a->Stop();
}

void KvAnimation::PlayAnimation(const std::string& clipName, Action endAct, Action startAct) {
  Play(clipName, std::move(endAct), std::move(startAct), 1.0f);
}

void KvAnimation::PlayAnimation(Action endAct) { Play({}, std::move(endAct), nullptr, 1.0f); }

void KvAnimation::PlayAnimation(const std::string& clipName, Action endAct, float speed) {
  Play(clipName, std::move(endAct), nullptr, speed);
}

void KvAnimation::PlayAnimation(const std::string& clipName) { Play(clipName, nullptr, nullptr, 1.0f); }

void KvAnimation::PlayAnimation() { Play({}, nullptr, nullptr, 1.0f); }

float KvAnimation::GetAniClipLength() {
  auto* a = ani.get();
  return a ? a->GetClipLength(DefaultClipName()) : 0.0f;
}

void KvAnimation::StopAnimation() {
  if (auto* a = ani.get()) a->Stop();
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::KvAnimation, "KvAnimation") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
  t.Field("IsPlaying", &orvo::kit::KvAnimation::IsPlaying);
}
