#pragma once
// The moving parts of a dragon boat: the supply the child drags new animals from, the animals on the
// boat that the child may move to the other side or throw away, the bridge that brings the starting
// animals, the two sides that stack their animals heaviest first, and the boat with its tilt pictures,
// animators, stars and way points.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "foundation/elements/ElementParts.h"
#include "subgames/balancebridge/bridge/BalanceBridgeAnimalPlacing.h"
#include "subgames/balancebridge/bridge/BalanceBridgeVocabulary.h"
#include "subgames/kit/animation/SkeletonControl.h"

namespace orvo::balancebridge {

class Level3MapElement;
class Level3BoatCollider;

// An animal of the level; a starting animal is locked.
class Level3Animal : public engine::Behaviour,
                     public engine::physics::ITriggerEnter2D,
                     public engine::physics::ITriggerExit2D {
 public:
  BalanceBridgeLevel1AnimalType animalType = BalanceBridgeLevel1AnimalType::鸡;
  engine::Ref<Level3MapElement> mElement;
  engine::Ref<Level3BoatCollider> mAffiliationCollider;  // the side it stands on
  engine::Ref<engine::Camera> mainCamera;
  bool isMouseDown = false;
  bool IsLock = false;

  void SetPos(engine::Vec3 pos) { transform().SetPosition(pos); }
  void Start() override;
  void OnEnable() override { isMouseDown = false; }
  void Update() override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 private:
  void ReportSide(engine::physics::Collider2D* other, bool entered);
};

// An icon of the supply.
class Level3DragAnimal : public engine::Behaviour {
 public:
  BalanceBridgeLevel1AnimalType animalType = BalanceBridgeLevel1AnimalType::鸡;
  engine::Ref<Level3MapElement> mElement;
  engine::Ref<engine::Camera> mainCamera;
  bool isMouseDown = false;

  void Start() override;
  void OnEnable() override { isMouseDown = false; }
  void Update() override;
};

// Holds the supply's icons; shown only while a boat is played.
class Level3AnimalDragView : public Dox44::SElement::ElementBehavior<Level3MapElement> {
 public:
  void SetShown(bool shown);
};

using TouchedSides = TouchedAreas<Level3BoatCollider>;

// What both hands share: the drag flag, the touched sides, the animal in the hand.
class Level3HandController : public Dox44::SElement::ElementBehavior<Level3MapElement> {
 public:
  bool mDragging = false;
  TouchedSides mTriggerObjects;
  engine::Ref<Level3Animal> mAnimal;

  bool LoongBoatColliderIsSelf(const Level3BoatCollider& side) const;
  engine::Vec3 GetMouseWorldPosition() const;
  void OnDisable() override { DropHeld(); }

 protected:
  void Follow();
  // An animal still in the hand goes at once, so it no longer counts.
  void DropHeld();
  // On a side: last child, both sides restacked, smoke, the boat weighed again, success sound.
  void PutOnSide(Level3Animal& animal, Level3BoatCollider& side);
  // After an animal went: restacked and weighed; no failure sound when that ended the boat.
  void AfterRemoval();
};

class Level3AnimalDragController : public Level3HandController {
 public:
  engine::Ref<Level3DragAnimal> mDragAnimal;

  void AnimalClickedDown(Level3DragAnimal& icon);
  void AnimalClickedUp(Level3DragAnimal& icon);
  void TriggerEnterBoatCollider(Level3Animal& animal, Level3BoatCollider& side);
  void TriggerExitBoatCollider(Level3Animal& animal, Level3BoatCollider& side);
  void HandleUpdate() override;
  void OnEnable() override;
};

class Level3AnimalController : public Level3HandController {
 public:
  void AnimalClickedDown(Level3Animal& animal);
  void AnimalClickedUp(Level3Animal& animal);
  void TriggerEnterBoatCollider(Level3Animal& animal, Level3BoatCollider& side);
  void TriggerExitBoatCollider(Level3Animal& animal, Level3BoatCollider& side);
  void HandleUpdate() override;
  void OnEnable() override;
};

// One side of the boat: its animals stand under `AnimalParent`, bottom first.
class Level3BoatCollider : public engine::Behaviour {
 public:
  bool IsLock = false;
  engine::Ref<engine::Transform> AnimalParent;

  engine::Vec3 GetNextAnimalPosition(float nextChildHeight) const;
  float CalculateTotalChildrenHeight() const;
  // Heaviest at the bottom, each on the one below, 0.05 apart.
  void UpdatePosition();
  void SortAnimalsByWeight();
  int GetWeight() const;
  AnimalList GetWeightList() const;
  // Gone at the end of the frame.
  void DestroyAllAnimals();
};

// Brings a starting animal over the bridge onto one side.
class Level3BridgeView : public Dox44::SElement::ElementBehavior<Level3MapElement> {
 public:
  engine::Ref<engine::Transform> StartPoint, EndPoint;

  // Started without waiting; it ends with the bridge.
  void AnimalRunToBoat(BalanceBridgeLevel1AnimalType kind, BalanceBridgeWeightType side);

 private:
  engine::Routine Run(BalanceBridgeLevel1AnimalType kind, BalanceBridgeWeightType side);
};

// The boat's picture for its tilt, and its oars.
class MoveBoatStateChange : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::SpriteRenderer> BoatSpriteRenderer;
  engine::Ref<engine::SceneObject> BoatOarObj;
  std::shared_ptr<engine::ui::Sprite> MiddleBoatSprite, LeftBoatSprite, RightBoatSprite;

  void SetMiddleState() { Show(MiddleBoatSprite, true); }
  void SetLeftState() { Show(LeftBoatSprite, false); }
  void SetRightState() { Show(RightBoatSprite, false); }

 private:
  void Show(const std::shared_ptr<engine::ui::Sprite>& sprite, bool oars);
};

class Level3LoongBoatView : public Dox44::SElement::ElementBehavior<Level3MapElement> {
 public:
  engine::Ref<Level3BoatCollider> LeftCollider, RightCollider;
  std::vector<engine::Ref<kit::WorldSkeletonControl>> SkeletonControls;
  engine::Ref<engine::anim::Animator> NomalBoatAnimator, SinkBoatAnimator;
  engine::Ref<::orvo::balancebridge::MoveBoatStateChange> MoveBoatStateChange;

  void UpdateWeight();
  void UpdatePosition();
  void SetLeftLock(bool isLock);
  void DestroyAllAnimals();
  void SetNomalBoatActive();
  void SetSinkBoatActive();
  void SetSkeletonStarActive(bool active);
  // "IsMove" on while the boat goes to the point over whole seconds; the wait ends early with the token.
  engine::Task<> SetPointTween(engine::Transform* point, int duration, engine::CancellationToken cancelToken);
  engine::Task<> SetBoat2Middle(float aniTimer);
  void SetBoat2Left(float aniTimer);
  void SetBoat2Right(float aniTimer);
  // A trigger of the sinking boat's animator; a missing animator is logged.
  void SinkTrigger(std::string_view name);
  int GetLeftWeight() const;
  int GetRightWeight() const;
  AnimalList GetLeftWeightList() const;
  AnimalList GetRightWeightList() const;

 private:
  engine::Task<> Wait(float seconds, engine::CancellationToken token);
  void SetMoving(bool moving);
};

class Level3LoongMovePointView : public Dox44::SElement::ElementBehavior<Level3MapElement> {
 public:
  engine::Ref<engine::Transform> StartPoint, PlayingPoint, EndPoint;
};

}  // namespace orvo::balancebridge
