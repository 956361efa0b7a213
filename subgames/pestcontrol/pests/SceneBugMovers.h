#pragma once
// How pests move: a patrol between two points, a chase along points that starts when the car comes near,
// a one-off run when the car drives into a zone, and facing by the direction of travel. A wet pest moves
// at 0.3 of its speed; a moving pest that meets a glue pad stops.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Sequence.h"
#include "subgames/pestcontrol/pests/SceneBug.h"

namespace engine::anim {
class SkeletonAnimation;
}

namespace orvo::pestcontrol {

struct SceneChongjiaoNames {
  static constexpr const char* Idle = "";
  static constexpr const char* SpawnAction = "pj";
};

inline constexpr float kWetTimeScale = 0.3f;
inline constexpr float kGlueReach = 1.0f;
inline constexpr float kChaseReach = 2.0f;

// A glue pad of the level's pad group closer than `kGlueReach` to `at`.
bool GluePadNear(engine::Vec3 at);

class SceneBugForwardByMove : public Dox44::SElement::SimpleElementComponent<SceneBug> {
 public:
  float _judgeDuration = 0.02f;
  engine::Vec3 _prePos{0, 0, 0};
  float _tick = 0;
  void OnEnable() override;
  void Update() override;
};

// Shared by the two movers: the sequence, its wet speed, and the stop at a glue pad.
class SceneBugMover : public Dox44::SElement::SimpleElementComponent<SceneBug>, public IBugDeadHandler {
 public:
  float _waitTime = 1;
  float _moveDuration = 2;
  void OnBugDead() override;
  void OnDisable() override;

 protected:
  engine::tween::TweenHandle _sequence;
  bool Moving() const { return Context && Context->Model.IsInMove.Value(); }
  void Mark(bool moving) {
    if (Context) Context->Model.SetIsInMove(moving);
  }
  // The sequence's time scale follows the pest's wetness.
  void FollowWetness();
  // Still for good (until a mover starts it again), with the stuck animation.
  void StopAtGlue();
  void KillSequence() { _sequence.Kill(); }
  // A sequence bound to the pest that marks, moves and waits.
  engine::tween::Sequence& NewSequence();
  engine::tween::Tween& MoveTo(engine::Vec3 to, engine::tween::Ease ease);
};

// Back and forth between `_right` and `_left`, waiting at each end.
class SceneBugMoveLoopWait : public SceneBugMover {
 public:
  engine::Ref<engine::Transform> _left, _right;
  void Start() override;
  void Update() override;
  bool FindChongjiao() const;

 private:
  engine::Routine BuildAtEndOfFrame();
};

// Waits at its first point until the car is near, then runs the points' legs in a loop.
class SceneBugMoveMutliPtLoopWait : public SceneBugMover {
 public:
  std::vector<engine::Ref<engine::Transform>> vecPts;
  void Start() override;
  void Update() override;
  bool FindChongjiao() const;
  bool FindPlayer() const;

 private:
  engine::Routine BuildAtEndOfFrame();
  bool _usable = false;
};

// On the pest's run zone: the car driving in turns the pest round and sends it to `_moveTo`, once.
class SceneBugMoveTirgger : public Dox44::SElement::SimpleElementComponent<SceneBug>,
                            public engine::physics::ITriggerEnter2D {
 public:
  float _moveDuration = 2;
  engine::Ref<engine::Transform> _moveTo;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
};

// A glue pad's spawn animation, on the skeleton set or else the pad's own.
class SceneChongjiaoAnim : public engine::Behaviour {
 public:
  engine::Ref<engine::anim::SkeletonAnimation> _animation;
  void Start() override;
};

}  // namespace orvo::pestcontrol
