#pragma once
// Skeletal stand-in components. SkeletonAnimation (world) and SkeletonGraphic (UI) hold a Skeleton and an
// AnimationState made from a SkeletonData asset and advance the state in frame phase 6 after the
// animators; every callback of the state runs there. Both are built on first use (or in Awake), starting
// the given skin and animation.
#include <memory>
#include <string>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Skeleton.h"

namespace engine::anim {

class SkeletonComponent : public AnimatedBehaviour {
 public:
  // Catalogue fields: "skeletonData" (address), "initialSkin", "startingAnimation", "startingLoop",
  // "timeScale".
  std::shared_ptr<SkeletonDataAsset> skeletonData;
  std::string initialSkin;
  std::string startingAnimation;
  bool startingLoop = false;
  float timeScale = 1;

  // Null without skeleton data.
  AnimationState* state();
  Skeleton* skeleton();
  bool valid() { return state() != nullptr; }
  // Builds afresh from skeletonData (after changing it); `overwrite` false keeps a built state.
  void Initialize(bool overwrite = true);

  void Awake() override;
  void Animate(float dt) override;

 protected:
  bool LatePass() const override { return true; }

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::shared_ptr<SkeletonDataAsset> built_;
};

class SkeletonAnimation : public SkeletonComponent {};

class SkeletonGraphic : public SkeletonComponent {};

}  // namespace engine::anim
