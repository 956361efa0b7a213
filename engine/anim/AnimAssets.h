#pragma once
// Asset wrappers of the animation content files, as component fields and the asset provider hand them
// out, and the loaders for ".anim", ".controller", ".skeleton" and ".timeline" (registered at load time).
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateMachine.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Asset.h"

namespace engine::anim {

class AnimationClipAsset : public Asset {
 public:
  std::shared_ptr<const AnimationClip> clip;
};

// A controller with its clips resolved: each state's clip reference is loaded as an address (relative
// references are tried next to the controller file too). A missing clip is logged; the state then runs
// without one.
class AnimatorControllerAsset : public Asset {
 public:
  std::shared_ptr<const AnimatorController> controller;
  AnimatorStateMachine::ClipTable clips;
};

// Shared by every skeleton component that uses it: a mix set on `data` is seen by all of them.
class SkeletonDataAsset : public Asset {
 public:
  std::shared_ptr<SkeletonData> data;
};

// Builders for code and tests that hold parsed data already.
std::shared_ptr<AnimationClipAsset> MakeClipAsset(std::shared_ptr<const AnimationClip> clip);
std::shared_ptr<AnimatorControllerAsset> MakeControllerAsset(std::shared_ptr<const AnimatorController> controller,
                                                             AnimatorStateMachine::ClipTable clips);
std::shared_ptr<SkeletonDataAsset> MakeSkeletonAsset(std::shared_ptr<SkeletonData> data);

}  // namespace engine::anim
