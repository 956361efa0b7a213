/*
 * Lets the child load a two-sided boat with animals and keeps stacks, weights and pictures in
 * step. Animals and supply icons poll the mouse and pass a press or release to a hand controller,
 * while trigger events tell the hands which sides the held animal touches. A release puts the
 * animal on a touched side or removes it; both ways restack the sides, then weigh the boat through
 * the map element, which picks the tilt or ends play. Weight is read from the children under
 * AnimalParent, so parenting is what loads an animal. Starting animals come by a routine that
 * walks them over the bridge.
 */
#include "subgames/balancebridge/boat/Level3Boat.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/balancebridge/audio/BalanceBridgeAudio.h"
#include "subgames/balancebridge/boat/Level3Map.h"
#include "subgames/balancebridge/bridge/BridgeParts.h"
#include "subgames/balancebridge/level/BalanceBridgeLevelHelpers.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

namespace P = engine::physics;
using Dox44::SElement::SceneElementManager;
using Side = BalanceBridgeWeightType;

namespace {

// A null element gives a null controller, so callers need a single test for both cases.
template <class C>
C* ControllerOf(const Level3MapElement* element) {
  return element ? element->Part<C>() : nullptr;
}

bool Playing(const Level3MapElement* element) { return element && element->IsPlaying(); }

}  // namespace

// Animals on the boat.

void Level3Animal::Start() {
  // Animals handed out by the supply or the bridge already have mElement set; the lookup through
  // the manager is for those that do not.
  mainCamera = engine::Camera::main();
  if (!mElement) mElement = SceneElementManager::Instance().Resolve<Level3MapElement>();
}

// Polls the mouse each frame. The press is remembered in isMouseDown, so a release is reported
// only by the animal that was pressed, wherever the pointer has gone since.
void Level3Animal::Update() {
  auto* controller = ControllerOf<Level3AnimalController>(mElement.get());
  if (!controller) return;
  if (engine::Input::GetMouseButtonDown(0)) {
    // Only animals on a side can be picked up.
    if (!mAffiliationCollider) return;
    // The press is tested against EnemyLayerMask, whereas a supply icon is tested against the
    // default raycast layers.
    if (PressedOwnCollider(*this, mainCamera.get(), EnemyLayerMask())) {
      controller->AnimalClickedDown(*this);
      isMouseDown = true;
    }
  }
  if (engine::Input::GetMouseButtonUp(0) && isMouseDown && mAffiliationCollider) {
    // May remove this very animal at once; the engine keeps it readable until this update returns.
    controller->AnimalClickedUp(*this);
    isMouseDown = false;
  }
}

void Level3Animal::OnTriggerEnter2D(P::Collider2D* other) { ReportSide(other, true); }
void Level3Animal::OnTriggerExit2D(P::Collider2D* other) { ReportSide(other, false); }

// To both hands, the drag first; either may end this animal or the side.
void Level3Animal::ReportSide(P::Collider2D* other, bool entered) {
  // Colliders that carry no Level3BoatCollider, such as other animals, end here and never reach
  // the hands.
  auto* side = other && other->sceneObject() ? other->GetComponent<Level3BoatCollider>() : nullptr;
  if (!side) return;
  // These references notice when the first hand's work destroys either object; the plain side
  // pointer may be used again only after both have been tested.
  engine::Ref<Level3Animal> self(this);
  engine::Ref<Level3BoatCollider> held(side);
  if (auto* drag = ControllerOf<Level3AnimalDragController>(mElement.get())) {
    if (entered) {
      drag->TriggerEnterBoatCollider(*this, *side);
    } else {
      drag->TriggerExitBoatCollider(*this, *side);
    }
  }
  if (!self || !held) return;
  // Both hands hear of each contact, and each ignores an animal that it is not holding itself.
  if (auto* hand = ControllerOf<Level3AnimalController>(mElement.get())) {
    if (entered) {
      hand->TriggerEnterBoatCollider(*this, *side);
    } else {
      hand->TriggerExitBoatCollider(*this, *side);
    }
  }
}

// The supply.

void Level3DragAnimal::Start() {
  mElement = GetComponentInParent<Level3MapElement>(true);
  mainCamera = engine::Camera::main();
  if (!mElement) engine::Log::Error("[balancebridge] supply icon " + objectName() + " is not on a boat map");
}

// Same press and release scheme as an animal on the boat, but an icon belongs to no side, so none
// is required before it reacts.
void Level3DragAnimal::Update() {
  auto* controller = ControllerOf<Level3AnimalDragController>(mElement.get());
  if (!controller) return;
  if (engine::Input::GetMouseButtonDown(0) &&
      PressedOwnCollider(*this, mainCamera.get(), P::Physics2D::kDefaultRaycastLayers)) {
    controller->AnimalClickedDown(*this);
    isMouseDown = true;
  }
  if (engine::Input::GetMouseButtonUp(0) && isMouseDown) {
    controller->AnimalClickedUp(*this);
    isMouseDown = false;
  }
}

// Switches the object only when its state really differs, so repeated calls with the same value do
// nothing.
void Level3AnimalDragView::SetShown(bool shown) {
  if (sceneObject() && object().activeSelf() != shown) object().SetActive(shown);
}

// Both hands.

bool Level3HandController::LoongBoatColliderIsSelf(const Level3BoatCollider& side) const {
  // Compares addresses with the two sides of this element's own boat, so a side of any other boat
  // is refused, and so is every side when the boat is missing.
  auto* boat = _context ? _context->Part<Level3LoongBoatView>() : nullptr;
  return boat && (boat->LeftCollider == &side || boat->RightCollider == &side);
}

engine::Vec3 Level3HandController::GetMouseWorldPosition() const { return PointerOnPlane(engine::Camera::main()); }

// Moves the held animal to the pointer before switching it on, so that a hidden one first appears
// there and not at its old place. An empty hand does nothing.
void Level3HandController::Follow() {
  if (!mAnimal) return;
  mAnimal->SetPos(GetMouseWorldPosition());
  if (!mAnimal->object().activeSelf()) mAnimal->object().SetActive(true);
}

// Called when a hand is enabled or disabled and when a boat animal is released over no side. The
// hand ends up empty even if the animal's object had already gone.
void Level3HandController::DropHeld() {
  if (mAnimal && mAnimal->sceneObject()) engine::Object::DestroyImmediate(&mAnimal->object());
  mAnimal = nullptr;
}

// Shared end of both drags. The new parent comes first, because restacking and weighing look at
// the children of each side; the whole boat is restacked since the animal may have left the other
// side.
void Level3HandController::PutOnSide(Level3Animal& animal, Level3BoatCollider& side) {
  if (side.AnimalParent) animal.object().SetParent(&side.AnimalParent->object(), false);
  // As last child it comes after animals of equal weight in the stable sort, so it lands on top of
  // them.
  animal.transform().SetAsLastSibling();
  animal.mAffiliationCollider = &side;
  auto* boat = _context->Part<Level3LoongBoatView>();
  if (boat) boat->UpdatePosition();
  // After the restacking, so the smoke appears where the animal finally stands.
  if (_context->GlobalEffects) _context->GlobalEffects->PlaySmoke(animal.transform().position());
  // Out of the hand before the weighing: a balanced boat ends play, which empties the hands.
  mAnimal = nullptr;
  _context->UpdateLoongBoatView(kBoatTurnTime);
  PlayEffectSound(BalanceBridgeAudioClip::SucceedSound);
}

// Expects the animal to be off the sides already; otherwise it would still take up room in the
// stack and count in the weighing.
void Level3HandController::AfterRemoval() {
  if (auto* boat = _context->Part<Level3LoongBoatView>()) boat->UpdatePosition();
  _context->UpdateLoongBoatView(kBoatTurnTime);
  // Asked after the weighing, because taking an animal away can itself balance the boat. With 5 on
  // the left and 5 + 2 on the right, throwing out the 2 may win, and then no failure sound is due.
  if (!_context->IsWin()) PlayEffectSound(BalanceBridgeAudioClip::FailedSound);
}

// New animals from the supply.

void Level3AnimalDragController::AnimalClickedDown(Level3DragAnimal& icon) {
  // The flag alone moves nothing: following and touching also need mDragAnimal, which is set only
  // while the boat is being played.
  mDragging = true;
  if (!Playing(_context)) return;
  // Remembers the icon that began the drag, since only that icon's release may end it. A failed
  // creation below clears it again, so no drag is left without an animal.
  mDragAnimal = &icon;
  auto* made = _context->TemplateGenControl ? _context->TemplateGenControl->GenAnimal(icon.animalType) : nullptr;
  auto* animal = made ? made->GetComponent<Level3Animal>() : nullptr;
  if (!animal) {
    engine::Log::Error("[balancebridge] no animal to hand out for " + icon.objectName());
    if (made) engine::Object::Destroy(made);
    mDragAnimal = nullptr;
    return;
  }
  // Set here so that the animal reports its contacts to this boat's hands and not to whatever
  // element a lookup would find.
  animal->mElement = _context;
  mAnimal = animal;
  // Forgets sides touched during an earlier drag; otherwise the new animal could land on one it
  // never reached.
  mTriggerObjects.Clear();
  PlayEffectSound(BalanceBridgeAudioClip::OperationSound);
}

// Ends the drag in one of two ways: a touched side takes the animal, or it is destroyed and the
// removal is handled like any other.
void Level3AnimalDragController::AnimalClickedUp(Level3DragAnimal& icon) {
  mDragging = false;
  if (!Playing(_context) || !mDragAnimal || !mAnimal || mDragAnimal != &icon) return;
  mDragAnimal = nullptr;
  if (auto* side = mTriggerObjects.First()) {
    PutOnSide(*mAnimal, *side);
    return;
  }
  // It never stood on a side.
  engine::Object::Destroy(&mAnimal->object());
  mAnimal = nullptr;
  AfterRemoval();
}

// Counts a contact only for the animal in this hand, and only with an open side of this boat. A
// locked side is never listed, so a release over it counts as a miss.
void Level3AnimalDragController::TriggerEnterBoatCollider(Level3Animal& animal, Level3BoatCollider& side) {
  if (mDragging && mDragAnimal && mAnimal == &animal && LoongBoatColliderIsSelf(side) && !side.IsLock)
    mTriggerObjects.Add(&side);
}
void Level3AnimalDragController::TriggerExitBoatCollider(Level3Animal& animal, Level3BoatCollider& side) {
  if (mDragging && mDragAnimal && mAnimal == &animal && LoongBoatColliderIsSelf(side)) mTriggerObjects.Remove(&side);
}

// Needs the icon as well as the flag, so a press that handed out no animal moves nothing.
void Level3AnimalDragController::HandleUpdate() {
  if (mDragging && mDragAnimal) Follow();
}

// Starts each stretch of play with an empty hand, whatever was left from the one before.
void Level3AnimalDragController::OnEnable() {
  mDragAnimal = nullptr;
  mDragging = false;
  mTriggerObjects.Clear();
  DropHeld();
}

// Animals the child put on the boat.

void Level3AnimalController::AnimalClickedDown(Level3Animal& animal) {
  // Raised even when the press is refused below; without mAnimal set, the flag has nothing to
  // move.
  mDragging = true;
  // Starting animals are locked, and a locked side locks everything on it, so neither can be
  // picked up. The last test keeps an animal already in the hand from being taken again.
  if (!Playing(_context) || !animal.mAffiliationCollider || animal.IsLock || animal.mAffiliationCollider->IsLock ||
      mAnimal == &animal)
    return;
  // It stays under its side while in the hand, so it counts until it is dropped.
  mAnimal = &animal;
  mTriggerObjects.Clear();
  PlayEffectSound(BalanceBridgeAudioClip::OperationSound);
}

void Level3AnimalController::AnimalClickedUp(Level3Animal& animal) {
  mDragging = false;
  // The locks are tested again at the release, as they may have changed since the press.
  if (!Playing(_context) || !mAnimal || mAnimal != &animal || animal.IsLock || !animal.mAffiliationCollider ||
      animal.mAffiliationCollider->IsLock)
    return;
  // The touched side may be the one the animal came from; it is then simply restacked there as the
  // newest of its weight.
  if (auto* side = mTriggerObjects.First()) {
    PutOnSide(animal, *side);
    return;
  }
  // Over the water: gone before the sides restack and weigh.
  DropHeld();
  AfterRemoval();
}

void Level3AnimalController::TriggerEnterBoatCollider(Level3Animal& animal, Level3BoatCollider& side) {
  if (mDragging && mAnimal == &animal && !animal.IsLock && LoongBoatColliderIsSelf(side) && !side.IsLock)
    mTriggerObjects.Add(&side);
}
void Level3AnimalController::TriggerExitBoatCollider(Level3Animal& animal, Level3BoatCollider& side) {
  if (mDragging && mAnimal == &animal && !animal.IsLock && LoongBoatColliderIsSelf(side) && !side.IsLock)
    mTriggerObjects.Remove(&side);
}

// No test for an animal is needed, because Follow returns at once when the hand is empty.
void Level3AnimalController::HandleUpdate() {
  if (mDragging) Follow();
}

void Level3AnimalController::OnEnable() {
  mDragging = false;
  mTriggerObjects.Clear();
  DropHeld();
}

// A side.

namespace {
// Gives the caller its own list, so children can be reordered or destroyed while it is being
// walked. A side without AnimalParent counts as empty.
std::vector<engine::SceneObject*> SideChildren(const Level3BoatCollider& side) {
  if (!side.AnimalParent) return {};
  return side.AnimalParent->object().children();
}
float HeightOf(engine::SceneObject& child) { return BalanceBridgeCommonFunc::GetSpriteRendererHeight(child.transform()); }
// A child without the animal part weighs nothing and sorts to the top.
int WeightOfChild(engine::SceneObject& child) {
  auto* animal = child.GetComponent<Level3Animal>();
  return animal ? WeightOf(animal->animalType) : 0;
}
}  // namespace

// Each child adds its height and one gap, the topmost included. Two animals of height 1 with a gap
// of 0.05 give 2.1, which is where the next one's lower edge belongs.
float Level3BoatCollider::CalculateTotalChildrenHeight() const {
  float total = 0;
  for (auto* child : SideChildren(*this)) total += HeightOf(*child) + kBoatAnimalGap;
  return total;
}

// Gives the centre of an animal set on top of the stack, so half its height is added: above a
// total of 2.1, one of height 1 is centred at 2.6. Weight order is ignored until the next
// UpdatePosition.
engine::Vec3 Level3BoatCollider::GetNextAnimalPosition(float nextChildHeight) const {
  return {0, CalculateTotalChildrenHeight() + nextChildHeight / 2, 0};
}

// Weights 3, 5, 3 become 5, 3, 3, and the two equal animals keep their order. Without a stable
// sort they could swap places at each restack.
void Level3BoatCollider::SortAnimalsByWeight() {
  auto children = SideChildren(*this);
  std::stable_sort(children.begin(), children.end(),
                   [](engine::SceneObject* a, engine::SceneObject* b) { return WeightOfChild(*a) > WeightOfChild(*b); });
  // Filled from index 0 upwards, so a child already placed is not shifted by the moves that
  // follow.
  for (size_t i = 0; i < children.size(); ++i) children[i]->transform().SetSiblingIndex(static_cast<int>(i));
}

// Sorts first and then fetches the children anew, because the list must show the new order.
// Heights 1 and 2 with a gap of 0.05 are centred at 0.5 and 2.05.
void Level3BoatCollider::UpdatePosition() {
  SortAnimalsByWeight();
  float y = 0;
  for (auto* child : SideChildren(*this)) {
    const float h = HeightOf(*child);
    child->transform().SetLocalEulerAngles({0, 0, 0});
    child->transform().SetLocalPosition({0, y + h / 2, 0});
    y += h + kBoatAnimalGap;
  }
}

// Computed afresh from the children at each call, so nothing has to be updated when an animal
// comes or goes. The weight and the list pass different null kinds and should not be merged
// carelessly.
int Level3BoatCollider::GetWeight() const {
  return AnimalParent ? WeightOf(KindsOfChildren<Level3Animal>(AnimalParent->object(), kLevel3AnimalNull)) : 0;
}

AnimalList Level3BoatCollider::GetWeightList() const {
  return AnimalParent ? KindsOfChildren<Level3Animal>(AnimalParent->object(), kAnimalOperationNull) : AnimalList{};
}

// Walks a copy of the child list from the top down, starting animals included.
void Level3BoatCollider::DestroyAllAnimals() {
  auto children = SideChildren(*this);
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Object::Destroy(*it);
}

// The bridge.

void Level3BridgeView::AnimalRunToBoat(BalanceBridgeLevel1AnimalType kind, Side side) { StartRoutine(Run(kind, side)); }

// Brings one animal aboard: create, walk, jump, then register it with its side. Several of these
// may run at once, one per animal. The arguments are taken by value because the routine outlives
// the call that started it.
engine::Routine Level3BridgeView::Run(BalanceBridgeLevel1AnimalType kind, Side side) {
  auto* templates = _context ? _context->TemplateGenControl.get() : nullptr;
  auto* boat = _context ? _context->Part<Level3LoongBoatView>() : nullptr;
  if (!templates || !boat || !StartPoint || !EndPoint) {
    engine::Log::Error("[balancebridge] the bridge of " + objectName() + " lacks its animals, boat or ends");
    co_return;
  }
  auto* made = templates->GenAnimal(kind);
  // Held by reference because the animal may be destroyed during a wait; it is tested again after
  // each one.
  engine::Ref<Level3Animal> animal(made ? made->GetComponent<Level3Animal>() : nullptr);
  if (!animal) {
    if (made) engine::Object::Destroy(made);
    co_return;
  }
  // Locked from the start, so the child can neither pick it up on the bridge nor move it later on
  // the boat.
  animal->IsLock = true;
  animal->mElement = _context;
  made->SetParent(&StartPoint->object(), false);
  made->transform().SetLocalPosition({0, 0, 0});
  made->SetActive(true);
  engine::tween::Move(made->transform(), EndPoint->position(), kBridgeWalkTime);
  co_await engine::Seconds(kBridgeWalkTime);
  if (!animal) co_return;
  auto* target = (side == Side::Left ? boat->LeftCollider : boat->RightCollider).get();
  if (!target || !target->AnimalParent) {
    engine::Log::Error("[balancebridge] the boat of " + objectName() + " has no side to land on");
    co_return;
  }
  // Measured before the animal becomes a child, or its own height would count twice. On one animal
  // of height 1, another of height 1 lands at 1.55; measured afterwards it would be 2.6.
  const engine::Vec3 landing = target->GetNextAnimalPosition(HeightOf(animal->object()));
  // Parented before the jump, so the next animal's landing place already allows for this one while
  // it is in the air.
  animal->object().SetParent(&target->AnimalParent->object(), true);
  engine::tween::LocalJump(animal->transform(), landing, kBoatJumpHeight, 1, kBoatJumpTime)
      .SetEase(engine::tween::Ease::Linear);
  co_await engine::Seconds(kBoatJumpTime);
  if (!animal || !target) co_return;
  // Until now the animal had no side. UpdateWeight just refreshes the model; the tilt and the test
  // for a win wait for UpdateLoongBoatView.
  animal->mAffiliationCollider = target;
  boat->UpdateWeight();
}

// The boat's tilt pictures.

void MoveBoatStateChange::Show(const std::shared_ptr<engine::ui::Sprite>& sprite, bool oars) {
  // The oars are set before the picture is checked, so they follow the tilt even when the renderer
  // or sprite is missing.
  if (BoatOarObj) BoatOarObj->SetActive(oars);
  if (!BoatSpriteRenderer || !sprite) {
    engine::Log::Warning("[balancebridge] " + objectName() + " lacks its boat renderer or a tilt picture");
    return;
  }
  BoatSpriteRenderer->sprite = sprite;
}

// The boat.

void Level3LoongBoatView::UpdateWeight() {
  // Copies weights and animal lists from the sides into the model. The win test and the choice of
  // tilt read the model, so this has to run before them whenever animals have changed.
  auto* model = _context ? _context->Level3MapModel : nullptr;
  if (!model) return;
  model->SetLeftWeight(GetLeftWeight());
  model->SetRightWeight(GetRightWeight());
  model->SetLeftWeightList(GetLeftWeightList());
  model->SetRightWeightList(GetRightWeightList());
}

int Level3LoongBoatView::GetLeftWeight() const { return LeftCollider ? LeftCollider->GetWeight() : 0; }
int Level3LoongBoatView::GetRightWeight() const { return RightCollider ? RightCollider->GetWeight() : 0; }
AnimalList Level3LoongBoatView::GetLeftWeightList() const {
  return LeftCollider ? LeftCollider->GetWeightList() : AnimalList{};
}
AnimalList Level3LoongBoatView::GetRightWeightList() const {
  return RightCollider ? RightCollider->GetWeightList() : AnimalList{};
}

void Level3LoongBoatView::UpdatePosition() {
  if (LeftCollider) LeftCollider->UpdatePosition();
  if (RightCollider) RightCollider->UpdatePosition();
}

// Both hands test this lock: a locked side gives up none of its animals and accepts none.
void Level3LoongBoatView::SetLeftLock(bool isLock) {
  if (LeftCollider) LeftCollider->IsLock = isLock;
}

void Level3LoongBoatView::DestroyAllAnimals() {
  if (LeftCollider) LeftCollider->DestroyAllAnimals();
  if (RightCollider) RightCollider->DestroyAllAnimals();
  UpdateWeight();
}

// The normal and the sinking boat are two objects of which one is shown; each of these two methods
// switches both.
void Level3LoongBoatView::SetNomalBoatActive() {
  if (NomalBoatAnimator) NomalBoatAnimator->object().SetActive(true);
  if (SinkBoatAnimator) SinkBoatAnimator->object().SetActive(false);
}

void Level3LoongBoatView::SetSinkBoatActive() {
  if (NomalBoatAnimator) NomalBoatAnimator->object().SetActive(false);
  if (SinkBoatAnimator) SinkBoatAnimator->object().SetActive(true);
}

void Level3LoongBoatView::SetSkeletonStarActive(bool active) { SetStars(SkeletonControls, active); }

void Level3LoongBoatView::SetMoving(bool moving) {
  if (!NomalBoatAnimator) {
    engine::Log::Warning("[balancebridge] " + objectName() + " has no normal boat animator");
    return;
  }
  NomalBoatAnimator->SetBool(kBoatMoveParameter, moving);
}

engine::Task<> Level3LoongBoatView::Wait(float seconds, engine::CancellationToken token) {
  (void)token;
  co_await engine::Seconds(seconds);
}

// Moves the boat and returns when it should have arrived: the tween runs by itself, and the wait
// below has the same length. A duration of 0 or less places the boat at once.
engine::Task<> Level3LoongBoatView::SetPointTween(engine::Transform* point, int duration,
                                                  engine::CancellationToken cancelToken) {
  if (!point) {
    engine::Log::Error("[balancebridge] " + objectName() + " has no way point to go to");
    co_return;
  }
  // The boat may be destroyed during the wait, so it is tested before its animator is touched
  // again.
  engine::Ref<Level3LoongBoatView> self(this);
  SetMoving(true);
  // A move whose wait just ended may still be on its last frame; it must not pull the boat back.
  engine::tween::KillTweens(&transform());
  if (duration <= 0) {
    transform().SetPosition(point->position());
  } else {
    engine::tween::Move(transform(), point->position(), duration);
  }
  (void)cancelToken;  // picked up by the task: its wait ends with the token
  co_await engine::Seconds(duration);
  if (self) SetMoving(false);
}

// Not a coroutine itself: the picture changes during the call, and just the waiting is handed
// back. A caller that does not await the task still gets the level boat.
engine::Task<> Level3LoongBoatView::SetBoat2Middle(float aniTimer) {
  if (MoveBoatStateChange) MoveBoatStateChange->SetMiddleState();
  return Wait(aniTimer, engine::CancelOnDestroy(&object()));
}

// The duration is not used; the picture changes at once and there is nothing to wait for.
void Level3LoongBoatView::SetBoat2Left(float) {
  if (MoveBoatStateChange) MoveBoatStateChange->SetLeftState();
}

void Level3LoongBoatView::SetBoat2Right(float) {
  if (MoveBoatStateChange) MoveBoatStateChange->SetRightState();
}

void Level3LoongBoatView::SinkTrigger(std::string_view name) {
  if (!SinkBoatAnimator) {
    engine::Log::Warning("[balancebridge] " + objectName() + " has no sinking boat animator for " + std::string(name));
    return;
  }
  engine::Log::Info("[balancebridge] the sinking boat plays " + std::string(name));
  SinkBoatAnimator->SetTrigger(name);
}

}  // namespace orvo::balancebridge

namespace B = orvo::balancebridge;

// Only the kind is registered as a field; element, side, camera and lock are set while the game
// runs.
ENGINE_REGISTER_TYPE(B::Level3Animal, "Level3Animal") {
  t.Base<engine::Behaviour>();
  t.Field("animalType", &B::Level3Animal::animalType);
}
ENGINE_REGISTER_TYPE(B::Level3DragAnimal, "Level3DragAnimal") {
  t.Base<engine::Behaviour>();
  t.Field("animalType", &B::Level3DragAnimal::animalType);
}
ENGINE_REGISTER_TYPE(B::Level3AnimalDragView, "Level3AnimalDragView") { t.Base<engine::Behaviour>(); }
// Abstract because it only holds what the two hands share; the concrete hands below name it as
// their base.
ENGINE_REGISTER_TYPE(B::Level3HandController, "Level3HandController") {
  t.Base<engine::Behaviour>();
  t.Abstract();
}
ENGINE_REGISTER_TYPE(B::Level3AnimalDragController, "Level3AnimalDragController") {
  t.Base<B::Level3HandController>();
}
ENGINE_REGISTER_TYPE(B::Level3AnimalController, "Level3AnimalController") { t.Base<B::Level3HandController>(); }
ENGINE_REGISTER_TYPE(B::Level3BoatCollider, "Level3BoatCollider") {
  t.Base<engine::Behaviour>();
  t.Field("IsLock", &B::Level3BoatCollider::IsLock);
  t.Field("AnimalParent", &B::Level3BoatCollider::AnimalParent);
}
ENGINE_REGISTER_TYPE(B::Level3BridgeView, "Level3BridgeView") {
  t.Base<engine::Behaviour>();
  t.Field("StartPoint", &B::Level3BridgeView::StartPoint);
  t.Field("EndPoint", &B::Level3BridgeView::EndPoint);
}
ENGINE_REGISTER_TYPE(B::MoveBoatStateChange, "MoveBoatStateChange") {
  t.Base<engine::Behaviour>();
  t.Field("BoatSpriteRenderer", &B::MoveBoatStateChange::BoatSpriteRenderer);
  t.Field("BoatOarObj", &B::MoveBoatStateChange::BoatOarObj);
  t.Field("MiddleBoatSprite", &B::MoveBoatStateChange::MiddleBoatSprite);
  t.Field("LeftBoatSprite", &B::MoveBoatStateChange::LeftBoatSprite);
  t.Field("RightBoatSprite", &B::MoveBoatStateChange::RightBoatSprite);
}
ENGINE_REGISTER_TYPE(B::Level3LoongBoatView, "Level3LoongBoatView") {
  t.Base<engine::Behaviour>();
  t.Field("LeftCollider", &B::Level3LoongBoatView::LeftCollider);
  t.Field("RightCollider", &B::Level3LoongBoatView::RightCollider);
  t.Field("SkeletonControls", &B::Level3LoongBoatView::SkeletonControls);
  t.Field("NomalBoatAnimator", &B::Level3LoongBoatView::NomalBoatAnimator);
  t.Field("SinkBoatAnimator", &B::Level3LoongBoatView::SinkBoatAnimator);
  // The member bears the same name as its type, so the qualified name here means the field.
  t.Field("MoveBoatStateChange", &B::Level3LoongBoatView::MoveBoatStateChange);
}
// Three places for one trip: the boat is set down at StartPoint, is loaded at PlayingPoint and
// sails off to EndPoint.
ENGINE_REGISTER_TYPE(B::Level3LoongMovePointView, "Level3LoongMovePointView") {
  t.Base<engine::Behaviour>();
  t.Field("StartPoint", &B::Level3LoongMovePointView::StartPoint);
  t.Field("PlayingPoint", &B::Level3LoongMovePointView::PlayingPoint);
  t.Field("EndPoint", &B::Level3LoongMovePointView::EndPoint);
}
