#pragma once
// Act 10's recognising scenes: the passenger's banknotes taken out of the wallet one by one and laid on
// the board, the coins tapped in their order, and the spoken summary.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "subgames/bus/act10/Task10Scene.h"
#include "subgames/bus/shell/BusDragItem.h"
#include "subgames/bus/shell/BusEvents.h"

namespace orvo::bus {

// The banknotes by index, smallest first: 1, 5, 10, 20, 50 and 100 yuan.
struct Task10Denominations {
  static constexpr int kCount = 6;
  // The clip that names the note at `index`; empty for any other index.
  static std::string Clip(int index);
};

// The board the notes are laid on: one picture per denomination.
class Task10Scene1ResponseItem : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Money1, Money5, Money10, Money20, Money50, Money100;

  // The board picture of the note at `index`, or null.
  engine::SceneObject* MoneyAt(int index) const;
  void ShowMoney(int index);
};

// The wallet: the note on top (`DragID`) is taken out, shown big while it is held, and stays on the board
// when it is dropped there.
class Task10Scene1DragItem : public BusDragItem<Task10Scene1ResponseItem, Task10Scene1DragBusyEvent> {
 public:
  int DragID = 0;
  engine::Ref<engine::SceneObject> SMoney1, SMoney5, SMoney10, SMoney20, SMoney50, SMoney100;
  engine::Ref<engine::SceneObject> BMoney1, BMoney5, BMoney10, BMoney20, BMoney50, BMoney100;

  // The small (in the wallet) and the big (held) picture of the note at `index`, or null.
  engine::SceneObject* SmallAt(int index) const;
  engine::SceneObject* BigAt(int index) const;

 protected:
  bool Counts(const Task10Scene1ResponseItem& board) const override { return BearsPosobjName(board); }
  bool PlaysSelectClip() const override { return false; }
  void OnPicked() override;
  void OnDropped() override;
};

class Task10Scene1Panel : public Task10DragScene<Task10Scene1DragSuccEvent> {
 public:
  static constexpr float kWaitSeconds = 1.0f;
  static constexpr float kHandSeconds = 2.0f;

  engine::Ref<engine::SceneObject> Scene1Hand;

  void StartGame() override;

 protected:
  std::string ClosingClip() const override;

 private:
  engine::Routine IEStart();
};

// The coins, tapped one after the other in their order; the coin to tap now is marked by its guide.
class Task10NewScene2ClickItem : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ui::Button>> _btns;
  std::vector<engine::Ref<engine::SceneObject>> _anim;
  std::vector<engine::Ref<engine::SceneObject>> _highLight;
  int _isCanClickIndex = -1;

  // The clip that names the coin at `index` (the second and the fourth are both 5 jiao); empty past them.
  static std::string CoinClip(int index);

  void Awake() override;
  void OnDestroy() override;

  void UpdateGuide();
  void onClickHandle(int index);
  void SetHighLight(int index);
  void StartClick();
};

class Task10NewScene2Panel : public TaskNodeBase {
 public:
  static constexpr float kPraiseDelaySeconds = 1.0f;
  static constexpr float kEndDelaySeconds = 1.0f;

  engine::Ref<Task10NewScene2ClickItem> _clickItem;

  void Awake() override;
  void OnDestroy() override { listeners_.RemoveAll(); }
  void StartGame() override;

 private:
  void OnClickSucc(OrvoFramework::EventHandlerBase& event);
  EventListeners listeners_;
  bool closing_ = false;
};

// The summary: its lines appear one by one, each with its narration, and stay.
class Task10NewScene4Panel : public engine::Behaviour {
 public:
  static constexpr float kEndSeconds = 0.5f;

  std::vector<engine::Ref<engine::SceneObject>> Txts;
  int ShowIndex = 0;

  void ShowText();
  engine::Routine StartGame4();
};

}  // namespace orvo::bus
