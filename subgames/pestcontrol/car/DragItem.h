#pragma once
// An older throwable: a sprite that can be dragged and snaps home on release, and three straight-line
// throws from the car's mouth to a destination, each ending on the desk's or a pest's reaction. No flow
// of the game starts them; scene data may bind the pointer handlers.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace orvo::pestcontrol {

class DragItem : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  engine::Vec3 m_ogPos{0, 0, 0};
  float moveInterval = 0.5f;
  bool _isTrigger = false;

  void MouseDown();
  void MouseDrag();
  void MouseUp();
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;

  engine::Routine DrawParabolaRoutineJD(engine::Ref<engine::SceneObject> target, engine::Vec3 destination);
  engine::Routine DrawParabolaRoutineBugB(engine::Ref<engine::SceneObject> target, engine::Vec3 destination);
  engine::Routine DrawParabolaRoutineJM(engine::Ref<engine::SceneObject> target, engine::Vec3 destination, bool turnRight);
  engine::Routine WaitJD();
  static engine::SceneObject* FindChildRecursively(engine::SceneObject& parent, const std::string& name);

  // How many frames a straight throw over that distance takes.
  int StepsTo(engine::Vec3 from, engine::Vec3 to) const;

 private:
  // The swing, then this object from the mouth to `destination` in steps of `moveInterval`, one a frame,
  // and shrunk at the end. False when the car or its mouth is missing.
  engine::Routine FlyStraight(engine::Vec3 destination, bool& arrived);
  void SetSortingOrder(int order);
};

}  // namespace orvo::pestcontrol
