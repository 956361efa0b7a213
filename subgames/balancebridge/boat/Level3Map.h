#pragma once
// The third level: nine dragon boats, one after another. Each comes in, starting animals walk over a
// bridge and jump onto it, and the child has two minutes to make both sides weigh the same with different
// animals by dragging animals from a supply. A balanced boat sails off with stars, one that is level with
// the same animals on both sides sails off without them when the time is up, and one out of balance
// sinks toward its heavier side. After the ninth the level is won.
#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/elements/GenericSceneElement.h"
#include "subgames/balancebridge/bridge/BalanceBridgeVocabulary.h"
#include "subgames/balancebridge/level/BalanceBridgeLevelHelpers.h"

namespace orvo::balancebridge {

class Level3MapElement;
class Level3AnimalDragController;
class Level3AnimalController;
class Level3AnimalDragView;
class Level3BridgeView;
class Level3LoongBoatView;
class Level3LoongMovePointView;
class Level3TimerUI;

// The boat's number and what stands on its sides, as the boat view last weighed it.
class Level3MapModel : public BalanceBridgePartModel {
 public:
  int CurrentLoongBoatLevel = 1;

  void SetCurrentLoongBoatLevel(int value) { CurrentLoongBoatLevel = value; }
  void LoongBoatLevelIncrement() { ++CurrentLoongBoatLevel; }
};

class Level3GenAnimalController : public Dox44::SElement::ElementBehavior<Level3MapElement> {
 public:
  static const std::vector<std::pair<BalanceBridgeLevel1AnimalType, int>>& _animalWeights();
  static const std::vector<std::pair<BalanceBridgeLevel1AnimalType, int>>& _animalWeight2s();

  // `randomCount` kinds, heaviest first: a lone animal is never a mouse, a list never holds two elephants.
  AnimalList RandomAnimal(int randomCount);
  static void SortAnimalsByWeight(AnimalList& list) { ::orvo::balancebridge::SortAnimalsByWeight(list); }
};

// Counts a boat's time while the element plays, shows it on the scene's countdown page and ends the boat
// when it is up. The page shows while this is active and hides when it is not or when the level goes.
class Level3PlayingTimerController : public Dox44::SElement::ElementBehavior<Level3MapElement> {
 public:
  float mTotalTime = 120;
  float mCurrentTime = 0;
  engine::Ref<Level3TimerUI> mTimerUI;

  void HandleAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void HandleUpdate() override;

 private:
  void ShowPage(bool shown);
};

// What every state of the map reaches: the element's four controllers, four views and its model.
class Level3MapStateBase : public Dox44::StateKit::SKState<Level3MapElement> {
 public:
  void onInitialized() override;

 protected:
  Level3AnimalDragController* mAnimalDragController = nullptr;
  Level3GenAnimalController* mGenAnimalController = nullptr;
  Level3AnimalController* mAnimalController = nullptr;
  Level3PlayingTimerController* mLevel3PlayingTimerController = nullptr;
  Level3AnimalDragView* mAnimalDragView = nullptr;
  Level3LoongMovePointView* mLoongMovePointView = nullptr;
  Level3BridgeView* mBridgeView = nullptr;
  Level3LoongBoatView* mLoongBoatView = nullptr;
  Level3MapModel* mLevel3MapModel = nullptr;

  // The child's hands, the supply and the timer: all on for play, all off otherwise.
  void SetPlayParts(bool on);
};

// A boat comes in and gets its starting animals.
class Level3MapStandyState : public Level3MapStateBase {
 public:
  void begin() override;
  void GenLeftAndRightAnimal(AnimalList& left, AnimalList& right);
  static int GetAnimalListWeight(const AnimalList& list) { return WeightOf(list); }
  static bool AreAnimalListsSame(const AnimalList& a, const AnimalList& b);
  AnimalList GenLeftAnimal();
  engine::Routine BridgeViewGenLeft(AnimalList list);
  engine::Routine BridgeViewGenRight(AnimalList list);

 private:
  engine::Routine Sequence();
  engine::Routine Send(AnimalList list, BalanceBridgeWeightType side);
};

class Level3MapPlayingState : public Level3MapStateBase {
 public:
  void begin() override;
};

// The boat sails off or sinks; then the next boat, or after the last the level's win.
class Level3MapWinState : public Level3MapStateBase {
 public:
  void begin() override;

 private:
  engine::Routine Sequence();
};

class Level3MapElement : public Dox44::SElement::GenericSceneElement<Level3MapElement, BalanceBridgeElementState> {
 public:
  ::orvo::balancebridge::Level3MapModel* Level3MapModel = nullptr;
  engine::Ref<LevelTemplates> TemplateGenControl;
  engine::Ref<::orvo::balancebridge::GlobalEffects> GlobalEffects;

  void OnInit(std::any data) override;

  BalanceBridgeElementState State() const;
  bool IsStandby() const { return State() == BalanceBridgeElementState::Standby; }
  bool IsPlaying() const { return State() == BalanceBridgeElementState::Playing; }
  bool IsWin() const { return State() == BalanceBridgeElementState::Win; }
  void SetStandbyState() { SetState(BalanceBridgeElementState::Standby); }
  void SetPlayingState() { SetState(BalanceBridgeElementState::Playing); }
  void SetWinState() { SetState(BalanceBridgeElementState::Win); }

  // Equal weights, not both empty, and not the same animals on both sides.
  bool CheckWin() const;
  // After every drop: weighs the boat again, ends it when balanced, else warns or tilts it.
  void UpdateLoongBoatView(float duration);

  // The parts by type; null before the element is set up or when the level lacks one.
  template <class P>
  P* Part() const {
    if (!IsInit) return nullptr;
    auto& self = const_cast<Level3MapElement&>(*this);
    if (self.Controllers().template Contains<P>()) return self.Controllers().template Get<P>();
    if (self.Views().template Contains<P>()) return self.Views().template Get<P>();
    return nullptr;
  }

 private:
  void SetState(BalanceBridgeElementState state) {
    if (IsInit) StateModel().SetCurrentState(state);
  }
};

}  // namespace orvo::balancebridge
