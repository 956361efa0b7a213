/*
 * Turns drive input and tool presses into motion, looks and sound for one wheeled car. OnInit has
 * to run first: it creates the models, then hooks up the views, controllers and states that the
 * other calls look up. Other code writes wishes into MoveModel and FreezeModel, and the behaviours
 * read them back on each frame or physics step. The states decide which of those behaviours is
 * enabled, so changing state is how the car starts, stops or rides along. Tool presses go through
 * PestCarActionDelegate, which picks the attack by car type.
 */
#include "subgames/pestcontrol/car/PestCar.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/drive/WheelCar.h"
#include "subgames/pestcontrol/audio/PestAudio.h"
#include "subgames/pestcontrol/car/PestCarAttack.h"
#include "subgames/pestcontrol/pages/PestPages.h"
#include "subgames/pestcontrol/scene/PestScene.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

std::string ToString(PestCardState state) {
  switch (state) {
    case PestCardState::Null: return "Null";
    case PestCardState::Standby: return "Standby";
    case PestCardState::Moving: return "Moving";
    case PestCardState::Freeze: return "Freeze";
  }
  // A value outside the enum is printed as its number, so 7 gives "7".
  return std::to_string(static_cast<int>(state));
}

// The data argument is ignored. Missing parts are logged but do not stop the set-up, so later code
// still checks Body and the models for null.
void PestCar::OnInit(std::any) {
  Model = Models().Add(std::make_unique<PestCarModel>());
  MoveModel = Models().Add(std::make_unique<PestCarMoveModel>());
  FreezeModel = Models().Add(std::make_unique<PestCarFreezeModel>());
  Body = GetComponent<engine::physics::Rigidbody2D>();
  // Wheel joints sit on the car's body (the wheel is the connected body, so a positive motor speed turns it
  // counter-clockwise); unset fields take the body's first joint as the rear and the second as the front.
  const auto joints = GetComponents<engine::physics::WheelJoint2D>();
  // A wheel that is already assigned wins over the search. With a single joint only the rear is
  // filled in, and the check below logs the missing front wheel.
  if (!RearWheel && joints.size() > 0) RearWheel = joints[0];
  if (!FrontWheel && joints.size() > 1) FrontWheel = joints[1];
  if (!Body) engine::Log::Error("[pestcontrol] car " + object().name() + " has no 2D rigid body");
  if (!RearWheel || !FrontWheel) engine::Log::Error("[pestcontrol] car " + object().name() + " lacks a wheel joint");
  if (!Pivot) engine::Log::Error("[pestcontrol] car " + object().name() + " has no Pivot");
  // The mesh and animation views are optional and their absence is not logged here, which is why
  // callers ask Views().Contains before GetView.
  if (auto* mesh = GetComponentInChildren<PestCarMeshView>(true)) Views().Add(mesh);
  if (auto* anim = GetComponentInChildren<PestCarAnim>(true)) Views().Add(anim);
  if (auto* move = GetComponent<PestCarMove>()) Controllers().Add(move);
  else engine::Log::Error("[pestcontrol] car " + object().name() + " has no PestCarMove");
  if (auto* attack = GetComponent<PestCarAttackController>()) Controllers().Add(attack);
  if (auto* freeze = GetComponent<PestCarFreezeController>()) Controllers().Add(freeze);
  AddState<PestCarStandyState>(PestCardState::Standby);
  AddState<PestCarMoveState>(PestCardState::Moving);
  AddState<PestCarFreezeState>(PestCardState::Freeze);
  // The transitions form a line: Standby to Moving to Freeze and back the same way. No transition
  // joins Standby and Freeze directly.
  AddStateTransition<PestCarStandyState, PestCarMoveState>();
  AddStateTransition<PestCarMoveState, PestCarFreezeState>();
  AddStateTransition<PestCarFreezeState, PestCarMoveState>();
  AddStateTransition<PestCarMoveState, PestCarStandyState>();
  // The motor stays off until a level puts the car on the road.
  if (auto* move = GetComponent<PestCarMove>()) move->SetEnabled(false);
}

// StateModel() is reached through a const_cast so that this getter can stay const for its callers.
PestCardState PestCar::State() const { return const_cast<PestCar*>(this)->StateModel().CurrentState(); }
void PestCar::SetState(PestCardState state) {
  // A request made before initialisation is dropped, not remembered.
  if (IsInit) StateModel().SetCurrentState(state);
}

// Without an item the car keeps its present look and tool. The spray is stopped before the new
// item is stored, so the old tool ends while its car is still the current one.
void PestCar::ChangeCar(std::shared_ptr<CarItem> item, bool isInit) {
  if (!IsInit) return;
  if (!item) {
    engine::Log::Error("[pestcontrol] no car to change to");
    return;
  }
  // Another car must not spray on with the water car's tool.
  if (Controllers().Contains<PestCarAttackController>() && GetController<PestCarAttackController>()->_isWatering)
    PestCarActionDelegate::StopSpray(*this);
  Model->SetItem(item);
  if (Views().Contains<PestCarMeshView>()) GetView<PestCarMeshView>()->ShowType(item->Data.Type);
  engine::Log::Info(std::string(kChangeCarLog) + item->Data.Name);
  // The control page is looked up by object name on each change, so no pointer to it has to be
  // kept valid. If it is missing, the car still changes and only the button layout is left as it
  // was.
  auto* ui = engine::SceneObject::Find(std::string(kControlUIObjectName));
  auto* control = ui ? ui->GetComponent<PestControlUI>() : nullptr;
  // The page gets true for RouchCar and false for the other types.
  if (control) control->OnChangeBtnState(item->Data.Type == CarType::RouchCar);
  else engine::Log::Warning("[pestcontrol] no control page on an object named " + std::string(kControlUIObjectName));
  if (!isInit) {
    if (auto* audio = PestSceneAudio::Instance()) audio->PlayChangeCar();
  }
}

void PestCar::Freeze(engine::Transform* bound) {
  if (!IsInit) return;
  // The offset is the car's position minus the bound's: a car at (5, 2, 0) on a bound at (3, 2, 0)
  // stores (2, 0, 0). Without a bound it is zero and goes unused.
  const engine::Vec3 offset = bound ? transform().position() - bound->position() : engine::Vec3{0, 0, 0};
  // The bound is stored before the state changes, because entering Freeze enables the controller
  // that reads it.
  FreezeModel->SetFreezeBound(bound, offset);
  SetState(PestCardState::Freeze);
}
// The bound stays in FreezeModel. Following ends because leaving Freeze disables the freeze
// controller, and the next Freeze call overwrites the bound.
void PestCar::UnFreeze() { SetState(PestCardState::Moving); }
// Clears the speed factor and loose direction only; the drive input and a pending jump are kept.
// Before OnInit there is no model and nothing happens.
void PestCar::ResetState() {
  if (MoveModel) MoveModel->ResetState();
}

// The list order has to match the CarType numbers. Empty entries are skipped, and a type beyond
// the end of the list leaves all listed objects hidden.
void PestCarMeshView::ShowType(CarType type) {
  for (size_t i = 0; i < _indexToCarMeshObj.size(); ++i)
    if (_indexToCarMeshObj[i]) _indexToCarMeshObj[i]->SetActive(static_cast<int>(i) == static_cast<int>(type));
}

kit::SkeletonAnimationAgent* PestCarAnim::Agent(CarType type, const char* operation) const {
  // The cast to an unsigned index turns a negative type into a huge number, so the one bounds
  // check below covers both ends.
  const auto index = static_cast<size_t>(type);
  if (index < _listCarAnimsAgent.size() && _listCarAnimsAgent[index]) return _listCarAnimsAgent[index].get();
  engine::Log::Warning(std::string("[pestcontrol] ") + operation + ": the car has no animation agent for " + ToString(type));
  return nullptr;
}

void PestCarAnim::PlayAnim(CarType type, std::function<void()> onCompleted) {
  if (auto* agent = Agent(type, "PlayAnim")) {
    agent->PlayAnim(std::move(onCompleted));
  } else if (onCompleted) {
    // Completing at once matters to the attack controller, whose swing ends in this callback.
    // Without the call IsAttacking would stay set and block later swings.
    onCompleted();
  }
}
void PestCarAnim::StartLoop(CarType type) {
  if (auto* agent = Agent(type, "StartLoop")) agent->StartLoop();
}
void PestCarAnim::StopLoop(CarType type) {
  if (auto* agent = Agent(type, "StopLoop")) agent->StopLoop();
}

namespace {
// Accepts null, so the states can pass a component lookup straight in even when the car lacks that
// component.
void SetBehaviourEnabled(engine::Behaviour* b, bool on) {
  if (b) b->SetEnabled(on);
}
}  // namespace

// Disabling PestCarMove is what halts the car: its OnDisable stops the wheels and the driving
// sound.
void PestCarStandyState::begin() {
  SetBehaviourEnabled(_context->GetComponent<PestCarMove>(), false);
  SetBehaviourEnabled(_context->GetComponent<PestCarFreezeController>(), false);
}
void PestCarMoveState::begin() { SetBehaviourEnabled(_context->GetComponent<PestCarMove>(), true); }
void PestCarFreezeState::begin() {
  SetBehaviourEnabled(_context->GetComponent<PestCarMove>(), false);
  SetBehaviourEnabled(_context->GetComponent<PestCarFreezeController>(), true);
  // A kinematic body is not moved by gravity or contact forces, so the car stays where the freeze
  // controller puts it, or where it is when there is no bound.
  if (_context->Body) _context->Body->SetIsKinematic(true);
}
// Undoes begin() step by step. Moving is the only state registered as a way out of Freeze, and its
// begin() wants PestCarMove enabled as well.
void PestCarFreezeState::end() {
  SetBehaviourEnabled(_context->GetComponent<PestCarMove>(), true);
  SetBehaviourEnabled(_context->GetComponent<PestCarFreezeController>(), false);
  if (_context->Body) _context->Body->SetIsKinematic(false);
}

// Only records the wish; FixedUpdate applies it. A second call before that step replaces the
// first, so 5 followed by 8 jumps with 8.
void PestCarMove::HandleCarJump(float jumpSpeed) {
  if (_context) _context->MoveModel->SetJump(jumpSpeed);
}

void PestCarMove::SetMotors(float speed) {
  if (_context) kit::SetWheelMotors(_context->RearWheel.get(), _context->FrontWheel.get(), speed);
}

// Multiplies input, base speed and speed factor: input 1 with 100 and 0.5 gives 50, a drive to the
// left. With the loose direction Left, input 1 gives 0 while input -1 at factor 1 still gives
// -100.
float PestCarMove::MotorSpeed() const {
  if (!_context || !_context->MoveModel) return 0;
  const auto& m = *_context->MoveModel;
  const bool loose = (m.LooseSpeedDirection == PestCarLooseSpeedDirection::Left && m.InputEngine > 0) ||
                     (m.LooseSpeedDirection == PestCarLooseSpeedDirection::Right && m.InputEngine < 0);
  return loose ? 0.0f : m.InputEngine * _engineToMotorSpeed * m.SpeedChangePrec;
}

void PestCarMove::HandleUpdate() {
  if (!_context || !_context->MoveModel) return;
  const auto& m = *_context->MoveModel;
  // The motors are set anew on every update, so a changed speed factor or loose direction takes
  // effect without a separate notification.
  SetMotors(MotorSpeed());
  const bool moving = m.InputEngine != 0;
  // The sound cues fire only when the input goes from zero to non-zero or back. The test is on the
  // input and not the motor speed, so the driving sound also runs while a loose direction holds
  // the motor at 0.
  if (moving != _lastMoving) {
    _lastMoving = moving;
    if (auto* audio = PestSceneAudio::Instance()) {
      if (moving) audio->StartCarMove();
      else audio->StopCarMove();
    }
  }
  kit::FaceByInput(_context->Pivot.get(), m.InputEngine);
}

// Tilt and jump act on the body, so they run on the physics step and not in HandleUpdate. The tilt
// is limited before a pending jump is applied.
void PestCarMove::FixedUpdate() {
  if (!_context || !_context->MoveModel) return;
  kit::ClampTilt(_context->transform(), _context->Body.get(), maxAngle);
  auto& m = *_context->MoveModel;
  kit::ApplyPendingJump(_context->Body.get(), m.NextFrameNeedJump, m.JumpSpeed);
}

void PestCarMove::OnDisable() {
  if (!_context) return;
  kit::StopWheelCar(_context->RearWheel.get(), _context->FrontWheel.get(), _context->Body.get());
  // The driving sound stops with the car: one stop cue for the drive that was going on.
  if (_lastMoving) {
    // Clearing the flag also makes the next enable work: if the input is still held then,
    // HandleUpdate sees a change and starts the sound again.
    _lastMoving = false;
    if (auto* audio = PestSceneAudio::Instance()) audio->StopCarMove();
  }
}

void PestCarFreezeController::FixedUpdate() {
  // A bound destroyed during the ride ends the following, and the car stays put until the state
  // changes.
  if (!_context || !_context->FreezeModel || !_context->FreezeModel->HaveBond()) return;
  kit::FollowBound(_context->transform(), _context->Body.get(), *_context->FreezeModel->BoundTransform,
                   _context->FreezeModel->Offset);
}

// The warning below also appears for a car that is not yet initialised. A type without a case does
// nothing beyond the log line.
void PestCarActionDelegate::HandleActionDown(PestCar& car, CarType type) {
  engine::Log::Info(std::string(kActionDownLog) + ToString(type));
  if (!car.IsInit || !car.Controllers().Contains<PestCarAttackController>()) {
    engine::Log::Warning("[pestcontrol] the car has no PestCarAttackController");
    return;
  }
  auto* attack = car.GetController<PestCarAttackController>();
  switch (type) {
    case CarType::ExcavatorCar: attack->DoExcavatorCarAttack(); break;
    // The water car is the one held tool: its loop and spray run on until StopSpray, while the
    // other cases each start a single swing.
    case CarType::WaterCar:
      if (car.Views().Contains<PestCarAnim>()) car.GetView<PestCarAnim>()->StartLoop(type);
      attack->DoWaterCarAttackStart();
      break;
    case CarType::RouchCar: attack->DoRouchCarAttack(); break;
    case CarType::ChongjiaoCar: attack->DoChongjiaoCarAttack(); break;
  }
}

// Swings end with their animation, so a release matters only to the water car.
void PestCarActionDelegate::HandleActionUp(PestCar& car, CarType type) {
  if (type != CarType::WaterCar) return;
  // Without a stage the level counts as -1. On the level kSprayKeepsOnLevel the release is
  // ignored, and the spray goes on until something else stops it, such as a change of car.
  const int mapID = GameStage::IsInited() ? GameStage::Instance()->mapID : -1;
  if (mapID == kSprayKeepsOnLevel) return;
  StopSpray(car);
}

// Names WaterCar itself and does not read the current item, so it does not depend on which item
// the model holds. Calling it with no spray running just leaves the flag off.
void PestCarActionDelegate::StopSpray(PestCar& car) {
  if (!car.IsInit || !car.Controllers().Contains<PestCarAttackController>()) return;
  if (car.Views().Contains<PestCarAnim>()) car.GetView<PestCarAnim>()->StopLoop(CarType::WaterCar);
  car.GetController<PestCarAttackController>()->DoWaterCarAttackStop();
}

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

// Body and the three models are not registered as fields, because OnInit fills them in.
ENGINE_REGISTER_TYPE(P::PestCar, "PestCar") {
  t.Base<Dox44::SElement::SceneElement>();
  t.Field("PrintStateLog", &P::PestCar::PrintStateLog);
  t.Field("RearWheel", &P::PestCar::RearWheel);
  t.Field("FrontWheel", &P::PestCar::FrontWheel);
  t.Field("Pivot", &P::PestCar::Pivot);
}
ENGINE_REGISTER_TYPE(P::PestCarMeshView, "PestCarMeshView") {
  t.Base<engine::Behaviour>();
  t.Field("_indexToCarMeshObj", &P::PestCarMeshView::_indexToCarMeshObj);
}
// The entries are picked by CarType number, so renumbering the enum means reordering this list and
// the one of PestCarMeshView.
ENGINE_REGISTER_TYPE(P::PestCarAnim, "PestCarAnim") {
  t.Base<engine::Behaviour>();
  t.Field("_listCarAnimsAgent", &P::PestCarAnim::_listCarAnimsAgent);
}
ENGINE_REGISTER_TYPE(P::PestCarMove, "PestCarMove") {
  t.Base<engine::Behaviour>();
  t.Field("maxAngle", &P::PestCarMove::maxAngle);
  t.Field("_engineToMotorSpeed", &P::PestCarMove::_engineToMotorSpeed);
}
ENGINE_REGISTER_TYPE(P::PestCarFreezeController, "PestCarFreezeController") { t.Base<engine::Behaviour>(); }
