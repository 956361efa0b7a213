/*
 * Moves the vehicle to its start point, then between three lanes, and at the end forward to the
 * finish. Swipes and buttons only set flags; Update carries out the move through
 * MoveTowardsTarget, which records the lane and clears the flags on arrival. SetGameStart must
 * come first, and steering is refused until the opening move has arrived. Contacts are told apart
 * by tag and start word announcements, open the next card group, play the mud animation or end the
 * run.
 */
#include "subgames/excavator/sidemodes/field/Vehicle.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "subgames/excavator/sidemodes/GameProcess.h"
#include "subgames/excavator/sidemodes/RaceConstants.h"
#include "subgames/excavator/sidemodes/field/RaceTemplates.h"
#include "subgames/excavator/sidemodes/field/WordCards.h"

namespace orvo::excavator {

namespace {

void PlayLaneChange() {
  if (auto* audio = AudioSvc::Instance()) audio->PlayOverlapAudioAudio(std::string(Constants::vehicle_change_lane));
}

}  // namespace

// A missing reference counts as height 0, both for the lane targets and for the dividing lines.
float VehicleMoveControl::Height(const engine::Ref<engine::Transform>& at) {
  auto* t = at.get();
  return t != nullptr ? t->position().y : 0.0f;
}

void VehicleMoveControl::Update() {
  // This flag gates the opening move and the lane changes but not the final drive below, which
  // goes on even after setGameEnd has cleared it.
  if (diggerStart) {
    if (toMoveToPos) {
      if (auto* start = targetTran.get()) MoveTowardsTarget(start->position(), kStartFactor);
    }
    if (toFingerSwipe) {
      // The target keeps the vehicle's own x, so a lane change is purely vertical. At speed 200
      // the lane factor gives 1000 units a second, against 300 for the opening move.
      const engine::Vec3 at = transform().position();
      const float z = vehicleTransform ? vehicleTransform->position().z : at.z;
      if (toMoveUpY) MoveTowardsTarget({at.x, Height(targetTranUp), z}, kLaneFactor);
      if (toMoveMidY) MoveTowardsTarget({at.x, Height(targetTran), z}, kLaneFactor);
      if (toMoveLowY) MoveTowardsTarget({at.x, Height(targetTranDown), z}, kLaneFactor);
    }
  }
  if (toRunToEnd) {
    // The final drive has no target point. It goes on, 4.6 units in a 0.02 s frame at the default
    // speed, until contact with the end tag clears toRunToEnd.
    const float step = speedRatio * static_cast<float>(speed1) * engine::Time::deltaTime();
    transform().SetPosition(transform().position() + engine::Vec3(step, 0, 0));
  }
}

void VehicleMoveControl::MoveTowardsTarget(engine::Vec3 target, float factor) {
  auto& own = transform();
  const engine::Vec3 at = own.position();
  // Distance is measured in x and y only; a remaining difference in z is closed by the snap to the
  // target.
  if (glm::length(engine::Vec2(target.x - at.x, target.y - at.y)) < kArriveDistance) {
    own.SetPosition(target);
    // These two transforms are not stepped along the way; they are put on the target at arrival.
    if (auto* second = vehicleTransform.get()) second->SetPosition(target);
    if (auto* last = transformLast.get()) last->SetPosition(target);
    toMoveToPos = false;
    isMovedBytouch = true;
    // The flags must be read before ClearLaneFlags. The opening move has none set, so
    // vehiclePosition keeps its initial Mid. During a lane change it still names the last lane
    // reached.
    if (toMoveUpY) vehiclePosition = VehiclePosition::Up;
    if (toMoveLowY) vehiclePosition = VehiclePosition::Low;
    if (toMoveMidY) vehiclePosition = VehiclePosition::Mid;
    ClearLaneFlags();
    return;
  }
  own.SetPosition(MoveTowards(at, target, static_cast<float>(speed) * factor * engine::Time::deltaTime()));
}

void VehicleMoveControl::SetGameStart() {
  // Lane targets take their z from vehicleTransform, so it is lined up with the vehicle before
  // movement begins.
  if (auto* second = vehicleTransform.get()) second->SetPosition(transform().position());
  diggerStart = true;
}

void VehicleMoveControl::FingerSwipeScreen() {
  if (!Steerable()) return;
  engine::Log::Info("FingerSwipeScreen");
  transformLast = &transform();
  ClearLaneFlags();
  const float dy = fingerSwipeTrans ? fingerSwipeTrans->localPosition().y : 0.0f;
  const bool up = dy > kSwipeDeadZone;
  // Heights of 5 and -5 still count as no swipe, while 5.1 is up and -5.1 is down. A missing
  // marker reads as 0 and so does nothing here.
  if (!up && dy >= -kSwipeDeadZone) return;
  toFingerSwipe = true;
  const float y = transform().position().y;
  VehiclePosition target;
  if (up) {
    // The current height picks the lane, so a swipe from an outer band towards the centre stops at
    // Mid. With lines at 50 and -50, up from -80 gives Mid and up from 0 gives Up; down from 80
    // gives Mid and down from 0 gives Low.
    target = y >= Height(TransDownLine) ? VehiclePosition::Up : VehiclePosition::Mid;
  } else {
    target = y > Height(TransUpLine) ? VehiclePosition::Mid : VehiclePosition::Low;
  }
  if (target == vehiclePosition) return;
  PlayLaneChange();
  SetLaneFlag(target);
}

void VehicleMoveControl::FingerDownScreen() {
  if (!Steerable()) return;
  engine::Log::Info("Move is called");
  engine::Log::Info("transform.position.y = " + std::to_string(transform().position().y));
  engine::Log::Info("FingerDownScreen");
  // This only enables lane movement; with no lane flag set, Update still moves nothing.
  toFingerSwipe = true;
}

// Unlike a swipe, a button names its lane directly and sets the flag even for the current lane;
// only the sound depends on a change.
void VehicleMoveControl::MoveToLane(VehiclePosition lane) {
  if (!Steerable()) return;
  toFingerSwipe = true;
  if (lane != vehiclePosition) PlayLaneChange();
  ClearLaneFlags();
  SetLaneFlag(lane);
}

// Sets one flag without touching the others, so callers clear them first to keep a single target.
void VehicleMoveControl::SetLaneFlag(VehiclePosition lane) {
  switch (lane) {
    case VehiclePosition::Up: toMoveUpY = true; break;
    case VehiclePosition::Mid: toMoveMidY = true; break;
    case VehiclePosition::Low: toMoveLowY = true; break;
  }
}

void VehicleMoveControl::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  const engine::SceneObject* object = other != nullptr ? other->sceneObject() : nullptr;
  const std::string tag = TagOf(object);
  engine::Log::Info(tag);
  auto* cards = CardsControl::Instance();
  if (tag == RaceTags::end) {
    if (auto* process = GameProcess::Instance()) process->getEndLine = true;
    if (auto* clock = TimeSvc::Instance()) clock->SetGameGetEndLine();
    // The finish contact is what ends the drive begun by setToRunToEnd.
    toRunToEnd = false;
  } else if (tag == RaceTags::readFirst) {
    if (cards != nullptr) cards->PlayFirtShowCardWordsMusic();
  } else if (tag == RaceTags::readSecond) {
    if (cards != nullptr) {
      // CardsControl turns this request into open judging for the second group on its next Update.
      cards->toShowSecondGroup = true;
      cards->PlaySecondShowCardWordsMusic();
    }
  } else if (tag == RaceTags::readThird) {
    if (cards != nullptr) {
      cards->toShowThirdGroup = true;
      cards->PlayThirdShowCardWordsMusic();
    }
  } else if (tag == RaceTags::slurry) {
    if (auto* mud = ani.get()) mud->Play();
  }
}

void FingerSwipeMarker::Follow(float verticalMovement) {
  // The height is written before steering because FingerSwipeScreen reads it from
  // fingerSwipeTrans. It replaces the former height rather than adding to it.
  transform().SetLocalPosition({0, verticalMovement, 0});
  if (auto* vehicle = VehicleMoveControl::Instance()) vehicle->FingerSwipeScreen();
}

}  // namespace orvo::excavator

// The lane flags and vehiclePosition are not registered; they start from their class defaults and
// are changed by the steering code.
ENGINE_REGISTER_TYPE(orvo::excavator::VehicleMoveControl, "VehicleMoveControl") {
  using M = orvo::excavator::VehicleMoveControl;
  t.Base<engine::Behaviour>();
  t.Field("diggerStart", &M::diggerStart);
  t.Field("toMoveToPos", &M::toMoveToPos);
  t.Field("isMovedBytouch", &M::isMovedBytouch);
  t.Field("vehicleTransform", &M::vehicleTransform);
  t.Field("targetTran", &M::targetTran);
  t.Field("targetTranUp", &M::targetTranUp);
  t.Field("targetTranDown", &M::targetTranDown);
  t.Field("TransUpLine", &M::TransUpLine);
  t.Field("TransDownLine", &M::TransDownLine);
  t.Field("fingerSwipeTrans", &M::fingerSwipeTrans);
  t.Field("transformLast", &M::transformLast);
  t.Field("speed", &M::speed);
  t.Field("toFingerSwipe", &M::toFingerSwipe);
  t.Field("toRunToEnd", &M::toRunToEnd);
  t.Field("speed1", &M::speed1);
  t.Field("speedRatio", &M::speedRatio);
  t.Field("ani", &M::ani);
  t.Field("cardParent", &M::cardParent);
  t.Method("FingerSwipeScreen", &M::FingerSwipeScreen);
  t.Method("FingerDownScreen", &M::FingerDownScreen);
  t.Method("MoveUp", &M::MoveUp);
  t.Method("MoveMid", &M::MoveMid);
  t.Method("MoveLow", &M::MoveLow);
}

ENGINE_REGISTER_TYPE(orvo::excavator::FingerSwipeMarker, "FingerSwipeMarker") {
  t.Base<engine::Behaviour>();
  t.Method("Follow", &orvo::excavator::FingerSwipeMarker::Follow);
}
