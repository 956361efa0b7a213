#pragma once
// Act 8's pieces: the counting marks over the queue, the people dragged into the queue's place and the
// place that counts them and takes the child's confirmation, and the sums whose gaps take number cards.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "subgames/bus/shell/BusDragItem.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/shell/EventListeners.h"

namespace engine::ui {
class LayoutGroup;
}  // namespace engine::ui

namespace orvo::bus {

class Task8PagePlayerCtrl : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> SortObj;
  std::vector<engine::Ref<engine::anim::Animator>> PlayerAnimators;

  void Start() override { HideAllSort(); }
  // The first `count` marks shown, the others hidden.
  void ShowSort(int count);
  void PlayerSortAnim(int index);
  void HideAllSort() { ShowSort(0); }
};

// The queue's place: its figures show how many people joined, with an "x" count past the last figure.
class Task8Game1ResponseItem : public engine::Behaviour {
 public:
  static constexpr int kRightCount = 3;

  int ShowCount = 0;
  std::vector<engine::Ref<engine::SceneObject>> Players;
  engine::Ref<engine::ui::Text> PlayerCount;
  engine::Ref<engine::ui::Button> ConfirmBtn;

  void Start() override;
  void OnDestroy() override;

  void AddPeople();
  void RefreshShowPeopleCount(int count);
  void OnConfirm();

 private:
  void ShowFigures(int shown);
};

class Task8Game1DragItem : public BusDragItem<Task8Game1ResponseItem, Task8Game1BusyEvent> {
 public:
  void Start() override;
  void OnDestroy() override;

 protected:
  // Only the place of this person's own place's name counts, and only as the contact begins.
  bool Counts(const Task8Game1ResponseItem& place) const override;
  bool KeepsStay() const override { return false; }
  void OnDropped() override;

 private:
  void OnResult(OrvoFramework::EventHandlerBase& event);
  EventListeners results_;
};

class Task8Game1Panel : public engine::Behaviour {
 public:
  bool IsSucc() const { return succ_; }
  void Awake() override;
  void OnDestroy() override { listeners_.RemoveAll(); }

 private:
  void OnResult(OrvoFramework::EventHandlerBase& event);
  bool succ_ = false;
  EventListeners listeners_;
};

class Task8Game2ResponseItem : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> NumTxt;
  bool isShow = false;

  void Start() override;
  void ShowNum();
};

class Task8SuanShuControl;

// A number card: back into its row on every drop; on a gap it fits it fills the gap and goes 0.5 s later.
class Task8Game2DragItem : public BusDragItem<Task8Game2ResponseItem, void> {
 public:
  static constexpr float kHideSeconds = 0.5f;

  engine::Ref<engine::ui::LayoutGroup> Layout;
  engine::Ref<Task8SuanShuControl> SuanShuControl;
  std::vector<engine::Ref<Task8Game2ResponseItem>> Posobjs;

  void Start() override;
  // The gap this card fills: the last touched one it fits that does not show its number yet, or null.
  Task8Game2ResponseItem* CheckEquals() const;

 protected:
  // A card keeps its place in its row: the row is laid out again on the drop.
  bool ComesToFront() const override { return false; }
  void OnPicked() override;
  void OnDropped() override;
};

class Task8SuanShuControl : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Task8Game2DragItem>> Game2DragItems;
  std::vector<engine::Ref<engine::anim::Animator>> Lefts;
  std::vector<engine::Ref<engine::anim::Animator>> Centers;
  std::vector<engine::Ref<engine::anim::Animator>> Rights;
  std::vector<int> CorrectList;
  std::vector<engine::Ref<Task8Game2ResponseItem>> ResponseItem;
  int ShowPlayerCount = 0;

  void StartOp();
  bool EndOp() const;
  void StopAnim();
  void PlayEffByIndex(int index);
  // Plays the group of the position where `value` stands (the first whose gap is still empty when it
  // stands in several); nothing for the result or a number the sum lacks.
  void PlayEff(int value);

 private:
  std::vector<engine::Ref<engine::anim::Animator>>* Group(int index);
};

class Task8Game2Panel : public engine::Behaviour {
 public:
  static constexpr int kSums = 3;

  std::vector<engine::Ref<Task8SuanShuControl>> ShuControls;
  std::vector<engine::Ref<Task8SuanShuControl>> RandomShuControls;
  engine::Ref<Task8Game1ResponseItem> Players;

  bool IsSucc() const { return succ_; }
  void Awake() override;
  void OnDestroy() override { listeners_.RemoveAll(); }

 private:
  void OnBusy(OrvoFramework::EventHandlerBase& event);
  void OnResult(OrvoFramework::EventHandlerBase& event);
  engine::Routine StartSuanShu();

  bool succ_ = false;
  bool started_ = false;
  EventListeners listeners_;
};

}  // namespace orvo::bus
