/*
 * Turns pointer presses and chain contacts into animals hung on, moved between or taken off a
 * bridge's chains. Palette items and hung animals poll the pointer in Update and report a press or
 * release to one of the bridge's two controllers, while each animal passes its contacts with
 * chains to both. A controller lists a chain only while it holds that very animal, and at release
 * the first listed chain decides whether the animal hangs or goes. The chains are restacked before
 * the bridge weighs, because weights are read from the children of the chain objects.
 */
#include "subgames/balancebridge/bridge/BalanceBridgeAnimalPlacing.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "subgames/balancebridge/audio/BalanceBridgeAudio.h"
#include "subgames/balancebridge/bridge/BalanceBridgeElement.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

namespace P = engine::physics;

namespace {

// Hangs the animal at the bottom of the chain, with smoke, and lets the bridge weigh again.
void HangOnChain(BalanceBridgeElement& element, Level1Animal& animal, BalanceBridgeIronChain& chain) {
  // The weight list is built from the chain object's children, so this change of parent is what
  // moves the animal's weight to the new side.
  if (chain.IronChain) animal.object().SetParent(&chain.IronChain->object(), false);
  animal.transform().SetAsLastSibling();
  // Level1Animal::Update ignores presses while this is null, so from here on the child can pick
  // the animal up again.
  animal.mAffiliationCollider = &chain;
  // Stacking comes before the smoke, which takes the animal's final position.
  if (auto* chains = element.ChainView()) chains->UpdatePosition();
  if (element.GlobalEffects) element.GlobalEffects->PlaySmoke(animal.transform().position());
}

// After an animal went: the chains close up and the bridge weighs again; no failure sound for a removal
// that solved the bridge.
void AfterRemoval(BalanceBridgeElement& element) {
  // Also runs for a palette animal that never hung; the weights are then unchanged.
  if (auto* chains = element.ChainView()) chains->UpdatePosition();
  element.UpdateBalanceBridge();
  if (!element.IsWin()) PlayEffectSound(BalanceBridgeAudioClip::FailedSound);
}

// Compares addresses, so contacts with another bridge's chains are refused, as is everything when
// the element or its chain view is missing.
bool IsChainOf(const BalanceBridgeElement* element, const BalanceBridgeIronChain& chain) {
  auto* chains = element ? element->ChainView() : nullptr;
  return chains && (chains->LeftIronChain == &chain || chains->RightIronChain == &chain);
}

}  // namespace

uint32_t EnemyLayerMask() {
  const int layer = engine::Layers::NameToLayer(std::string(kEnemyLayer));
  if (layer < 0) {
    engine::Log::Warning("[balancebridge] the layer Enemy is unknown: hung animals cannot be picked up");
    return 0;
  }
  // The mask has one bit per layer: layer 8 gives 256. A negative index must not get here, as
  // shifting by it is undefined.
  return 1u << layer;
}

void PlayEffectSound(const Clip& clip) {
  if (auto* audio = BalanceBridgeAudio::Instance()) audio->PlayMultipleSound(clip, false, 1.0f);
}

engine::Vec3 PointerOnPlane(const engine::Camera* camera) {
  if (!camera) return {0, 0, 0};
  // With the camera at z = -10 the depth passed on is 10.
  const engine::Vec2 screen = engine::Input::mousePosition();
  // The plane z = 0 lies at minus the camera's z in front of it.
  return camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
}

bool PressedOwnCollider(const engine::Component& self, const engine::Camera* camera, uint32_t mask) {
  if (!camera || !self.sceneObject()) return false;
  const engine::Vec3 at = PointerOnPlane(camera);
  auto* hit = P::Physics2D::OverlapPoint({at.x, at.y}, mask);
  // Only one collider is looked at: when the one found belongs to another object, the press does
  // not count, even if the own collider lies under the same point.
  return hit && hit->sceneObject() == self.sceneObject();
}

// Palette items.

void Level1DragAnimal::Start() {
  mElement = GetComponentInParent<BalanceBridgeElement>(true);
  mainCamera = engine::Camera::main();
  if (!mElement) engine::Log::Error("[balancebridge] palette item " + objectName() + " is not on a bridge");
}

bool Level1DragAnimal::CheckMouseClick() const {
  return PressedOwnCollider(*this, mainCamera.get(), P::Physics2D::kDefaultRaycastLayers);
}

void Level1DragAnimal::Update() {
  // Until the element is set up and has this controller, the item ignores the pointer.
  auto* controller = mElement && mElement->IsInit && mElement->Controllers().Contains<BalanceBridgeDragAnimalController>()
                         ? mElement->GetController<BalanceBridgeDragAnimalController>()
                         : nullptr;
  if (!controller) return;
  if (engine::Input::GetMouseButtonDown(0) && CheckMouseClick()) {
    controller->AnimalClickedDown(*this);
    // Set even when the controller refused the press, so that the release is reported too and
    // clears its mDragging.
    isMouseDown = true;
  }
  // No collider test here: the finger has usually left the palette item by the time it lets go.
  if (engine::Input::GetMouseButtonUp(0) && isMouseDown) {
    controller->AnimalClickedUp(*this);
    isMouseDown = false;
  }
}

// Animals.

void Level1Animal::SetPos(float x, float y, float z) { transform().SetPosition({x, y, z}); }

void Level1Animal::Start() { mainCamera = engine::Camera::main(); }

bool Level1Animal::CheckMouseClick() const { return PressedOwnCollider(*this, mainCamera.get(), EnemyLayerMask()); }

void Level1Animal::Update() {
  auto* element = mElement.get();
  if (!element || !element->IsInit || !element->Controllers().Contains<BalanceBridgeAnimalController>()) return;
  auto* controller = element->GetController<BalanceBridgeAnimalController>();
  // A new animal from the palette has no mAffiliationCollider yet, so it does not answer here; the
  // pressed palette item reports its release instead.
  if (engine::Input::GetMouseButtonDown(0) && mAffiliationCollider && CheckMouseClick()) {
    controller->AnimalClickedDown(*this);
    isMouseDown = true;
  }
  if (engine::Input::GetMouseButtonUp(0) && isMouseDown) {
    // May remove this very animal at once; the engine keeps it readable until this update returns.
    controller->AnimalClickedUp(*this);
    isMouseDown = false;
  }
}

void Level1Animal::OnDestroy() { engine::Log::Info(std::string(kAnimalDestroyedLog)); }

// Both controllers hear of each contact; the check of mAnimal in each keeps the one that does not
// hold this animal from listing the chain.
void Level1Animal::OnTriggerEnter2D(P::Collider2D* other) {
  auto* chain = other && other->sceneObject() ? other->GetComponent<BalanceBridgeIronChain>() : nullptr;
  if (!chain || !mElement || !mElement->IsInit) return;
  // Tested before the second call, so an animal that went during the first one is not passed on.
  engine::Ref<Level1Animal> self(this);
  if (mElement->Controllers().Contains<BalanceBridgeDragAnimalController>())
    mElement->GetController<BalanceBridgeDragAnimalController>()->TriggerEnterIronChain(*this, *chain);
  if (self && mElement && mElement->Controllers().Contains<BalanceBridgeAnimalController>())
    mElement->GetController<BalanceBridgeAnimalController>()->TriggerEnterIronChain(*this, *chain);
}

void Level1Animal::OnTriggerExit2D(P::Collider2D* other) {
  auto* chain = other && other->sceneObject() ? other->GetComponent<BalanceBridgeIronChain>() : nullptr;
  if (!chain || !mElement || !mElement->IsInit) return;
  if (mElement->Controllers().Contains<BalanceBridgeDragAnimalController>())
    mElement->GetController<BalanceBridgeDragAnimalController>()->TriggerExitIronChain(*this, *chain);
  if (mElement && mElement->Controllers().Contains<BalanceBridgeAnimalController>())
    mElement->GetController<BalanceBridgeAnimalController>()->TriggerExitIronChain(*this, *chain);
}

// Both hands.

bool BalanceBridgeHandController::BalanceBridgeIronChainIsSelf(const BalanceBridgeIronChain& chain) const {
  return IsChainOf(_context, chain);
}
engine::Vec3 BalanceBridgeHandController::GetMouseWorldPosition() const {
  return PointerOnPlane(engine::Camera::main());
}
// The position is set before the object is shown, so a hidden new animal does not appear somewhere
// else first.
void BalanceBridgeHandController::Follow() {
  if (!mAnimal) return;
  mAnimal->transform().SetPosition(GetMouseWorldPosition());
  if (!mAnimal->object().activeSelf()) mAnimal->object().SetActive(true);
}
// Destroys at once, not at the end of the frame: a hung animal is still a child of its chain and
// would otherwise be stacked and weighed once more.
void BalanceBridgeHandController::DropHeld() {
  if (mAnimal && mAnimal->sceneObject()) engine::Object::DestroyImmediate(&mAnimal->object());
  mAnimal = nullptr;
}
// The drag flag and the touched chains stay as they are; OnEnable of each controller resets them.
void BalanceBridgeHandController::OnDisable() { DropHeld(); }

// New animals from the palette.

void BalanceBridgeDragAnimalController::AnimalClickedDown(Level1DragAnimal& item) {
  // Says only that a press is on. HandleUpdate also needs mDragAnimal, which is set only while the
  // bridge plays.
  mDragging = true;
  if (!_context || !_context->IsPlaying()) return;
  mDragAnimal = &item;
  auto* made = _context->LevelTemplates ? _context->LevelTemplates->GenAnimal(item.animalType) : nullptr;
  auto* animal = made ? made->GetComponent<Level1Animal>() : nullptr;
  if (!animal) {
    engine::Log::Error("[balancebridge] no animal to hand out for " + item.objectName());
    if (made) engine::Object::Destroy(made);
    // With no item remembered, the coming release does nothing.
    mDragAnimal = nullptr;
    return;
  }
  mAnimal = animal;
  // Needed for the drop: without an element the animal's trigger handlers return before they tell
  // a controller about a chain.
  animal->mElement = _context;
  mTriggerObjects.Clear();
  PlayEffectSound(BalanceBridgeAudioClip::OperationSound);
}

// The flag falls before the checks, so a release ends the following even when the rest is refused.
// The item must be the one that started the drag.
void BalanceBridgeDragAnimalController::AnimalClickedUp(Level1DragAnimal& item) {
  mDragging = false;
  if (!_context || !_context->IsPlaying() || !mDragAnimal || !mAnimal || mDragAnimal != &item) return;
  // An animal touching both chains goes to the one it entered first: left, then right without
  // leaving left, means left.
  auto* chain = mTriggerObjects.First();
  if (chain) {
    HangOnChain(*_context, *mAnimal, *chain);
    // The hand is emptied before the weighing. Were the animal still in mAnimal, an OnDisable
    // caused by the result would destroy it through DropHeld.
    mAnimal = nullptr;
    mDragAnimal = nullptr;
    _context->UpdateBalanceBridge();
    PlayEffectSound(BalanceBridgeAudioClip::SucceedSound);
    return;
  }
  // It was never on a chain.
  engine::Object::Destroy(&mAnimal->object());
  mAnimal = nullptr;
  mDragAnimal = nullptr;
  AfterRemoval(*_context);
}

void BalanceBridgeDragAnimalController::TriggerEnterIronChain(Level1Animal& animal, BalanceBridgeIronChain& chain) {
  // A locked chain is not listed, so a release over it counts as a release elsewhere and the
  // animal goes.
  if (mDragging && mDragAnimal && mAnimal == &animal && BalanceBridgeIronChainIsSelf(chain) && !chain.IsLock)
    mTriggerObjects.Add(&chain);
}
void BalanceBridgeDragAnimalController::TriggerExitIronChain(Level1Animal& animal, BalanceBridgeIronChain& chain) {
  // The lock is not asked here: a chain that was locked during the drag still leaves the list.
  if (mDragging && mDragAnimal && mAnimal == &animal && BalanceBridgeIronChainIsSelf(chain))
    mTriggerObjects.Remove(&chain);
}

void BalanceBridgeDragAnimalController::HandleUpdate() {
  if (mDragging && mDragAnimal) Follow();
}

void BalanceBridgeDragAnimalController::OnEnable() {
  mDragging = false;
  mTriggerObjects.Clear();
  mDragAnimal = nullptr;
  DropHeld();
}

// Animals the child hung.

void BalanceBridgeAnimalController::AnimalClickedDown(Level1Animal& animal) {
  // Refuses starting animals, which are locked, and whatever hangs on a locked chain. Then mAnimal
  // is not set, and Follow does nothing with an empty hand.
  mDragging = true;
  if (!_context || !_context->IsPlaying() || !animal.mAffiliationCollider || animal.IsLock ||
      animal.mAffiliationCollider->IsLock || mAnimal == &animal)
    return;
  // It stays on its chain while in the hand: the weights change at the release.
  mAnimal = &animal;
  // Only chains entered after this press count as drop areas.
  mTriggerObjects.Clear();
  PlayEffectSound(BalanceBridgeAudioClip::OperationSound);
}

// The locks are asked again because they may have changed since the press. After a refused press
// mAnimal is not this animal, so nothing is moved or removed.
void BalanceBridgeAnimalController::AnimalClickedUp(Level1Animal& animal) {
  mDragging = false;
  if (!_context || !_context->IsPlaying() || !mAnimal || mAnimal != &animal || animal.IsLock ||
      !animal.mAffiliationCollider || animal.mAffiliationCollider->IsLock)
    return;
  if (auto* chain = mTriggerObjects.First()) {
    // May be the chain it came from; it then moves to the bottom of that same stack.
    HangOnChain(*_context, animal, *chain);
    // As with palette animals, the hand must be empty before the bridge weighs.
    mAnimal = nullptr;
    _context->UpdateBalanceBridge();
    PlayEffectSound(BalanceBridgeAudioClip::SucceedSound);
    return;
  }
  // Gone before the chains close up and weigh.
  DropHeld();
  AfterRemoval(*_context);
}

void BalanceBridgeAnimalController::TriggerEnterIronChain(Level1Animal& animal, BalanceBridgeIronChain& chain) {
  if (mDragging && mAnimal == &animal && !animal.IsLock && BalanceBridgeIronChainIsSelf(chain) && !chain.IsLock)
    mTriggerObjects.Add(&chain);
}
void BalanceBridgeAnimalController::TriggerExitIronChain(Level1Animal& animal, BalanceBridgeIronChain& chain) {
  if (mDragging && mAnimal == &animal && !animal.IsLock && BalanceBridgeIronChainIsSelf(chain) && !chain.IsLock)
    mTriggerObjects.Remove(&chain);
}

void BalanceBridgeAnimalController::HandleUpdate() {
  if (mDragging) Follow();
}

// Whatever was held or touched before does not carry over into the new active time.
void BalanceBridgeAnimalController::OnEnable() {
  mDragging = false;
  mTriggerObjects.Clear();
  DropHeld();
}

}  // namespace orvo::balancebridge

namespace B = orvo::balancebridge;

// Only the kind is a registered field; the element and the camera are looked up in Start.
ENGINE_REGISTER_TYPE(B::Level1DragAnimal, "Level1DragAnimal") {
  t.Base<engine::Behaviour>();
  t.Field("animalType", &B::Level1DragAnimal::animalType);
}
ENGINE_REGISTER_TYPE(B::Level1Animal, "Level1Animal") {
  t.Base<engine::Behaviour>();
  t.Field("animalType", &B::Level1Animal::animalType);
}
// Registered so that both controllers below can name it as their base.
ENGINE_REGISTER_TYPE(B::BalanceBridgeHandController, "BalanceBridgeHandController") {
  t.Base<engine::Behaviour>();
  t.Abstract();
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeDragAnimalController, "BalanceBridgeDragAnimalController") {
  t.Base<B::BalanceBridgeHandController>();
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeAnimalController, "BalanceBridgeAnimalController") {
  t.Base<B::BalanceBridgeHandController>();
}
