/*
 * Runs the car as a state machine over two models, one for driving and one for being carried.
 * Input, walls and levels write to the models; the states switch the move and freeze behaviours on
 * and off, and the enabled behaviour turns model values into motor speed, tilt, sound or position.
 * Colliders reach the car by searching the touched object and its parents. OnInit has to run
 * first, since it creates the models and registers the states that the rest relies on.
 */
#include "subgames/balancebridge/car/BalanceBridgeCar.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "foundation/elements/InjectElement.h"
#include "subgames/balancebridge/audio/BalanceBridgeAudio.h"
#include "subgames/kit/drive/WheelCar.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

std::string ToString(BalanceBridgeCardState state) {
  switch (state) {
    case BalanceBridgeCardState::Null: return "Null";
    case BalanceBridgeCardState::Standby: return "Standby";
    case BalanceBridgeCardState::Moving: return "Moving";
    case BalanceBridgeCardState::Freeze: return "Freeze";
  }
  // Reached only by a value outside the enum: a cast 7 gives "7".
  return std::to_string(static_cast<int>(state));
}

void BalanceBridgeCarMoveModel::SetBlocked(bool value) {
  IsBlocked = value;
  engine::Log::Info(std::string(kBlockedLog) + (value ? "True" : "False"));
}

// Input, the blocked flag and a waiting jump are not touched; they follow the buttons, the walls
// and the physics step.
void BalanceBridgeCarMoveModel::ResetState() {
  SpeedChangePrec = 1;
  LooseSpeedDirection = BalanceBridgeCarLooseSpeedDirection::Null;
  IsHeadRight = true;
}

// A missing part is logged and setup goes on, which is why later code checks Body, the wheels and
// the behaviours before use.
void BalanceBridgeCar::OnInit(std::any) {
  MoveModel = Models().Add(std::make_unique<BalanceBridgeCarMoveModel>());
  FreezeModel = Models().Add(std::make_unique<BalanceBridgeCarFreezeModel>());
  Body = GetComponent<engine::physics::Rigidbody2D>();
  // Wheel joints sit on the car's body (the wheel is the connected body, so a positive motor speed turns it
  // counter-clockwise); unset fields take the body's first joint as the rear and the second as the front.
  const auto joints = GetComponents<engine::physics::WheelJoint2D>();
  // Fields that are already set win. With neither set and a single joint, that joint becomes the
  // rear, the front stays empty and the error below is logged.
  if (!RearWheel && joints.size() > 0) RearWheel = joints[0];
  if (!FrontWheel && joints.size() > 1) FrontWheel = joints[1];
  if (!Body) engine::Log::Error("[balancebridge] car " + object().name() + " has no 2D rigid body");
  if (!RearWheel || !FrontWheel) engine::Log::Error("[balancebridge] car " + object().name() + " lacks a wheel joint");
  if (!Pivot) engine::Log::Error("[balancebridge] car " + object().name() + " has no Pivot");
  if (auto* anim = GetComponentInChildren<BalanceBridgeCarAnim>(true)) Views().Add(anim);
  if (auto* move = GetComponent<BalanceBridgeCarMove>()) {
    Controllers().Add(move);
  } else {
    engine::Log::Error("[balancebridge] car " + object().name() + " has no BalanceBridgeCarMove");
  }
  if (auto* freeze = GetComponent<BalanceBridgeCarFreezeController>()) Controllers().Add(freeze);
  AddState<BalanceBridgeCarStandyState>(BalanceBridgeCardState::Standby);
  AddState<BalanceBridgeCarMoveState>(BalanceBridgeCardState::Moving);
  AddState<BalanceBridgeCarFreezeState>(BalanceBridgeCardState::Freeze);
  // Moving is the hub: it is linked both ways with Standby and with Freeze, and no direct pair
  // between Standby and Freeze is registered.
  AddStateTransition<BalanceBridgeCarStandyState, BalanceBridgeCarMoveState>();
  AddStateTransition<BalanceBridgeCarMoveState, BalanceBridgeCarFreezeState>();
  AddStateTransition<BalanceBridgeCarFreezeState, BalanceBridgeCarMoveState>();
  AddStateTransition<BalanceBridgeCarMoveState, BalanceBridgeCarStandyState>();
  // The motor stays off until a car level puts the car on the road.
  if (auto* move = GetComponent<BalanceBridgeCarMove>()) move->SetEnabled(false);
}

// The cast is needed to reach StateModel() from a const method.
BalanceBridgeCardState BalanceBridgeCar::State() const {
  return const_cast<BalanceBridgeCar*>(this)->StateModel().CurrentState();
}
// Does nothing before initialisation, so callers such as UnFreeze need no check of their own.
void BalanceBridgeCar::SetState(BalanceBridgeCardState state) {
  if (IsInit) StateModel().SetCurrentState(state);
}

// The model is reset and the car placed before the state changes, so that driving starts from the
// new position with speed factor 1.
void BalanceBridgeCar::EnableSceneObject(engine::Vec3 position) {
  if (!IsInit) return;
  MoveModel->ResetState();
  transform().SetPosition(position);
  // The body is given the same place as the transform, so that physics and scene agree on where
  // the car is.
  if (Body) Body->MovePosition({position.x, position.y});
  SetState(BalanceBridgeCardState::Moving);
}

void BalanceBridgeCar::DisableSceneObject() {
  SetState(BalanceBridgeCardState::Standby);
  object().SetActive(false);
}

// The bond is stored before the state changes, because entering Freeze switches on the behaviour
// that reads it.
void BalanceBridgeCar::Freeze(engine::Transform* bound) {
  if (!IsInit) return;
  // Car at (5, 2) and bound at (3, 1) give the offset (2, 1), which is then kept while the bound
  // object moves.
  const engine::Vec3 offset = bound ? transform().position() - bound->position() : engine::Vec3{0, 0, 0};
  FreezeModel->SetFreezeBound(bound, offset);
  SetState(BalanceBridgeCardState::Freeze);
}
// The bond stays in the model, but it is read only by the freeze behaviour, which the end of the
// Freeze state switches off. The next Freeze overwrites it.
void BalanceBridgeCar::UnFreeze() { SetState(BalanceBridgeCardState::Moving); }

namespace {
// Accepts null, so a car without the behaviour passes through its states without further checks.
void SetControllerEnabled(BalanceBridgeCar& car, engine::Behaviour* b, bool on) {
  (void)car;
  if (b) b->SetEnabled(on);
}
}  // namespace

void BalanceBridgeCarStandyState::begin() {
  SetControllerEnabled(*_context, _context->GetComponent<BalanceBridgeCarMove>(), false);
}
void BalanceBridgeCarMoveState::begin() {
  SetControllerEnabled(*_context, _context->GetComponent<BalanceBridgeCarMove>(), true);
}
// With the mover off, nothing sets the motors or clamps the tilt while the other behaviour places
// the car. The kinematic body keeps forces from pulling it off its place, also when there is no
// bound object.
void BalanceBridgeCarFreezeState::begin() {
  SetControllerEnabled(*_context, _context->GetComponent<BalanceBridgeCarMove>(), false);
  SetControllerEnabled(*_context, _context->GetComponent<BalanceBridgeCarFreezeController>(), true);
  if (_context->Body) _context->Body->SetIsKinematic(true);
}
// Takes back all that begin() did. The mover comes on here whatever state follows; Standby
// switches it off again in its own begin().
void BalanceBridgeCarFreezeState::end() {
  SetControllerEnabled(*_context, _context->GetComponent<BalanceBridgeCarMove>(), true);
  SetControllerEnabled(*_context, _context->GetComponent<BalanceBridgeCarFreezeController>(), false);
  if (_context->Body) _context->Body->SetIsKinematic(false);
}

// Only records the jump, which waits for FixedUpdate. A second call before then replaces the speed
// instead of adding a jump.
void BalanceBridgeCarMove::HandleCarJump(float jumpSpeed) {
  if (_context) _context->MoveModel->SetJump(jumpSpeed);
}

void BalanceBridgeCarMove::SetMotors(float speed) {
  if (_context) kit::SetWheelMotors(_context->RearWheel.get(), _context->FrontWheel.get(), speed);
}

// Carries the input from the model to the wheels, the sound and the facing, and chooses the tilt
// limit that FixedUpdate applies.
void BalanceBridgeCarMove::HandleUpdate() {
  if (!_context || !_context->MoveModel) return;
  const auto& m = *_context->MoveModel;
  // Positive input drives left, so a loose Left cancels only positive input and a loose Right only
  // negative; the other direction keeps its drive.
  const bool loose = (m.LooseSpeedDirection == BalanceBridgeCarLooseSpeedDirection::Left && m.InputEngine > 0) ||
                     (m.LooseSpeedDirection == BalanceBridgeCarLooseSpeedDirection::Right && m.InputEngine < 0);
  // Input 1 with the default 100 and factor 0.5 gives a motor speed of 50; input -1 gives -50.
  SetMotors(loose ? 0.0f : m.InputEngine * _engineToMotorSpeed * m.SpeedChangePrec);

  const bool moving = m.InputEngine != 0;
  // The sound is touched only when driving or blocking changes; otherwise it would be started
  // again on each update. It follows the input and not the motor, so a car in its loose direction
  // still sounds as if driving.
  if (moving != _wasMoving || m.IsBlocked != _wasBlocked) {
    if (auto* audio = BalanceBridgeAudio::Instance()) {
      if (!moving)
        audio->StopSingleSound();
      else
        audio->PlaySingleSound(
            m.IsBlocked ? BalanceBridgeAudioClip::CarMoveBlockedSound : BalanceBridgeAudioClip::CarMoveNormalSound, true,
            1.0f);
    }
    _wasMoving = moving;
    _wasBlocked = m.IsBlocked;
  }

  kit::FaceByInput(_context->Pivot.get(), m.InputEngine);
  // Overwritten on each update, so a value set from outside does not last.
  maxAngle = m.IsBlocked ? kBlockedTiltLimit : kFreeTiltLimit;
}

// Tilt and jump act on the body, so they are done in the physics step and not in HandleUpdate.
void BalanceBridgeCarMove::FixedUpdate() {
  if (!_context || !_context->MoveModel) return;
  kit::ClampTilt(_context->transform(), _context->Body.get(), maxAngle);
  auto& m = *_context->MoveModel;
  kit::ApplyPendingJump(_context->Body.get(), m.NextFrameNeedJump, m.JumpSpeed);
}

// Motor speeds are set only from HandleUpdate, so without this stop a switched-off mover would
// leave the wheels at their last speed.
void BalanceBridgeCarMove::OnDisable() {
  if (!_context) return;
  kit::StopWheelCar(_context->RearWheel.get(), _context->FrontWheel.get(), _context->Body.get());
}

// When the bound object is gone the car is simply no longer moved, and it stays where it was last
// put.
void BalanceBridgeCarFreezeController::FixedUpdate() {
  if (!_context || !_context->FreezeModel || !_context->FreezeModel->HaveBond()) return;
  kit::FollowBound(_context->transform(), _context->Body.get(), *_context->FreezeModel->BoundTransform,
                   _context->FreezeModel->Offset);
}

// Only the first agent is played. The callback also runs when there is none, so that a caller
// waiting for it can go on.
void BalanceBridgeCarAnim::PlayAnim(std::function<void()> onCompleted) {
  if (_listCarAnimsAgent.empty() || !_listCarAnimsAgent.front()) {
    engine::Log::Warning("[balancebridge] the car has no animation agent");
    if (onCompleted) onCompleted();
    return;
  }
  _listCarAnimsAgent.front()->PlayAnim(std::move(onCompleted));
}

BalanceBridgeCar* CarOfCollider(engine::physics::Collider2D* collider) {
  if (!collider || !collider->sceneObject()) return nullptr;
  return collider->object().GetComponentInParent<BalanceBridgeCar>(true);
}

// The tag is tested on the collider's own object, not on the car found above it: an untagged child
// of a tagged car gives null.
BalanceBridgeCar* CarOfPlayerCollider(engine::physics::Collider2D* collider) {
  return BalanceBridgeCarTrigger::CheckCollider(collider) ? CarOfCollider(collider) : nullptr;
}

bool BalanceBridgeCarTrigger::CheckCollider(engine::physics::Collider2D* collider) {
  return collider && collider->sceneObject() && collider->object().CompareTag(std::string(kPlayerTag));
}

// The three callbacks share one filter, so handlers get a car by reference and need no null check.
void BalanceBridgeCarTrigger::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  if (auto* car = CarOfPlayerCollider(other)) HandlePlayerEnter(*car);
}
void BalanceBridgeCarTrigger::OnTriggerStay2D(engine::physics::Collider2D* other) {
  if (auto* car = CarOfPlayerCollider(other)) HandlePlayerStay(*car);
}
void BalanceBridgeCarTrigger::OnTriggerExit2D(engine::physics::Collider2D* other) {
  if (auto* car = CarOfPlayerCollider(other)) HandlePlayerExit(*car);
}

void LevelWallCollider::OnCollisionEnter2D(const engine::physics::Collision2D& collision) {
  auto* car = CarOfCollider(collision.collider);
  if (!car || !car->MoveModel) return;
  car->MoveModel->SetBlocked(true);
  // A car that enters with a second collider is found here and stays listed once.
  bool known = false;
  for (auto& held : _touching) known = known || held == car;
  if (!known) _touching.emplace_back(car);
  HandleCarBlocked(*car);
}

void LevelWallCollider::OnCollisionExit2D(const engine::physics::Collision2D& collision) {
  auto* car = CarOfCollider(collision.collider);
  if (!car || !car->MoveModel) return;
  car->MoveModel->SetBlocked(false);
  // References to cars that no longer exist are dropped in the same pass.
  std::erase_if(_touching, [car](const engine::Ref<BalanceBridgeCar>& c) { return !c || c == car; });
}

void LevelWallCollider::OnDisable() {
  // A wall that goes away while touched sends no exit: the car must not stay blocked for ever.
  for (auto& car : _touching)
    if (car && car->MoveModel && car->MoveModel->IsBlocked) car->MoveModel->SetBlocked(false);
  _touching.clear();
}

}  // namespace orvo::balancebridge

namespace B = orvo::balancebridge;

// Body and the two models are not registered, as OnInit fills them.
ENGINE_REGISTER_TYPE(B::BalanceBridgeCar, "BalanceBridgeCar") {
  t.Base<Dox44::SElement::SceneElement>();
  t.Field("PrintStateLog", &B::BalanceBridgeCar::PrintStateLog);
  t.Field("RearWheel", &B::BalanceBridgeCar::RearWheel);
  t.Field("FrontWheel", &B::BalanceBridgeCar::FrontWheel);
  t.Field("Pivot", &B::BalanceBridgeCar::Pivot);
}
// maxAngle is left out because HandleUpdate sets it from the blocked flag.
ENGINE_REGISTER_TYPE(B::BalanceBridgeCarMove, "BalanceBridgeCarMove") {
  t.Base<engine::Behaviour>();
  t.Field("_engineToMotorSpeed", &B::BalanceBridgeCarMove::_engineToMotorSpeed);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeCarFreezeController, "BalanceBridgeCarFreezeController") {
  t.Base<engine::Behaviour>();
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeCarAnim, "BalanceBridgeCarAnim") {
  t.Base<engine::Behaviour>();
  t.Field("_listCarAnimsAgent", &B::BalanceBridgeCarAnim::_listCarAnimsAgent);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeCarTrigger, "BalanceBridgeCarTrigger") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(B::LevelWallCollider, "LevelWallCollider") { t.Base<engine::Behaviour>(); }
