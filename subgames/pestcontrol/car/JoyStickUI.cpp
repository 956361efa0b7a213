/*
 * Turns the joystick knob's offset into an aim and throws the level's throwable along an arc, but
 * only while the current car is a rouch car. Each Update finds the car, shows or hides the aim
 * line, and then either aims or, on a release, throws at the angle left by the last aiming frame.
 * The flight is a routine that moves the throwable once per frame and tests the tagged targets
 * around it. Marks in a target's name decide which reaction follows.
 */
#include "subgames/pestcontrol/car/JoyStickUI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "subgames/pestcontrol/car/PestCarAttack.h"
#include "subgames/pestcontrol/pests/SceneBug.h"
#include "subgames/pestcontrol/props/DeskProps.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

namespace {
constexpr float kPi = 3.14159265358979f;

// Gives null at the first missing link or for another car type, so Update needs just one test.
PestCar* RouchCarOf(engine::SceneObject* car) {
  auto* element = car ? car->GetComponent<PestCar>() : nullptr;
  if (!element || !element->Model || !element->Model->CurrentItem) return nullptr;
  return element->Model->CurrentItem->Data.Type == CarType::RouchCar ? element : nullptr;
}
}  // namespace

engine::SceneObject* JoyStickUI::FindChildRecursively(engine::SceneObject& parent, const std::string& name) {
  return desk::FindChildRecursively(parent, name);
}

engine::Routine JoyStickUI::WaitJD() { return desk::WaitJD(); }

void JoyStickUI::DrawParabolaRoutineJM(engine::SceneObject*, bool turnRight) { desk::ToppleBlocks(turnRight); }

engine::Vec3 JoyStickUI::ParabolaPoint(engine::Vec3 start, float angleDegree, float speed, float g, float t) {
  const float radians = angleDegree * kPi / 180.0f;
  const float vx = speed * std::cos(radians), vy = speed * std::sin(radians);
  return {start.x + vx * t, start.y + vy * t - 0.5f * g * t * t, 0};
}

void JoyStickUI::Update() {
  auto* carObject = engine::SceneObject::Find(std::string(kCarObjectName));
  if (!RouchCarOf(carObject)) return;
  const auto offset = handle ? handle->localPosition() : engine::Vec3{0, 0, 0};
  // A centred knob has no direction. Returning here also means that a release in this state throws
  // nothing.
  if (offset.x == 0 && offset.y == 0) {
    if (!LineGroup) LineGroup = carObject->FindChild(std::string(kLineGroupName));
    if (LineGroup) LineGroup->SetActive(false);
    return;
  }
  // A knob offset of 50 becomes 0.5. Aim normalises the vector, so only its direction counts and a
  // longer pull does not throw harder.
  dir = {offset.x / 100.0f, offset.y / 100.0f, 0};
  if (!LineGroup) LineGroup = carObject->FindChild(std::string(kLineGroupName));
  if (LineGroup) LineGroup->SetActive(true);
  if (engine::Input::GetMouseButtonDown(0)) {
    if (LineGroup) LineGroup->SetActive(true);
  } else if (engine::Input::GetMouseButtonUp(0)) {
    Throw(*carObject);
    return;
  }
  Aim(*carObject);
}

// A knob pushed straight up gives the unit vector (0, 1) and so 90 degrees. The angle is stored
// before the line is tested, so throwing works without an aim line.
void JoyStickUI::Aim(engine::SceneObject& car) {
  const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  const engine::Vec3 unit = length > 0.00001f ? engine::Vec3{dir.x / length, dir.y / length, 0} : engine::Vec3{0, 0, 0};
  angleDegree = std::atan2(unit.y, unit.x) * 180.0f / kPi;
  if (!LineGroup) return;
  auto* element = car.GetComponent<PestCar>();
  const float facing = element && element->Pivot ? element->Pivot->localScale().x : 1.0f;
  LineGroup->transform().SetLocalEulerAngles({0, 0, angleDegree});
  // The x offset follows the pivot's scale, which moves the line to the other side when the car
  // turns round.
  LineGroup->transform().SetLocalPosition({facing, 2.2f, 0});
}

// The swing comes before the checks, so the car swings even when the mouth or the throwable is
// missing.
void JoyStickUI::Throw(engine::SceneObject& car) {
  auto* element = car.GetComponent<PestCar>();
  if (element && element->Controllers().Contains<PestCarAttackController>())
    element->GetController<PestCarAttackController>()->DoRouchCarAttack();
  auto* mouth = FindChildRecursively(car, std::string(kCarMouthName));
  if (!mouth) {
    engine::Log::Warning("[pestcontrol] the car has no " + std::string(kCarMouthName) + " to throw from");
    return;
  }
  auto* throwable = engine::SceneObject::Find(std::string(kThrowableName));
  if (!throwable) {
    engine::Log::Warning("[pestcontrol] nothing named " + std::string(kThrowableName) + " to throw");
    return;
  }
  engine::Log::Info("[pestcontrol] throw at " + std::to_string(static_cast<int>(std::lround(angleDegree))) + " degrees");
  throwable->SetActive(true);
  // Undoes the shrinking that a hit in an earlier flight may have left.
  throwable->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
  const auto start = mouth->transform().position();
  throwable->transform().SetPosition(start);
  // Two flights at once would both move the same object, so the running one is stopped first.
  if (bulletMovingCoroutine.IsRunning()) StopRoutine(bulletMovingCoroutine);
  bulletMovingCoroutine = StartRoutine(DrawParabolaCoroutine(throwable, start, angleDegree));
}

engine::Routine JoyStickUI::DrawParabolaCoroutine(engine::Ref<engine::SceneObject> objDragItem, engine::Vec3 startPos,
                                                  float) {
  const auto gravity = engine::physics::Physics::gravity();
  // Only the strength of gravity is used; the arc bends down along y whatever the vector's
  // direction.
  const float g = std::sqrt(gravity.x * gravity.x + gravity.y * gravity.y + gravity.z * gravity.z);
  // Copied once, so that aiming during the flight does not bend the arc.
  const float angle = angleDegree, speed = movespeed;
  float t = 0;
  for (int i = 0; i < kThrowPoints; ++i) {
    // The throwable can be destroyed between frames, so it is tested before each step.
    if (!objDragItem) co_return;
    objDragItem->transform().SetPosition(ParabolaPoint(startPos, angle, speed, g, t));
    HitTargets(*objDragItem);
    // Advances 4.0 / 400 = 0.01 s per frame regardless of the frame rate, so at 60 frames per
    // second the whole flight lasts about 6.7 s.
    t += kThrowDuration / static_cast<float>(kThrowPoints);
    co_await engine::NextFrame();
  }
}

void JoyStickUI::HitTargets(engine::SceneObject& throwable) {
  const auto at = throwable.transform().position();
  for (auto* target : engine::SceneObject::FindGameObjectsWithTag(std::string(kAimTag))) {
    const auto p = target->transform().position();
    const float dx = p.x - at.x, dy = p.y - at.y, dz = p.z - at.z;
    // The distance includes z, so targets at another depth are harder to reach. Offsets of 0.9 and
    // 0.7 give about 1.14 and hit; 0.9 and 0.8 give about 1.20, just over the radius, and miss.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) >= kHitRadius) continue;
    engine::Log::Info(std::string(kFoundObjectLog) + target->name());
    const auto& name = target->name();
    const engine::Vec3 shrunk{desk::kShrunkScale, desk::kShrunkScale, desk::kShrunkScale};
    // The three marks are tested independently, so a name carrying two of them sets off both
    // reactions.
    if (name.find(desk::kEggMark) != std::string::npos) {
      throwable.transform().SetLocalScale(shrunk);
      StartRoutine(WaitJD());
    }
    if (name.find(desk::kBlockMark) != std::string::npos) {
      // A block needs its component because the toppling direction is worked out from it; the egg
      // reacts to its name alone.
      if (auto* block = target->GetComponent<MoodBlock>()) {
        throwable.transform().SetLocalScale(shrunk);
        DrawParabolaRoutineJM(target, desk::ThrowTurnsRight(*block));
      }
    }
    if (name.find(kBugTargetMark) != std::string::npos) {
      throwable.transform().SetLocalScale(shrunk);
      if (auto* bug = target->GetComponent<SceneBug>()) bug->HandleBeAttack();
    }
  }
}

}  // namespace orvo::pestcontrol

// Only the knob and the speed are registered; the aim, the line and the flight handle are filled
// in while running.
ENGINE_REGISTER_TYPE(orvo::pestcontrol::JoyStickUI, "JoyStickUI") {
  t.Base<engine::Behaviour>();
  t.Field("handle", &orvo::pestcontrol::JoyStickUI::handle);
  t.Field("movespeed", &orvo::pestcontrol::JoyStickUI::movespeed);
}
