/*
 * Forwards play, queue, mix and speed requests to a skeleton component. The derived class looks up
 * its kind of component in Awake and gives it to TakeSkeleton, which must happen before any other
 * call has an effect. Playing and queueing ask the component for its state on each call, while mix
 * times and clip lengths use the skeleton data kept at wake. SkeletonControl adds a list of names
 * that QueuePass feeds into SkeletonAdd.
 */
#include "subgames/kit/animation/SkeletonControl.h"

#include <algorithm>

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

namespace orvo::kit {

using engine::anim::AnimationState;
using engine::anim::SkeletonComponent;

void SkeletonControlBase::TakeSkeleton(SkeletonComponent* found) {
  skeletonAnimation = found;
  // The data is read at this moment: if the component gets other data later, SkeletonMix and
  // GetSkeletonClipLength go on using this one.
  if (found && found->skeletonData) animStateData = found->skeletonData->data;
}

SkeletonComponent* SkeletonControlBase::skeleton() const { return skeletonAnimation.get(); }

AnimationState* SkeletonControlBase::State(const char* operation) {
  auto* s = skeletonAnimation.get();
  AnimationState* state = s ? s->state() : nullptr;
  if (!state) engine::Log::Warning(std::string("SkeletonControl on '") + objectName() + "': " + operation +
                                   " without a skeleton");
  return state;
}

void SkeletonControlBase::SkeletonPlay(int weight, const std::string& name, bool flag) {
  if (auto* state = State("SkeletonPlay")) state->SetAnimation(weight, name, flag);
}

void SkeletonControlBase::SkeletonAdd(int weight, const std::string& name, bool flag, float delay) {
  auto* state = State("SkeletonAdd");
  if (!state) return;
  state->AddAnimation(weight, name, flag, delay);
  // Looks at track 0 whichever track was queued on, and finds nothing when that track is idle.
  const auto current = state->GetCurrent(0);
  engine::Log::Debug("SkeletonControl track 0: " + (current ? current->animationName() : std::string("none")));
}

void SkeletonControlBase::SkeletonMix(const std::string& beforeName, const std::string& afterName, float time) {
  if (!animStateData) {
    engine::Log::Warning("SkeletonControl on '" + objectName() + "': SkeletonMix without skeleton data");
    return;
  }
  animStateData->SetMix(beforeName, afterName, time);
}

void SkeletonControlBase::SkeletonSpeed(float speed) {
  if (auto* s = skeletonAnimation.get()) s->timeScale = speed;
}

void SkeletonControlBase::SkeletonStop() {
  // A missing or destroyed skeleton makes this a no-op.
  auto* s = skeletonAnimation.get();
  // Reads the state directly instead of through State, which would log a warning when there is
  // none.
  if (auto* state = s ? s->state() : nullptr) state->SetEmptyAnimation(0, 0.0f);
}

void SkeletonControlBase::SkeletonAnyPointPlay(int, const std::string&, bool, float) {}

void SkeletonControlBase::SkeletonRotat(bool flag, engine::SceneObject* model) {
  if (!model) return;
  // Overwrites the whole scale, so a model scaled to 2 ends up at size 1.
  model->transform().SetLocalScale(flag ? engine::Vec3(1, 1, 1) : engine::Vec3(-1, 1, 1));
}

void SkeletonControlBase::SkeletonRotatBySkeleton(bool isLeft) {
  transform().SetLocalScale(isLeft ? engine::Vec3(-1, 1, 1) : engine::Vec3(1, 1, 1));
}

float SkeletonControlBase::GetSkeletonClipLength(const std::string& name) {
  // Missing skeleton data and an unknown name end in the same warning and the same result.
  const auto* animation = animStateData ? animStateData->FindAnimation(name) : nullptr;
  if (!animation) {
    engine::Log::Warning("SkeletonControl on '" + objectName() + "': no animation \"" + name + "\"");
    return 0.0f;
  }
  return animation->duration;
}

void SkeletonControl::Awake() { TakeSkeleton(GetComponent<engine::anim::SkeletonGraphic>()); }

void SkeletonControl::SkeletonAddDic(int location, const std::string& name) {
  // A linear search over a vector keeps the order of first storing, which a sorted map would lose.
  // Storing 5 "a", 2 "b" and then 5 "c" leaves "c", "b".
  auto it = std::find_if(playDic_.begin(), playDic_.end(), [&](const auto& e) { return e.first == location; });
  if (it != playDic_.end()) {
    it->second = name;
  } else {
    playDic_.emplace_back(location, name);
  }
}

void SkeletonControl::QueuePass() {
  // The entries are not looped, so each can give way to the next. The list itself stays and can be
  // queued again.
  for (const auto& entry : playDic_) SkeletonAdd(0, entry.second, false, 0.0f);
}

void SkeletonControl::SkeletonPlayDic(bool flag) {
  if (playDic_.empty()) return;
  const int passes = flag ? kLoopPasses : 1;
  // The repetition is finite and queued up front: three names with the flag set put 90 entries on
  // the track.
  for (int i = 0; i < passes; ++i) QueuePass();
}

// Queues a pass on track 0 just as SkeletonPlayDic(false) does, so calling it changes what will
// play.
void SkeletonControl::showDic() { QueuePass(); }

// Empties the list alone; entries already queued on the track stay there.
void SkeletonControl::SkeletonClear() { playDic_.clear(); }

void WorldSkeletonControl::Awake() { TakeSkeleton(GetComponent<engine::anim::SkeletonAnimation>()); }

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::SkeletonControlBase, "SkeletonControlBase") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
  t.Abstract();
}

ENGINE_REGISTER_TYPE(orvo::kit::SkeletonControl, "SkeletonControl") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<orvo::kit::SkeletonControlBase>();
}

ENGINE_REGISTER_TYPE(orvo::kit::WorldSkeletonControl, "WorldSkeletonControl") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<orvo::kit::SkeletonControlBase>();
}
