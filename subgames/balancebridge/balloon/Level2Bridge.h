#pragma once
// A balloon bridge of the second level: balloons of the five kinds hang on the two chains, the side with
// the larger sum rises, and a tap takes a balloon away. Solved as on the first level: equal sums, not the
// same balloons, and not both sides empty; then the beam levels out, stars play and the obstacle at the
// start goes.
#include <any>
#include <vector>

#include "engine/camera/Camera.h"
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

namespace orvo::balancebridge {

class Level2BridgeElement;
class Level2BridgeIronChainView;

// A balloon: a tap on it takes it away.
class Level2AnimalOperation : public engine::Behaviour {
 public:
  BalanceBridgeLevel1AnimalType animalType = BalanceBridgeLevel1AnimalType::鸡;
  engine::Ref<Level2BridgeElement> mElement;
  engine::Ref<engine::Camera> mainCamera;
  bool isMouseDown = false;

  // Every layer but "PlayerTrigger" and "Ignore Raycast"; every layer when either name is unknown.
  static uint32_t TapMask();
  bool CheckMouseClick() const;
  void Start() override;
  void Update() override;
};

class Level2IronChain : public engine::Behaviour {
 public:
  int GetWeight() const;
  AnimalList GetWeightList() const;
  // From the very top of the chain's sprite, 0.05 apart; not on its own at creation.
  void UpdatePosition() { StackChildren(transform(), 0); }
};

class Level2BridgeIronChain : public engine::Behaviour {
 public:
  bool IsLock = false;  // nothing on this level reads it
  engine::Ref<Level2BridgeIronChainView> IronChainView;
  engine::Ref<Level2IronChain> IronChain;

  int GetWeight() const { return IronChain ? IronChain->GetWeight() : 0; }
  AnimalList GetWeightList() const { return IronChain ? IronChain->GetWeightList() : AnimalList{}; }
  void UpdatePosition() {
    if (IronChain) IronChain->UpdatePosition();
  }
  bool CanResponseClick() const;
};

class Level2BridgeIronChainView : public Dox44::SElement::ElementBehavior<Level2BridgeElement> {
 public:
  engine::Ref<Level2BridgeIronChain> LeftIronChain, RightIronChain;

  void GenIronAnimal(const AnimalList& leftWeightList, const AnimalList& rightWeightList);
  void UpdatePosition();
  int GetLeftWeight() const { return LeftIronChain ? LeftIronChain->GetWeight() : 0; }
  int GetRightWeight() const { return RightIronChain ? RightIronChain->GetWeight() : 0; }
  AnimalList GetLeftWeightList() const { return LeftIronChain ? LeftIronChain->GetWeightList() : AnimalList{}; }
  AnimalList GetRightWeightList() const { return RightIronChain ? RightIronChain->GetWeightList() : AnimalList{}; }
  bool IsPlaying() const;

 private:
  void Hang(Level2BridgeIronChain* chain, const AnimalList& list);
};

// On the beam. The heavier side goes up: the opposite of the first level.
class Level2BridgeView : public Dox44::SElement::ElementBehavior<Level2BridgeElement> {
 public:
  std::vector<engine::Ref<kit::WorldSkeletonControl>> SkeletonControls;

  void SetBridgeBalance2Left(float t) { TurnBeam(transform(), -kBeamTilt, t); }
  void SetBridgeBalance2Right(float t) { TurnBeam(transform(), kBeamTilt, t); }
  engine::Task<> SetBridgeBalanceMiddle(float t) { return LevelBeam(transform(), t); }
  void SetSkeletonStarActive(bool on) { SetStars(SkeletonControls, on); }
};

class Level2BridgeTriggerAndColliderView : public Dox44::SElement::ElementBehavior<Level2BridgeElement> {
 public:
  engine::Ref<engine::SceneObject> mStartPointCollider, mEndPointTrigger;

  void CarColliderStartPointEnter(BalanceBridgeCar& car);
  void CarTriggerEndPointEnter(BalanceBridgeCar& car);
  void CarTriggerEndPointExit(BalanceBridgeCar& car);
  void HideStartPointCollider();
};

class Level2BridgeStartPointCollider : public LevelWallCollider {
 public:
  engine::Ref<Level2BridgeTriggerAndColliderView> View;
  void Awake() override;

 protected:
  void HandleCarBlocked(BalanceBridgeCar& car) override;
};

class Level2BridgeEndPointTrigger : public BalanceBridgeCarTrigger {
 public:
  engine::Ref<Level2BridgeTriggerAndColliderView> View;
  void Awake() override;
  void HandlePlayerEnter(BalanceBridgeCar& car) override;
  void HandlePlayerExit(BalanceBridgeCar& car) override;
};

class Level2BridgeAnimalOperationController : public Dox44::SElement::ElementBehavior<Level2BridgeElement> {
 public:
  engine::Ref<Level2AnimalOperation> mClickedAnimalOperation;
  engine::Ref<GlobalEffects> mGlobalEffects;

  // Takes the balloon away at once, with a sound and a puff of smoke, and lets the bridge weigh again.
  void AnimalClickedDown(Level2AnimalOperation& piece);
  void AnimalClickedUp(Level2AnimalOperation&) { mClickedAnimalOperation = nullptr; }
};

class Level2BridgeAnimalCellWeightView : public Dox44::SElement::ElementBehavior<Level2BridgeElement> {};

class Level2BridgeStandyState : public Dox44::StateKit::SKState<Level2BridgeElement> {};
class Level2BridgePlayingState : public Dox44::StateKit::SKState<Level2BridgeElement> {};
class Level2BridgeWinState : public Dox44::StateKit::SKState<Level2BridgeElement> {
 public:
  void begin() override;
};

class Level2BridgeElement : public BridgeElementBase<Level2BridgeElement, Level2BridgeIronChainView, Level2BridgeView> {
 public:
  engine::Ref<LevelTemplates> TemplateGenControl;

  void OnInit(std::any data) override;

  void InitLevel2BridgeElement();
  void GenIronChainAnimal(const AnimalList& leftWeightList, const AnimalList& rightWeightList);
  // The heavier side rises over `duration`, or the beam levels out with a warning, or the bridge wins.
  void UpdateBalanceBridge(float duration) { Reweigh(duration); }
  void SetPlayingState() { StartPlaying(); }

  Level2BridgeTriggerAndColliderView* PointView() const { return View<Level2BridgeTriggerAndColliderView>(); }
  // The end of the win sequence: the obstacle goes.
  void OpenRoad();
};

}  // namespace orvo::balancebridge
