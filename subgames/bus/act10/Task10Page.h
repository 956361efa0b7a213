#pragma once
// Act 10, notes, coins and changing money: the passenger's banknotes taken out of the wallet and named,
// the coins tapped and named, a 10-yuan note changed into ten coins, three more exchanges, and a spoken
// summary. The five scenes come one after the other, one shown at a time.
#include "engine/core/Routine.h"
#include "subgames/bus/act10/Task10Exchanges.h"
#include "subgames/bus/act10/Task10Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace orvo::bus {

class Task10Page : public BusTaskPage {
 public:
  static constexpr float kFadeSeconds = 1.0f;

  Task10Page() : BusTaskPage(10) {}

  Task10Scene1Panel* Scene1Panel = nullptr;
  Task10Scene2Panel* Scene2Panel = nullptr;
  Task10NewScene2Panel* NewScene2Panel = nullptr;
  Task10NewScene3Panel* NewScene3Panel = nullptr;
  Task10NewScene4Panel* NewScene4Panel = nullptr;
  engine::ui::CanvasGroup* CanvasGroup = nullptr;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;

 private:
  engine::Routine InitTaskProcedure();
};

}  // namespace orvo::bus
