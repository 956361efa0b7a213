/*
 * Runs a balloon bridge from its setup to the opened road. OnInit fills the model, registers
 * controllers, views and states, then hangs the generated balloons on the two chains and weighs
 * them once. When the start obstacle blocks the car, the bridge goes into play, and from then on a
 * tap on a balloon destroys it, restacks the chains and weighs again. The balloons hanging under
 * the chains are the shared state: weights and lists are read from them, not from stored copies.
 */
#include "subgames/balancebridge/balloon/Level2Bridge.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "foundation/elements/InjectElement.h"
#include "subgames/balancebridge/audio/BalanceBridgeAudio.h"
#include "subgames/balancebridge/balloon/Level2BridgeGenAnimal.h"
#include "subgames/balancebridge/bridge/BalanceBridgeAnimalPlacing.h"

namespace orvo::balancebridge {

using BridgeState = BalanceBridgeElementState;

// Balloons.

uint32_t Level2AnimalOperation::TapMask() {
  const int player = engine::Layers::NameToLayer(std::string(kPlayerTriggerLayer));
  const int ignore = engine::Layers::NameToLayer(std::string(kIgnoreRaycastLayer));
  // A negative index must not reach the shifts below, so one unknown name gives up the filter
  // altogether.
  if (player < 0 || ignore < 0) return engine::physics::Physics2D::kAllLayers;
  // With indices 8 and 2, for example, the excluded bits are 0x104 and the mask is 0xFFFFFEFB.
  return ~((1u << player) | (1u << ignore));
}

void Level2AnimalOperation::Start() {
  // Searched among the parents, so the balloon must already hang below the element; Hang parents
  // it before activating it.
  mElement = GetComponentInParent<Level2BridgeElement>(true);
  mainCamera = engine::Camera::main();
}

bool Level2AnimalOperation::CheckMouseClick() const { return PressedOwnCollider(*this, mainCamera.get(), TapMask()); }

void Level2AnimalOperation::Update() {
  auto* element = mElement.get();
  // A balloon can be updated before its element is initialised, and the controller is fetched only
  // once it is known to be registered.
  if (!element || !element->IsInit || !element->Controllers().Contains<Level2BridgeAnimalOperationController>()) return;
  auto* controller = element->GetController<Level2BridgeAnimalOperationController>();
  if (engine::Input::GetMouseButtonDown(0) && CheckMouseClick()) {
    // Takes this very balloon away at once; the engine keeps it readable until this update returns.
    controller->AnimalClickedDown(*this);
    // Remembers that the press began on this balloon, so a release is forwarded only by the
    // balloon that was pressed.
    isMouseDown = true;
  }
  // Not an else branch: a press and a release within one update are both handled. A press the
  // controller refused leaves the balloon alive, and its release arrives here in a later update.
  if (engine::Input::GetMouseButtonUp(0) && isMouseDown) {
    controller->AnimalClickedUp(*this);
    isMouseDown = false;
  }
}

void Level2BridgeAnimalOperationController::AnimalClickedDown(Level2AnimalOperation& piece) {
  // Taps count only in the playing state, so balloons stay put until the car has met the start
  // obstacle.
  if (!_context || !_context->IsPlaying() || !piece.sceneObject()) return;
  if (mClickedAnimalOperation) return;  // one removal at a time
  mClickedAnimalOperation = &piece;
  if (auto* audio = BalanceBridgeAudio::Instance())
    audio->PlayMultipleSound(BalanceBridgeAudioClip::SucceedSound, false, 1.0f);
  // The position has to be read while the balloon still exists.
  if (mGlobalEffects) mGlobalEffects->PlaySmoke(piece.transform().position());
  // Destroyed at once because the next two steps read the chain's children; a balloon still
  // hanging would keep its place in the stack and its share of the weight.
  engine::Object::DestroyImmediate(&piece.object());
  if (auto* chains = _context->ChainView()) chains->UpdatePosition();
  _context->UpdateBalanceBridge(kBeamTurnTime);
  mClickedAnimalOperation = nullptr;
}

// Chains.

int Level2IronChain::GetWeight() const {
  return sceneObject() ? WeightOf(KindsOfChildren<Level2AnimalOperation>(object(), kAnimalWeightNull)) : 0;
}
AnimalList Level2IronChain::GetWeightList() const {
  return sceneObject() ? KindsOfChildren<Level2AnimalOperation>(object(), kAnimalOperationNull) : AnimalList{};
}

bool Level2BridgeIronChain::CanResponseClick() const { return IronChainView && IronChainView->IsPlaying() && !IsLock; }

// A view without its element counts as not playing, so CanResponseClick then answers false.
bool Level2BridgeIronChainView::IsPlaying() const { return _context && _context->IsPlaying(); }

void Level2BridgeIronChainView::UpdatePosition() {
  if (LeftIronChain) LeftIronChain->UpdatePosition();
  if (RightIronChain) RightIronChain->UpdatePosition();
}

void Level2BridgeIronChainView::Hang(Level2BridgeIronChain* chain, const AnimalList& list) {
  // An empty side is valid, so it returns before the check that would log an error about chain or
  // templates.
  if (list.empty()) return;
  if (!chain || !chain->IronChain || !_context || !_context->TemplateGenControl) {
    engine::Log::Error("[balancebridge] " + objectName() + " has no chain or no balloon templates");
    return;
  }
  for (auto kind : list) {
    auto* made = _context->TemplateGenControl->GenAnimal(kind);
    // A kind for which no balloon is made is skipped, so the chain can hold fewer balloons than
    // the list.
    if (!made) continue;
    made->SetParent(&chain->IronChain->object(), false);
    // Only a starting point relative to the chain: GenIronAnimal spreads the balloons out once
    // both sides are hung.
    made->transform().SetLocalPosition({0, 0, 0});
    made->SetActive(true);
  }
}

// Adds to whatever already hangs and removes nothing, so a second call would hang a second set.
// Stacking comes last, when both chains have their balloons.
void Level2BridgeIronChainView::GenIronAnimal(const AnimalList& leftWeightList, const AnimalList& rightWeightList) {
  Hang(LeftIronChain.get(), leftWeightList);
  Hang(RightIronChain.get(), rightWeightList);
  UpdatePosition();
}

// Start and end points.

void Level2BridgeTriggerAndColliderView::CarColliderStartPointEnter(BalanceBridgeCar&) {
  // Contact with the start obstacle is what lets AnimalClickedDown accept taps.
  if (_context) _context->SetPlayingState();
}
void Level2BridgeTriggerAndColliderView::CarTriggerEndPointEnter(BalanceBridgeCar&) {
  // The stars show only between the car's entry and its exit; a bridge without a beam view ignores
  // both.
  if (_context && _context->BeamView()) _context->BeamView()->SetSkeletonStarActive(true);
}
void Level2BridgeTriggerAndColliderView::CarTriggerEndPointExit(BalanceBridgeCar&) {
  if (_context && _context->BeamView()) _context->BeamView()->SetSkeletonStarActive(false);
}
void Level2BridgeTriggerAndColliderView::HideStartPointCollider() {
  if (mStartPointCollider) mStartPointCollider->SetActive(false);
}

// The collider and the trigger hold no logic of their own: each finds the view among its parents
// and passes the car's events to it.
void Level2BridgeStartPointCollider::Awake() { View = GetComponentInParent<Level2BridgeTriggerAndColliderView>(true); }
void Level2BridgeStartPointCollider::HandleCarBlocked(BalanceBridgeCar& car) {
  if (View) View->CarColliderStartPointEnter(car);
}
void Level2BridgeEndPointTrigger::Awake() { View = GetComponentInParent<Level2BridgeTriggerAndColliderView>(true); }
void Level2BridgeEndPointTrigger::HandlePlayerEnter(BalanceBridgeCar& car) {
  if (View) View->CarTriggerEndPointEnter(car);
}
void Level2BridgeEndPointTrigger::HandlePlayerExit(BalanceBridgeCar& car) {
  if (View) View->CarTriggerEndPointExit(car);
}

// The element.

void Level2BridgeElement::OnInit(std::any) {
  // The order matters: InitLevel2BridgeElement reads the model, the generator, the chain view and
  // the states, so it runs after all of them are registered.
  PartModel = Models().Add(std::make_unique<BalanceBridgePartModel>());
  PartModel->StartEquality = StartEquality;
  Controllers().Add(GetComponent<Level2BridgeAnimalOperationController>());
  Controllers().Add(GetComponent<Level2BridgeGenAnimalController>());
  Views().Add(GetComponentInChildren<Level2BridgeTriggerAndColliderView>(true));
  Views().Add(GetComponentInChildren<Level2BridgeIronChainView>(true));
  Views().Add(GetComponentInChildren<Level2BridgeView>(true));
  AddState<Level2BridgeStandyState>(BridgeState::Standby);
  AddState<Level2BridgePlayingState>(BridgeState::Playing);
  AddState<Level2BridgeWinState>(BridgeState::Win);
  AddStateTransition<Level2BridgeStandyState, Level2BridgePlayingState>();
  AddStateTransition<Level2BridgePlayingState, Level2BridgeWinState>();
  // Win can be entered from Standby as well as from Playing; none of these transitions leads out
  // of Win or back to Standby.
  AddStateTransition<Level2BridgeStandyState, Level2BridgeWinState>();
  InitLevel2BridgeElement();
}

void Level2BridgeElement::InitLevel2BridgeElement() {
  SetState(BridgeState::Standby);
  AnimalList left, right;
  // Without a generator both lists stay empty and the bridge starts with bare chains.
  if (Controllers().Contains<Level2BridgeGenAnimalController>()) {
    auto* generator = Controllers().Get<Level2BridgeGenAnimalController>();
    // StartEquality keeps the balanced pair as it is; otherwise further balloons are added to make
    // the sides differ.
    if (PartModel->StartEquality) {
      generator->InternalBalanceData(kBalancedMaxCount, kBalancedMaxCount, left, right);
    } else {
      generator->GetUnBalanceData(left, right);
    }
  }
  // The generator returns unsorted lists, and Hang attaches balloons in list order, so sorting has
  // to come before hanging.
  SortAnimalsByWeight(left);
  SortAnimalsByWeight(right);
  engine::Log::Info("[balancebridge] " + ID + " starts with left " + ToString(left) + " right " + ToString(right));
  GenIronChainAnimal(left, right);
  // Weighed only after the balloons hang, and with zero duration, unlike the kBeamTurnTime used
  // after a tap.
  UpdateBalanceBridge(0);
}

void Level2BridgeElement::GenIronChainAnimal(const AnimalList& leftWeightList, const AnimalList& rightWeightList) {
  if (auto* chains = ChainView()) chains->GenIronAnimal(leftWeightList, rightWeightList);
}

void Level2BridgeWinState::begin() { _context->OnWin(); }

void Level2BridgeElement::OpenRoad() {
  // Deactivates the obstacle through the point view; with no such view the call does nothing.
  if (auto* points = PointView()) points->HideStartPointCollider();
}

}  // namespace orvo::balancebridge

namespace B = orvo::balancebridge;

ENGINE_REGISTER_TYPE(B::Level2BridgeElement, "Level2BridgeElement") {
  t.Base<Dox44::SElement::SceneElement>();
  t.Field("PrintStateLog", &B::Level2BridgeElement::PrintStateLog);
  t.Field("TemplateGenControl", &B::Level2BridgeElement::TemplateGenControl);
  t.Field("StartEquality", &B::Level2BridgeElement::StartEquality);
  // Car is inherited, so its member pointer has the base class's type; the cast turns it into a
  // pointer to a member of Level2BridgeElement.
  Dox44::SElement::InjectElement(
      t, "Car", static_cast<engine::Ref<B::BalanceBridgeCar> B::Level2BridgeElement::*>(&B::Level2BridgeElement::Car));
}
// Only the kind is registered; the element, the camera and the press flag are filled at run time
// by Start and Update.
ENGINE_REGISTER_TYPE(B::Level2AnimalOperation, "Level2AnimalOperation") {
  t.Base<engine::Behaviour>();
  t.Field("animalType", &B::Level2AnimalOperation::animalType);
}
ENGINE_REGISTER_TYPE(B::Level2IronChain, "Level2IronChain") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(B::Level2BridgeIronChain, "Level2BridgeIronChain") {
  t.Base<engine::Behaviour>();
  t.Field("IsLock", &B::Level2BridgeIronChain::IsLock);
  t.Field("IronChainView", &B::Level2BridgeIronChain::IronChainView);
  t.Field("IronChain", &B::Level2BridgeIronChain::IronChain);
}
// Registered directly on engine::Behaviour; the ElementBehavior layer between them in C++ is not
// named here.
ENGINE_REGISTER_TYPE(B::Level2BridgeIronChainView, "Level2BridgeIronChainView") {
  t.Base<engine::Behaviour>();
  t.Field("LeftIronChain", &B::Level2BridgeIronChainView::LeftIronChain);
  t.Field("RightIronChain", &B::Level2BridgeIronChainView::RightIronChain);
}
ENGINE_REGISTER_TYPE(B::Level2BridgeView, "Level2BridgeView") {
  t.Base<engine::Behaviour>();
  t.Field("SkeletonControls", &B::Level2BridgeView::SkeletonControls);
}
ENGINE_REGISTER_TYPE(B::Level2BridgeTriggerAndColliderView, "Level2BridgeTriggerAndColliderView") {
  t.Base<engine::Behaviour>();
  t.Field("mStartPointCollider", &B::Level2BridgeTriggerAndColliderView::mStartPointCollider);
  t.Field("mEndPointTrigger", &B::Level2BridgeTriggerAndColliderView::mEndPointTrigger);
}
// View is not a registered field, since Awake looks it up.
ENGINE_REGISTER_TYPE(B::Level2BridgeStartPointCollider, "Level2BridgeStartPointCollider") {
  t.Base<B::LevelWallCollider>();
}
ENGINE_REGISTER_TYPE(B::Level2BridgeEndPointTrigger, "Level2BridgeEndPointTrigger") {
  t.Base<B::BalanceBridgeCarTrigger>();
}
// The clicked balloon is left out because it is set only for the length of one removal.
ENGINE_REGISTER_TYPE(B::Level2BridgeAnimalOperationController, "Level2BridgeAnimalOperationController") {
  t.Base<engine::Behaviour>();
  t.Field("mGlobalEffects", &B::Level2BridgeAnimalOperationController::mGlobalEffects);
}
ENGINE_REGISTER_TYPE(B::Level2BridgeAnimalCellWeightView, "Level2BridgeAnimalCellWeightView") {
  t.Base<engine::Behaviour>();
}
