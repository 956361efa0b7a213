#pragma once
// Small scene components of the hub that work on their own from engine callbacks and scene data: blocks
// at the screen edges, decorations floating on a curve after a random delay, and the bubble emitter with
// its bubbles (the hub element never registers the emitter, so the hub as set up shows no bubbles).
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "shell/home/Home.h"

namespace engine {
class Transform;
namespace anim {
class Animator;
}
namespace physics {
class Collider2D;
class Rigidbody2D;
}  // namespace physics
}  // namespace engine

namespace orvo::shell {

class FitScreenBlock : public Dox44::Utils::BehaviourSingleton<FitScreenBlock> {
 public:
  engine::Ref<engine::Transform> topBlock;
  engine::Ref<engine::Transform> leftBlock;
  engine::Ref<engine::Transform> rightBlock;

  // Top at (0, s), sides at (-s*a, 0) and (s*a, 0): s the main camera's orthographic size, a the screen's
  // width over its height.
  void Fit();
  void OnEnable() override;
};

class FitScreenRightBottom : public engine::Behaviour {
 public:
  float disToRight = 0;  // world units from the right screen edge

  void Fit();
  void OnEnable() override;
};

class ObjectFloaterRandom : public engine::Behaviour {
 public:
  engine::anim::AnimationCurve Curve;
  engine::Vec3 Speed{0, 0, 0};  // amplitude per axis
  float currentEva = 0;
  engine::Vec3 originalPos{0, 0, 0};
  engine::Ref<engine::Transform> transform;
  engine::Vec2 randomRange{0, 1};  // start delay range, seconds
  float time = 0;

  void ResetOriginalPosition();
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine DelayedStart(float delay);
};

class HomeBubble : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> bubbleImageTra;  // the bubble's picture
  float delayOpenCollider = 2.5f;

  engine::Ref<engine::physics::Rigidbody2D> body;
  engine::Ref<engine::physics::Collider2D> collider;

  void Awake() override;
  // The collider stays off for the delay; the picture moves to the bubble's parent and follows it.
  void ShootOut();
  void Update() override;

 private:
  engine::Routine OpenColliderLater();
  bool shot_ = false;
};

class HomeBubbleShooter : public Dox44::SElement::ElementBehavior<Home> {
 public:
  static constexpr const char* BubblesObjectName = "Bubbles";
  static constexpr const char* HomeSceneFile = "Home.engine";

  float shootCD = 1;
  engine::Vec2 shootSpeedRange{1, 2};
  engine::Ref<engine::Transform> bubbleSpawnPoint;
  engine::Ref<engine::Transform> bubbleSpawnParent;
  engine::Ref<engine::Transform> shootDirection;
  std::vector<std::string> locationsOfBubble;
  engine::Ref<engine::anim::Animator> bearAnimator;
  float tick = 0;

  void Begin();
  void Stop();
  void PlayBearCameraKACA();
  void HandleUpdate() override;

 private:
  void Shoot(engine::SceneObject* bubble);
  engine::Routine CreateBubble(std::string address);
};

}  // namespace orvo::shell
