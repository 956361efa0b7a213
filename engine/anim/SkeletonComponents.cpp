/*
 * Builds a Skeleton and an AnimationState lazily from the assigned asset and steps the state each
 * frame. state() compares the asset with the one last built from, so assigning another rebuilds
 * both on the next access, and pointers handed out earlier then dangle.
 */
#include "engine/anim/SkeletonComponents.h"

#include "engine/core/TypeBuilder.h"

namespace engine::anim {

void SkeletonComponent::Initialize(bool overwrite) {
  if (!overwrite && state_ && built_ == skeletonData) return;
  built_ = skeletonData;
  // Old objects go before the data check, so clearing the asset also clears them.
  state_.reset();
  skeleton_.reset();
  // state_ stays null here, so a later state() call tries again once data is present.
  if (!skeletonData || !skeletonData->data) return;
  skeleton_ = std::make_unique<Skeleton>(skeletonData->data);
  state_ = std::make_unique<AnimationState>(skeletonData->data);
  if (!initialSkin.empty()) skeleton_->SetSkin(initialSkin);
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
}

AnimationState* SkeletonComponent::state() {
  if (built_ != skeletonData || !state_) Initialize(false);
  return state_.get();
}

Skeleton* SkeletonComponent::skeleton() {
  // Called for its side effect: it builds or rebuilds skeleton_ when needed.
  state();
  return skeleton_.get();
}

void SkeletonComponent::Awake() {
  if (skeletonData) Initialize(false);
}

void SkeletonComponent::Animate(float dt) {
  if (AnimationState* s = state()) s->Update(dt * timeScale);
}


ENGINE_REGISTER_TYPE(SkeletonComponent, "SkeletonComponent") {
  t.Base<AnimatedBehaviour>();
  t.Field("skeletonData", &SkeletonComponent::skeletonData);
  t.Field("initialSkin", &SkeletonComponent::initialSkin);
  t.Field("startingAnimation", &SkeletonComponent::startingAnimation);
  t.Field("startingLoop", &SkeletonComponent::startingLoop);
  t.Field("timeScale", &SkeletonComponent::timeScale);
}

ENGINE_REGISTER_TYPE(SkeletonAnimation, "SkeletonAnimation") { t.Base<SkeletonComponent>(); }

ENGINE_REGISTER_TYPE(SkeletonGraphic, "SkeletonGraphic") { t.Base<SkeletonComponent>(); }

}  // namespace engine::anim
