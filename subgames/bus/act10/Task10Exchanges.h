#pragma once
// Act 10's changing scenes: a 10-yuan note dragged onto the exchange, which counts out ten 1-yuan coins,
// and three exchanges drawn from those the scene offers, each changing its note into smaller money.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "subgames/bus/act10/Task10Scene.h"
#include "subgames/bus/shell/BusDragItem.h"
#include "subgames/bus/shell/BusEvents.h"

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace orvo::bus {

namespace task10 {
// Writes "X1" up to "X" + `count` into `counter`, one every `stepSeconds` (nothing for a count of 0).
engine::Routine CountOut(engine::Ref<engine::ui::Text> counter, int count, float stepSeconds);
}  // namespace task10

// The exchange of scene 2: the note goes in, ten coins come out.
class Task10Scene2ResponseItem : public engine::Behaviour {
 public:
  static constexpr int kCoins = 10;
  static constexpr float kMoveSeconds = 1.0f;
  static constexpr float kStepSeconds = 0.2f;
  static constexpr float kGoldSeconds = 1.0f;

  engine::Ref<engine::SceneObject> MoveMoney;
  engine::Ref<engine::SceneObject> Gold;
  engine::Ref<engine::ui::Text> NumTxt;

  void ShowMoney();
  engine::Routine StartAnimator();
};

// The 10-yuan note of scene 2.
class Task10Scene2DragItem : public BusDragItem<Task10Scene2ResponseItem, Task10Scene2DragBusyEvent> {
 protected:
  bool Counts(const Task10Scene2ResponseItem& exchange) const override { return BearsPosobjName(exchange); }
  void OnDropped() override;
};

class Task10Scene2Panel : public Task10DragScene<Task10Scene2DragSuccEvent> {
 public:
  static constexpr float kHandSeconds = 2.0f;

  engine::Ref<engine::SceneObject> Scene2Hand;

  void StartGame() override;

 protected:
  std::string ClosingClip() const override;

 private:
  engine::Routine IEStart();
};

// The exchange target of new scene 3: `Count` pieces for its note, named by its own `audio`.
class Task10NewScene3ResponseItem : public engine::Behaviour {
 public:
  static constexpr float kMoveSeconds = 1.0f;
  static constexpr float kStepSeconds = 0.2f;
  static constexpr float kBeforeNameSeconds = 0.5f;
  static constexpr float kAfterNameSeconds = 3.5f;

  engine::Ref<engine::SceneObject> MoveMoney;
  engine::Ref<engine::ui::Text> NumTxt;
  int Count = 0;
  std::string audio;
  engine::Ref<engine::ui::CanvasGroup> DragItem;

  engine::Routine StartAnimator();
};

// A note of new scene 3: free once its exchange is played, done once its exchange has run to its end.
class Task10NewScene3DragItem : public BusDragItem<Task10NewScene3ResponseItem, void> {
 protected:
  bool Counts(const Task10NewScene3ResponseItem& exchange) const override { return BearsPosobjName(exchange); }
  void OnDropped() override;

 private:
  engine::Routine Exchange(engine::Ref<Task10NewScene3ResponseItem> exchange);
};

// One exchange of new scene 3: its note and its target.
class Task10MoneyRandomItem : public engine::Behaviour {
 public:
  engine::Ref<Task10NewScene3DragItem> Game3DragItems;

  void StartOp();
  bool EndOp() const;
};

class Task10NewScene3Panel : public engine::Behaviour {
 public:
  static constexpr int kExchanges = 3;

  std::vector<engine::Ref<Task10MoneyRandomItem>> RandomItems;
  std::vector<engine::Ref<Task10MoneyRandomItem>> RandomRet;
  int CurrentCount = 0;

  bool IsSucc() const { return succ_; }
  void Awake() override;
  void OnDestroy() override { listeners_.RemoveAll(); }

  engine::Routine IEStartGame();

 private:
  void OnSucc(OrvoFramework::EventHandlerBase& event);
  bool succ_ = false;
  EventListeners listeners_;
};

}  // namespace orvo::bus
