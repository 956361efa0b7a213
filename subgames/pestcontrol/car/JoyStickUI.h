#pragma once
// Aiming and throwing with the rouch car: the joystick's knob sets the aim (shown by the car's aim
// line), and a release with the knob off-centre swings the car and throws the level's throwable along a
// ballistic arc, one step per frame, hitting the "Aim" targets it passes.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace orvo::pestcontrol {

class JoyStickUI : public engine::Behaviour {
 public:
  static constexpr int kThrowPoints = 400;
  static constexpr float kThrowDuration = 4.0f;
  static constexpr float kHitRadius = 1.2f;

  engine::Ref<engine::Transform> handle;  // the knob: its local position is the offset from the centre
  engine::Vec3 dir{0, 0, 0};
  float angleDegree = 0;
  float movespeed = 15;
  engine::Ref<engine::SceneObject> LineGroup;
  engine::RoutineHandle bulletMovingCoroutine;

  // Once per frame, so that a release throws once whatever number of physics steps the frame has.
  void Update() override;
  // The throw: one step per frame for 400 steps of 0.01 s of flight.
  engine::Routine DrawParabolaCoroutine(engine::Ref<engine::SceneObject> objDragItem, engine::Vec3 startPos, float fDegree);

  // Where a throw at `angleDegree` and `speed` from `start` is after `t` seconds of flight under `g`.
  static engine::Vec3 ParabolaPoint(engine::Vec3 start, float angleDegree, float speed, float g, float t);
  // The egg's breaking and rolling away, started by a throw that reaches it.
  engine::Routine WaitJD();
  // The desk blocks toppling to the right or the left, started by a throw that reaches one of them.
  void DrawParabolaRoutineJM(engine::SceneObject* colliderObject, bool turnRight);
  // Depth first, pre-order, inactive descendants included.
  static engine::SceneObject* FindChildRecursively(engine::SceneObject& parent, const std::string& name);

 private:
  void Aim(engine::SceneObject& car);
  void Throw(engine::SceneObject& car);
  // What a throwable at that place does to the targets within reach; a hit does not end the flight.
  void HitTargets(engine::SceneObject& throwable);
};

}  // namespace orvo::pestcontrol
