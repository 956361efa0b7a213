/*
 * Tips desk blocks over and sets the golden egg rolling, by tweens and routines on scene objects
 * found by name. The car's first contact arrives at HandlePlayerEnter, which turns the listed
 * blocks and then drops the touched one through Fall. A throw goes through ToppleBlocks, which
 * uses the same Fall but also records each block's new lie, the state ThrowTurnsRight reads.
 * WaitJD reorders the egg's pieces before it calls BeginMove, which lets Update move the egg and
 * starts its hide timer. Objects that are not found are skipped.
 */
#include "subgames/pestcontrol/props/DeskProps.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Renderer.h"
#include "subgames/pestcontrol/car/PestCarAttack.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

void MoodBlock::Start() {
  if (!rb) rb = GetComponent<engine::physics::Rigidbody2D>();
}

void MoodBlock::Fall(float angle, double seconds) {
  auto& t = transform();
  if (rb) {
    // Read before the turn starts, so an upright block with up (0, 1) is pushed by (0, -500).
    const auto up = t.up();
    rb->AddForce({-kPushForce * up.x, -kPushForce * up.y}, engine::physics::ForceMode2D::Force);
  }
  engine::tween::Rotate(t, {0, 0, angle}, seconds);
  const auto local = t.localPosition();
  // The drop to the desk line is immediate, while the turn still runs; only x is kept.
  t.SetLocalPosition({local.x, desk::kDeskLineY, 0});
}

void MoodBlock::HandlePlayerEnter(PestCar& car) {
  // Once per scene: the flag lives on the vehicle, across restarts and levels.
  if (car.bColliderJM) return;
  car.bColliderJM = true;

  for (const auto& block : desk::kContactBlocks) {
    auto* other = engine::SceneObject::Find(block.name);
    if (!other) continue;
    auto& t = other->transform();
    // These blocks get no push, only the turn; the rising times let the row go down one after the
    // other.
    engine::tween::Rotate(t, {0, 0, -90}, block.seconds);
    const auto local = t.localPosition();
    t.SetLocalPosition({local.x, desk::kDeskLineY, 0});
  }
  Fall(-90, 7);
}

void MoveAndRotateSphere::Start() {
  startPosition = transform().position();
  moveDirection = {1, 0, 0};
}

void MoveAndRotateSphere::Update() {
  if (!isMoving) return;
  const float dt = engine::Time::deltaTime();
  // Scaled by frame time, so moveDistance works as a speed: at 1, a 0.02 s frame moves the egg
  // 0.02.
  transform().SetPosition(transform().position() + moveDirection * (dt * moveDistance));
  transform().Rotate({0, rotationSpeed * dt, 0}, true);
}

void MoveAndRotateSphere::BeginMove() {
  isMoving = true;
  StartRoutine(WaitDispear());
}

engine::Routine MoveAndRotateSphere::WaitDispear() {
  // Counted from BeginMove; at the default speed the egg has rolled about 3 units by then.
  co_await engine::Seconds(kHideDelay);
  object().SetActive(false);
}

namespace desk {

namespace {
void SetSortingOrder(const char* name, int order) {
  auto* piece = engine::SceneObject::Find(name);
  if (!piece) {
    engine::Log::Warning(std::string("[pestcontrol] no egg piece named ") + name);
    return;
  }
  if (auto* renderer = piece->GetComponent<engine::ui::Renderer>()) renderer->sortingOrder = order;
}
}  // namespace

engine::Routine WaitJD() {
  SetSortingOrder(kEggPieceBack, 5);
  co_await engine::Seconds(1);
  SetSortingOrder(kEggPieceFront, 10);
  co_await engine::Seconds(1);
  auto* egg = engine::SceneObject::Find(kEgg);
  auto* sphere = egg ? egg->GetComponent<MoveAndRotateSphere>() : nullptr;
  if (sphere)
    sphere->BeginMove();
  else
    engine::Log::Warning(std::string("[pestcontrol] no rolling egg named ") + kEgg);
  co_await engine::NextFrame();
}

void SwingTheCar() {
  auto* carObject = engine::SceneObject::Find(std::string(kCarObjectName));
  auto* car = carObject ? carObject->GetComponent<PestCar>() : nullptr;
  // Checked first because the car may not have this controller.
  if (car && car->Controllers().Contains<PestCarAttackController>())
    car->GetController<PestCarAttackController>()->DoRouchCarAttack();
}

void ToppleBlocks(bool turnRight) {
  SwingTheCar();
  const float angle = turnRight ? 90.0f : -90.0f;
  for (const char* name : kThrowBlocks) {
    auto* object = engine::SceneObject::Find(name);
    auto* block = object ? object->GetComponent<MoodBlock>() : nullptr;
    if (!block) continue;
    // The car has already swung by now, whether or not a block is found.
    block->Fall(angle, 2);
    block->isUp = false;
    block->isRight = turnRight;
  }
}

// A block lying right (isRight true) gives false, so the next throw sends it left.
bool ThrowTurnsRight(const MoodBlock& block) { return block.isUp ? true : !block.isRight; }

// The parent itself is not tested. A match deep under the first child wins over a direct second
// child; null means no match.
engine::SceneObject* FindChildRecursively(engine::SceneObject& parent, const std::string& name) {
  for (auto* child : parent.children()) {
    if (child->name() == name) return child;
    if (auto* found = FindChildRecursively(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace desk

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

ENGINE_REGISTER_TYPE(P::MoodBlock, "MoodBlock") {
  t.Base<P::PestCarCollision>();
  t.Field("rb", &P::MoodBlock::rb);
  t.Field("isUp", &P::MoodBlock::isUp);
  t.Field("isRight", &P::MoodBlock::isRight);
  t.Field("moveSpeed", &P::MoodBlock::moveSpeed);
}
// The start position, direction and moving flag are not registered, as Start and BeginMove set
// them.
ENGINE_REGISTER_TYPE(P::MoveAndRotateSphere, "MoveAndRotateSphere") {
  t.Base<engine::Behaviour>();
  t.Field("moveDistance", &P::MoveAndRotateSphere::moveDistance);
  t.Field("rotationSpeed", &P::MoveAndRotateSphere::rotationSpeed);
  t.Field("moveSpeed", &P::MoveAndRotateSphere::moveSpeed);
}
