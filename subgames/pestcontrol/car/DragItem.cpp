/*
 * Lets a sprite be dragged over the plane z = 0 and return to its stored place, and flies it in a
 * straight line from the car's mouth to a destination. The three throws share FlyStraight, which
 * reports through a bool whether the flight took place, and they run their own reaction only if it
 * did. The swing, the egg, the blocks and the child search are left to the desk helpers.
 */
#include "subgames/pestcontrol/car/DragItem.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Renderer.h"
#include "subgames/pestcontrol/pests/SceneBug.h"
#include "subgames/pestcontrol/props/DeskProps.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

void DragItem::SetSortingOrder(int order) {
  if (auto* renderer = GetComponent<engine::ui::Renderer>()) renderer->sortingOrder = order;
}

void DragItem::MouseDown() { SetSortingOrder(1); }

void DragItem::MouseDrag() {
  auto* camera = engine::Camera::main();
  if (!camera) return;
  // Where the pointer's ray meets the plane z = 0.
  const auto ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  // A ray parallel to the plane never meets it, and the division below would blow up. With an
  // origin at z = -10 and a direction z of 1 the distance is 10.
  if (std::abs(ray.direction.z) < 1e-6f) return;
  const auto at = ray.GetPoint(-ray.origin.z / ray.direction.z);
  transform().SetPosition({at.x, at.y, 0});
}

void DragItem::MouseUp() {
  SetSortingOrder(0);
  engine::Log::Info(std::string("_isTrigger") + (_isTrigger ? "True" : "False"));
  // Home is a local position, so it moves along with the parent, while dragging sets world
  // positions.
  transform().SetLocalPosition(m_ogPos);
}

void DragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  engine::Log::Info(std::string("碰到") + (other && other->sceneObject() ? other->object().name() : std::string()));
}

// The fraction is cut off: 10.2 units at an interval of 0.5 give 20 steps. An interval of zero or
// less gives none, which avoids the division.
int DragItem::StepsTo(engine::Vec3 from, engine::Vec3 to) const {
  if (moveInterval <= 0) return 0;
  return static_cast<int>(glm::length(to - from) / moveInterval);
}

// `arrived` refers to a local of the awaiting routine, which must stay suspended until this one
// ends.
engine::Routine DragItem::FlyStraight(engine::Vec3 destination, bool& arrived) {
  arrived = false;
  desk::SwingTheCar();
  auto* car = engine::SceneObject::Find(std::string(kCarObjectName));
  auto* mouth = car ? desk::FindChildRecursively(*car, std::string(kCarMouthName)) : nullptr;
  if (!mouth) {
    engine::Log::Warning("[pestcontrol] no car mouth to throw " + object().name() + " from");
    co_return;
  }
  const auto start = mouth->transform().position();
  const int steps = StepsTo(start, destination);
  for (int i = 0; i < steps; ++i) {
    // Each position is computed from the start, so rounding errors do not add up: with 20 steps, i
    // = 10 is halfway. The object keeps its own z. With no steps the loop is skipped, so nothing
    // is divided by zero.
    const auto at = start + (destination - start) * (static_cast<float>(i) / static_cast<float>(steps));
    transform().SetPosition({at.x, at.y, transform().position().z});
    co_await engine::NextFrame();
  }
  transform().SetLocalScale({desk::kShrunkScale, desk::kShrunkScale, desk::kShrunkScale});
  arrived = true;
}

engine::Routine DragItem::DrawParabolaRoutineJD(engine::Ref<engine::SceneObject>, engine::Vec3 destination) {
  bool arrived = false;
  co_await FlyStraight(destination, arrived);
  if (arrived) co_await WaitJD();
}

engine::Routine DragItem::DrawParabolaRoutineBugB(engine::Ref<engine::SceneObject> target, engine::Vec3 destination) {
  bool arrived = false;
  co_await FlyStraight(destination, arrived);
  // The target is tested after the flight because it may have been destroyed during it.
  if (!arrived || !target) co_return;
  if (auto* bug = target->GetComponent<SceneBug>()) bug->HandleBeAttack();
}

engine::Routine DragItem::DrawParabolaRoutineJM(engine::Ref<engine::SceneObject>, engine::Vec3 destination,
                                                bool turnRight) {
  bool arrived = false;
  co_await FlyStraight(destination, arrived);
  if (arrived) desk::ToppleBlocks(turnRight);
}

engine::Routine DragItem::WaitJD() { return desk::WaitJD(); }

engine::SceneObject* DragItem::FindChildRecursively(engine::SceneObject& parent, const std::string& name) {
  return desk::FindChildRecursively(parent, name);
}

}  // namespace orvo::pestcontrol

ENGINE_REGISTER_TYPE(orvo::pestcontrol::DragItem, "PestControlPlan.DragItem") {
  t.Base<engine::Behaviour>();
  t.Field("m_ogPos", &orvo::pestcontrol::DragItem::m_ogPos);
  t.Field("moveInterval", &orvo::pestcontrol::DragItem::moveInterval);
  t.Field("_isTrigger", &orvo::pestcontrol::DragItem::_isTrigger);
}
