#pragma once
// Runs the animation components in frame phase 6: animators, legacy animations and timelines first
// (AnimationSystem, order 0), then skeletons (SkeletonSystem, order 10); tweens follow at order 20.
// A component takes part while it is enabled on an active object, in the order it became so.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RuntimeSystem.h"

namespace engine::anim {

class AnimatedBehaviour : public Behaviour {
 public:
  // Uses unscaled frame time when true.
  bool unscaledTime = false;

  // One frame of playback; dt already chosen by unscaledTime.
  virtual void Animate(float dt) = 0;

  // Join and leave the pass; subclasses that override them call these.
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Skeletons go to the later pass.
  virtual bool LatePass() const { return false; }

 private:
  friend class AnimationPass;
  int slot_ = -1;
};

class AnimationPass : public RuntimeSystem {
 public:
  void Add(AnimatedBehaviour& player);
  void Remove(AnimatedBehaviour& player);
  int count() const { return live_; }

 protected:
  void RunAll();

 private:
  std::vector<Ref<AnimatedBehaviour>> players_;
  int live_ = 0;
  bool running_ = false;
  bool holes_ = false;
};

class AnimationSystem : public AnimationPass {
 public:
  static constexpr int kOrder = 0;
  void OnAnimate() override { RunAll(); }
};

class SkeletonSystem : public AnimationPass {
 public:
  static constexpr int kOrder = 10;
  void OnAnimate() override { RunAll(); }
};

}  // namespace engine::anim
