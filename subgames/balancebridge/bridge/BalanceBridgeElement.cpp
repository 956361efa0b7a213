/*
 * Sets up a bridge and links its chains, beam and wall to its states. OnInit collects the parts,
 * hangs the starting animals, locks or opens the left chain and weighs, which ends in a win at
 * once or in a beam set to the heavier side. A car stopped at the start wall brings the bridge
 * into play, and the end area switches the beam's stars as the car enters and leaves. Weights are
 * not kept by the chains but read from their children, so code that hangs or removes animals must
 * restack and weigh afterwards.
 */
#include "subgames/balancebridge/bridge/BalanceBridgeElement.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/elements/InjectElement.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/balancebridge/bridge/BalanceBridgeAnimalPlacing.h"
#include "subgames/balancebridge/bridge/BalanceBridgeGenAnimal.h"
#include "subgames/balancebridge/bridge/BridgeParts.h"
#include "subgames/balancebridge/pages/BalanceBridgePages.h"
#include "subgames/balancebridge/scene/BalanceBridgeScene.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

using BridgeState = BalanceBridgeElementState;

// Chains.

int Level1IronChain::GetWeight() const { return WeightOf(GetWeightList()); }

// Built anew on each call from the chain's present children; without a scene object the list is
// empty and GetWeight sums nothing.
AnimalList Level1IronChain::GetWeightList() const {
  return sceneObject() ? KindsOfChildren<Level1Animal>(object(), kAnimalWeightNull) : AnimalList{};
}

void Level1IronChain::UpdatePosition() {
  if (sceneObject()) StackChildren(transform(), kChainTopGap);
}

// A chain without a view counts as not playing and so does not respond.
bool BalanceBridgeIronChain::CanResponseDrag() const { return IronChainView && IronChainView->IsPlaying() && !IsLock; }

void BalanceBridgeElementIronChainView::UpdatePosition() {
  if (LeftIronChain) LeftIronChain->UpdatePosition();
  if (RightIronChain) RightIronChain->UpdatePosition();
}

bool BalanceBridgeElementIronChainView::IsPlaying() const { return _context && _context->IsPlaying(); }

// Hangs starting animals. A missing chain or missing templates are reported only when there was
// something to hang, since an empty side is normal.
void BalanceBridgeElementIronChainView::Hang(BalanceBridgeIronChain* chain, const AnimalList& list) {
  if (!chain || !chain->IronChain) {
    if (!list.empty()) engine::Log::Error("[balancebridge] a chain of " + objectName() + " is missing");
    return;
  }
  if (!_context || !_context->LevelTemplates) {
    if (!list.empty()) engine::Log::Error("[balancebridge] " + objectName() + " has no LevelTemplates");
    return;
  }
  for (auto kind : list) {
    auto* made = _context->LevelTemplates->GenAnimal(kind);
    // A kind that cannot be made is skipped, so the chain may end up with fewer animals than the
    // list.
    if (!made) continue;
    if (auto* animal = made->GetComponent<Level1Animal>()) {
      animal->mElement = _context;
      // Keeps the child from moving it: AnimalClickedDown refuses locked animals. The element
      // above is needed by the animal's pointer and trigger code.
      animal->IsLock = true;
    }
    made->SetParent(&chain->IronChain->object(), false);
    made->SetActive(true);
  }
  // Once, after the loop, when all the children are in place.
  chain->UpdatePosition();
}

// Beam.

engine::Task<> BalanceBridgeElementView::SetBridgeBalance(float t) { return LevelBeam(transform(), t); }

void BalanceBridgeElementView::SetSkeletonStarActive(bool on) { SetStars(SkeletonControls, on); }

// Wall and end area.

void BalanceBridgeElementTriggerWallView::CarTriggerStartCollider(BalanceBridgeCar& car) {
  // Kept until HideTriggerStartCollider clears it, when the road opens.
  mCar = &car;
  if (_context) _context->SetBalanceBridgeElementPlaying();
}
void BalanceBridgeElementTriggerWallView::CarTriggerEndColliderEnter(BalanceBridgeCar&) {
  if (_context && _context->BeamView()) _context->BeamView()->SetSkeletonStarActive(true);
}
void BalanceBridgeElementTriggerWallView::CarTriggerEndColliderExit(BalanceBridgeCar&) {
  if (_context && _context->BeamView()) _context->BeamView()->SetSkeletonStarActive(false);
}
void BalanceBridgeElementTriggerWallView::HideTriggerStartCollider() {
  mCar = nullptr;
  if (mStartTriggerCollider) mStartTriggerCollider->SetActive(false);
}

// Found among the parents; when there is none, the handler below ignores the car. The end collider
// does the same.
void BalanceBridgeWallTriggerStartCollider::Awake() {
  View = GetComponentInParent<BalanceBridgeElementTriggerWallView>(true);
}
void BalanceBridgeWallTriggerStartCollider::HandleCarBlocked(BalanceBridgeCar& car) {
  if (View) View->CarTriggerStartCollider(car);
}

void BalanceBridgeWallTriggerEndCollider::Awake() {
  View = GetComponentInParent<BalanceBridgeElementTriggerWallView>(true);
}
void BalanceBridgeWallTriggerEndCollider::HandlePlayerEnter(BalanceBridgeCar& car) {
  if (View) View->CarTriggerEndColliderEnter(car);
}
void BalanceBridgeWallTriggerEndCollider::HandlePlayerExit(BalanceBridgeCar& car) {
  if (View) View->CarTriggerEndColliderExit(car);
}

// The element.

namespace {
// Views may sit on objects below the element, while controllers, added by the next helper, must be
// on the element's own object.
template <class V>
void AddOwnView(BalanceBridgeElement& element) {
  element.Views().Add(element.GetComponentInChildren<V>(true));
}
template <class V>
void AddOwnController(BalanceBridgeElement& element) {
  element.Controllers().Add(element.GetComponent<V>());
}
}  // namespace

// The order matters: GenAnimal looks up the generator and the chain view, so the parts are added
// first, and the last call needs the states registered and the animals hung, because it sets a
// state and weighs.
void BalanceBridgeElement::OnInit(std::any) {
  PartModel = Models().Add(std::make_unique<BalanceBridgePartModel>());
  AddOwnController<BalanceBridgeDragAnimalController>(*this);
  AddOwnController<BalanceBridgeAnimalController>(*this);
  AddOwnController<BalanceBridgeGenAnimalController>(*this);
  AddOwnView<BalanceBridgeElementTriggerWallView>(*this);
  AddOwnView<BalanceBridgeElementIronChainView>(*this);
  AddOwnView<BalanceBridgeElementView>(*this);
  AddOwnView<AnimalWeightView>(*this);
  AddState<BalanceBridgeElementStandyState>(BridgeState::Standby);
  AddState<BalanceBridgeElementPlayingState>(BridgeState::Playing);
  AddState<BalanceBridgeElementWinState>(BridgeState::Win);
  AddStateTransition<BalanceBridgeElementStandyState, BalanceBridgeElementPlayingState>();
  AddStateTransition<BalanceBridgeElementPlayingState, BalanceBridgeElementWinState>();
  // For a bridge that is balanced from the start and never goes through play. No transition leads
  // back to Standby.
  AddStateTransition<BalanceBridgeElementStandyState, BalanceBridgeElementWinState>();
  GenAnimal();
  InitBalanceBridgeLock();
  InitBalanceBridgeElement();
}

// Chooses the starting animals. StartEquality comes before the ID; otherwise the ID needs the
// prefix, and its last character decides: 2 fills only the left chain, 7 fills both. Without a
// generator or chain view nothing is hung.
void BalanceBridgeElement::GenAnimal() {
  auto* generator = Controllers().Contains<BalanceBridgeGenAnimalController>()
                        ? Controllers().Get<BalanceBridgeGenAnimalController>()
                        : nullptr;
  auto* chains = ChainView();
  if (!generator || !chains) return;
  AnimalList left, right;
  if (StartEquality) {
    generator->InternalBalanceData(kBalancedMaxCount, kBalancedMaxCount, left, right);
  } else if (ID.empty() || !ID.starts_with(kBridgeIdPrefix)) {
    // Not a generated bridge: both chains start empty.
  } else if (const char last = ID.back(); last >= '1' && last <= '3') {
    left = generator->GenLeftAnimal();
  } else {
    // Also taken for a last character of 0 or one that is no digit.
    generator->GenLeftAndRightAnimal(left, right);
  }
  engine::Log::Info("[balancebridge] " + ID + " starts with left " + ToString(left) + " right " + ToString(right));
  chains->GenAnimalLeft(left);
  chains->GenAnimalRight(right);
}

// Only the last digit counts: 3 locks the left chain, 4 opens it, and 12 locks it because of the
// 2. Bridges ending in 1 to 3, which get generated animals only on the left, so leave the child
// just the right chain.
void BalanceBridgeElement::InitBalanceBridgeLock() {
  auto* chains = ChainView();
  if (!chains || !chains->LeftIronChain) return;
  // An empty ID or a last character that is not a digit counts as -1.
  const int last = !ID.empty() && ID.back() >= '0' && ID.back() <= '9' ? ID.back() - '0' : -1;
  // Replaces the IsLock set in the scene for the left chain; the right one keeps its own.
  chains->LeftIronChain->IsLock = last < 4;
}

void BalanceBridgeElement::InitBalanceBridgeElement() {
  SetState(BridgeState::Standby);
  // Must come before the comparisons below, which read the weights from the model.
  UpdateModelWeight();
  if (CheckWin()) {
    // Marked before the state changes, so it is already set when the win state calls OnWin.
    PartModel->StartEquality = true;
    SetWinState();
    return;
  }
  auto* beam = BeamView();
  if (!beam) return;
  // With 5 on the left and 3 on the right the beam goes left. The last branch takes equal weights
  // that CheckWin did not accept.
  if (PartModel->LeftWeight > PartModel->RightWeight) {
    beam->SetBridgeBalance2Left(0);
  } else if (PartModel->LeftWeight < PartModel->RightWeight) {
    beam->SetBridgeBalance2Right(0);
  } else {
    beam->SetBridgeBalance(0);
  }
}

void BalanceBridgeElementWinState::begin() { _context->OnWin(); }

// Without its start collider the wall no longer stops the car.
void BalanceBridgeElement::OpenRoad() {
  if (auto* wall = WallView()) wall->HideTriggerStartCollider();
}

}  // namespace orvo::balancebridge

namespace B = orvo::balancebridge;

ENGINE_REGISTER_TYPE(B::BalanceBridgeElement, "BalanceBridgeElement") {
  t.Base<Dox44::SElement::SceneElement>();
  t.Field("PrintStateLog", &B::BalanceBridgeElement::PrintStateLog);
  t.Field("GlobalEffects", &B::BalanceBridgeElement::GlobalEffects);
  t.Field("LevelTemplates", &B::BalanceBridgeElement::LevelTemplates);
  t.Field("StartEquality", &B::BalanceBridgeElement::StartEquality);
  // The cast gives InjectElement a pointer to a member of BalanceBridgeElement itself; for an
  // inherited member the plain expression would have the base class's type.
  Dox44::SElement::InjectElement(
      t, "Car", static_cast<engine::Ref<B::BalanceBridgeCar> B::BalanceBridgeElement::*>(&B::BalanceBridgeElement::Car));
}
ENGINE_REGISTER_TYPE(B::Level1IronChain, "Level1IronChain") { t.Base<engine::Behaviour>(); }
// Both references matter at run time: without IronChain no starting animal can be hung, and
// without IronChainView CanResponseDrag is false.
ENGINE_REGISTER_TYPE(B::BalanceBridgeIronChain, "BalanceBridgeIronChain") {
  t.Base<engine::Behaviour>();
  t.Field("IsLock", &B::BalanceBridgeIronChain::IsLock);
  t.Field("IronChainView", &B::BalanceBridgeIronChain::IronChainView);
  t.Field("IronChain", &B::BalanceBridgeIronChain::IronChain);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeElementIronChainView, "BalanceBridgeElementIronChainView") {
  t.Base<engine::Behaviour>();
  t.Field("LeftIronChain", &B::BalanceBridgeElementIronChainView::LeftIronChain);
  t.Field("RightIronChain", &B::BalanceBridgeElementIronChainView::RightIronChain);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeElementView, "BalanceBridgeElementView") {
  t.Base<engine::Behaviour>();
  t.Field("SkeletonControls", &B::BalanceBridgeElementView::SkeletonControls);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeElementTriggerWallView, "BalanceBridgeElementTriggerWallView") {
  t.Base<engine::Behaviour>();
  t.Field("mStartTriggerCollider", &B::BalanceBridgeElementTriggerWallView::mStartTriggerCollider);
  t.Field("mEndTriggerCollider", &B::BalanceBridgeElementTriggerWallView::mEndTriggerCollider);
}
// The bases differ on purpose: the start is a wall that reports a blocked car, the end a trigger
// that reports a car entering and leaving.
ENGINE_REGISTER_TYPE(B::BalanceBridgeWallTriggerStartCollider, "BalanceBridgeWallTriggerStartCollider") {
  t.Base<B::LevelWallCollider>();
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeWallTriggerEndCollider, "BalanceBridgeWallTriggerEndCollider") {
  t.Base<B::BalanceBridgeCarTrigger>();
}
ENGINE_REGISTER_TYPE(B::AnimalWeightView, "AnimalWeightView") { t.Base<engine::Behaviour>(); }
