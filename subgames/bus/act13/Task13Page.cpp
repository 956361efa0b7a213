/*
 * Runs act 13 as one coroutine: it waits until StartTask returns true, plays the two games in
 * turn, sounds the horn, slides the car away and moves on to the next act. OnInit looks the games
 * and the car up by name and only logs a missing one, so InitTaskProcedure tests Game1 and the car
 * again before it touches them.
 */
#include "subgames/bus/act13/Task13Page.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/shell/BusConstants.h"

namespace orvo::bus {

void Task13Page::OnInit() {
  BusTaskPage::OnInit();
  Game1 = GetVariableComponent<Task13Game1>("mGame1");
  Game2 = GetVariableComponent<Task13Game2>("mGame2");
  LeftCar = engine::Ref<engine::ui::RectTransform>(GetVariableComponent<engine::ui::RectTransform>("LeftCar"));
  if (Game1 == nullptr || Game2 == nullptr) engine::Log::Error("[bus] act 13 lacks one of its games");
  if (!LeftCar) engine::Log::Error("[bus] act 13 lacks its car to drive off");
}

void Task13Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  StartRoutine(InitTaskProcedure());
}

engine::Routine Task13Page::InitTaskProcedure() {
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  engine::Routine one = PlayTaskNode("mGame1", Game1, true);
  co_await one;
  if (Game1 != nullptr) Game1->HideDragColor();
  // Game 1 stays in view behind the wheel, without its pots.
  engine::Routine two = PlayTaskNode("mGame2", Game2, true);
  co_await two;
  engine::Routine horn = PlayMultipleAndWaitAudioClip(Constants::CommonLaBa);
  co_await horn;
  // The target is relative to where the car stands: from x = 300 it drives to 300 - 1200 = -900.
  // Nothing awaits the tween, so the wait below covers it: 3.5 s against 3 s of driving leaves
  // half a second before the next act.
  if (auto* car = LeftCar.get()) engine::tween::AnchorMoveX(*car, car->anchoredPosition().x + kDriveDistance, kDriveSeconds);
  co_await engine::Seconds(kAfterDriveSeconds);
  AutoNextTask();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task13Page, "Task13Page") {
  t.Base<orvo::bus::BusTaskPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task13Page.template",
      OrvoFramework::UIType::RootUILayer);
}
