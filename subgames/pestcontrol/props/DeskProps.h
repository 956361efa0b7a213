#pragma once
// The desk level's scripted props: toppling blocks, the golden egg that rolls away, and the routines a
// throw starts on them (the egg's breaking and the blocks' toppling).
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "subgames/pestcontrol/car/PestCarTriggers.h"

namespace orvo::pestcontrol {

// A desk block. The car's first contact of the scene topples the row; a throw reads and sets `isUp` and
// `isRight` to choose which way its own toppling goes.
class MoodBlock : public PestCarCollision {
 public:
  static constexpr float kPushForce = 500;
  engine::Ref<engine::physics::Rigidbody2D> rb;
  bool isUp = true;
  bool isRight = false;
  float moveSpeed = 5;
  bool isMoving = false;
  engine::Vec3 moveDirection{0, 0, 0};

  void Start() override;
  void HandlePlayerEnter(PestCar& car) override;
  // Pushed down along its up axis, turned to `angle` over `seconds` and set on the desk line.
  void Fall(float angle, double seconds);
};

// The golden egg: once started it rolls along +x, spinning about the world up axis, and hides itself 3 s
// later. It moves by its transform.
class MoveAndRotateSphere : public engine::Behaviour {
 public:
  static constexpr float kHideDelay = 3.0f;
  bool isMoving = false;
  float moveDistance = 1;
  float rotationSpeed = 100;
  engine::Vec3 startPosition{0, 0, 0};
  engine::Vec3 moveDirection{1, 0, 0};
  float moveSpeed = 1;

  void Start() override;
  void Update() override;
  void BeginMove();
  engine::Routine WaitDispear();
};

// What a throw does at the desk. Both the joystick and the older throwable run these.
namespace desk {
inline constexpr const char* kEgg = "金蛋";
inline constexpr const char* kEggPieceBack = "桌2 - 金蛋碎1 - 1";
inline constexpr const char* kEggPieceFront = "桌2-金蛋碎1";
inline constexpr const char* kEggMark = "桌2-金蛋";
inline constexpr const char* kBlockMark = "桌2-积木";
// The blocks the throw topples, in the order it takes them.
inline constexpr const char* kThrowBlocks[] = {"桌2-积木1", "桌2-积木2", "桌2-积木3", "桌2-积木4", "桌2-积木6", "桌2-积木0"};
// The blocks a contact topples besides the touched one, with the seconds each takes.
struct TimedBlock {
  const char* name;
  double seconds;
};
inline constexpr TimedBlock kContactBlocks[] = {
    {"桌2-积木1", 2}, {"桌2-积木2", 3}, {"桌2-积木3", 4}, {"桌2-积木4", 5}, {"桌2-积木6", 6}};
inline constexpr float kDeskLineY = -1;
inline constexpr float kShrunkScale = 0.001f;

// The egg breaks (its pieces come to the front one after the other, 1 s apart), then rolls away.
engine::Routine WaitJD();
// The vehicle swings and every listed block falls to the right (`turnRight`) or the left over 2 s.
void ToppleBlocks(bool turnRight);
// The direction a throw topples a block to: right while it stands, else away from where it lies.
bool ThrowTurnsRight(const MoodBlock& block);
// Depth first, pre-order, inactive descendants included.
engine::SceneObject* FindChildRecursively(engine::SceneObject& parent, const std::string& name);
// The rouch swing of the vehicle "PestCar", when it is there.
void SwingTheCar();
}  // namespace desk

}  // namespace orvo::pestcontrol
