#pragma once
// A chain bridge of the first level: a beam with a chain at each end, animals hanging on the chains, the
// beam tilting toward the heavier end, a wall at the start that stops the car until the two ends weigh
// the same with different animals, and stars that play when the bridge is solved and while the car
// leaves it.
#include <any>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/elements/GenericSceneElement.h"
#include "subgames/balancebridge/bridge/BalanceBridgeVocabulary.h"
#include "subgames/balancebridge/bridge/BridgeElementBase.h"
#include "subgames/balancebridge/bridge/BridgeParts.h"
#include "subgames/balancebridge/car/BalanceBridgeCar.h"
#include "subgames/balancebridge/level/BalanceBridgeLevelHelpers.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"
#include "subgames/kit/animation/SkeletonControl.h"

namespace orvo::balancebridge {

class BalanceBridgeElement;
class BalanceBridgeElementIronChainView;

// The object whose children, in sibling order, are the animals on a chain, top to bottom.
class Level1IronChain : public engine::Behaviour {
 public:
  // A child without an animal is logged and weighs nothing.
  int GetWeight() const;
  AnimalList GetWeightList() const;
  // Stacks the children from the top of the chain's sprite down, with fixed gaps.
  void UpdatePosition();
  void Awake() override { UpdatePosition(); }
};

// The drop area of a chain.
class BalanceBridgeIronChain : public engine::Behaviour {
 public:
  bool IsLock = false;
  engine::Ref<BalanceBridgeElementIronChainView> IronChainView;
  engine::Ref<Level1IronChain> IronChain;

  int GetWeight() const { return IronChain ? IronChain->GetWeight() : 0; }
  AnimalList GetWeightList() const { return IronChain ? IronChain->GetWeightList() : AnimalList{}; }
  void UpdatePosition() {
    if (IronChain) IronChain->UpdatePosition();
  }
  // The bridge plays and this chain is open.
  bool CanResponseDrag() const;
};

class BalanceBridgeElementIronChainView : public Dox44::SElement::ElementBehavior<BalanceBridgeElement> {
 public:
  engine::Ref<BalanceBridgeIronChain> LeftIronChain, RightIronChain;

  void GenAnimalLeft(const AnimalList& list) { Hang(LeftIronChain.get(), list); }
  void GenAnimalRight(const AnimalList& list) { Hang(RightIronChain.get(), list); }
  void UpdatePosition();
  int GetLeftWeight() const { return LeftIronChain ? LeftIronChain->GetWeight() : 0; }
  int GetRightWeight() const { return RightIronChain ? RightIronChain->GetWeight() : 0; }
  AnimalList GetLeftWeightList() const { return LeftIronChain ? LeftIronChain->GetWeightList() : AnimalList{}; }
  AnimalList GetRightWeightList() const { return RightIronChain ? RightIronChain->GetWeightList() : AnimalList{}; }
  void SetLeftLock(bool lock) {
    if (LeftIronChain) LeftIronChain->IsLock = lock;
  }
  bool IsPlaying() const;

 private:
  // Generated animals are locked and belong to no drop area, so the child cannot pick them up.
  void Hang(BalanceBridgeIronChain* chain, const AnimalList& list);
};

// On the beam: its turns and the stars.
class BalanceBridgeElementView : public Dox44::SElement::ElementBehavior<BalanceBridgeElement> {
 public:
  std::vector<engine::Ref<kit::WorldSkeletonControl>> SkeletonControls;

  // To +15° (left end down) or -15° over `t` seconds the short way, easing out; at once for 0. A new
  // turn does not stop one that is still running.
  void SetBridgeBalance2Left(float t) { TurnBeam(transform(), kBeamTilt, t); }
  void SetBridgeBalance2Right(float t) { TurnBeam(transform(), -kBeamTilt, t); }
  // Level over `t` seconds, then `t` seconds more of scaled time; the task ends with the beam.
  engine::Task<> SetBridgeBalance(float t);
  void SetSkeletonStarActive(bool on);
};

class BalanceBridgeElementTriggerWallView : public Dox44::SElement::ElementBehavior<BalanceBridgeElement> {
 public:
  engine::Ref<engine::SceneObject> mStartTriggerCollider, mEndTriggerCollider;
  engine::Ref<BalanceBridgeCar> mCar;

  void CarTriggerStartCollider(BalanceBridgeCar& car);
  void CarTriggerEndColliderEnter(BalanceBridgeCar& car);
  void CarTriggerEndColliderExit(BalanceBridgeCar& car);
  // The car may drive on: the wall goes, and with it the car's contact.
  void HideTriggerStartCollider();
};

// The wall's solid collider: blocks the car and starts the bridge's play at the first touch.
class BalanceBridgeWallTriggerStartCollider : public LevelWallCollider {
 public:
  engine::Ref<BalanceBridgeElementTriggerWallView> View;
  void Awake() override;

 protected:
  void HandleCarBlocked(BalanceBridgeCar& car) override;
};

// The area at the end of the bridge: stars while the car is in it.
class BalanceBridgeWallTriggerEndCollider : public BalanceBridgeCarTrigger {
 public:
  engine::Ref<BalanceBridgeElementTriggerWallView> View;
  void Awake() override;
  void HandlePlayerEnter(BalanceBridgeCar& car) override;
  void HandlePlayerExit(BalanceBridgeCar& car) override;
};

class AnimalWeightView : public Dox44::SElement::ElementBehavior<BalanceBridgeElement> {};

class BalanceBridgeElementStandyState : public Dox44::StateKit::SKState<BalanceBridgeElement> {};
class BalanceBridgeElementPlayingState : public Dox44::StateKit::SKState<BalanceBridgeElement> {};
class BalanceBridgeElementWinState : public Dox44::StateKit::SKState<BalanceBridgeElement> {
 public:
  void begin() override;
};

class BalanceBridgeElement : public BridgeElementBase<BalanceBridgeElement, BalanceBridgeElementIronChainView,
                                                     BalanceBridgeElementView> {
 public:
  engine::Ref<::orvo::balancebridge::GlobalEffects> GlobalEffects;
  engine::Ref<::orvo::balancebridge::LevelTemplates> LevelTemplates;

  void OnInit(std::any data) override;

  void GenAnimal();
  void InitBalanceBridgeLock();
  void InitBalanceBridgeElement();
  // After every drop and removal: win, warn and level out, or tilt toward the heavier end.
  void UpdateBalanceBridge() { Reweigh(kBeamTurnTime); }
  void SetBalanceBridgeElementPlaying() { StartPlaying(); }

  BalanceBridgeElementTriggerWallView* WallView() const { return View<BalanceBridgeElementTriggerWallView>(); }
  // The end of the win sequence: the wall goes.
  void OpenRoad();
};

}  // namespace orvo::balancebridge
