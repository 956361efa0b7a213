/*
 * Plays act 12 from start to end. OnInit finds the two games, OnOpen starts one routine, and that
 * routine runs intro, paying game, melon game and goodbye strictly in turn before moving on to the
 * next task. Each step is awaited, so a step that does not finish holds up all later ones.
 */
#include "subgames/bus/act12/Task12Page.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusMessageBoxPage.h"

namespace orvo::bus {

using C = Constants;

void Task12Page::OnInit() {
  BusTaskPage::OnInit();
  GameScene1 = GetVariableComponent<Task12GameScene1>("mGame1");
  GameScene2 = GetVariableComponent<Task12GameScene2>("mGame2");
  if (GameScene1 == nullptr || GameScene2 == nullptr) engine::Log::Error("[bus] act 12 lacks one of its games");
}

void Task12Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  StartRoutine(InitTaskProcedure());
}

void Task12Page::OnClose() {
  if (auto* ui = OrvoFramework::GameMain::UI()) {
    // Closed only if it is open, and before the page's own closing.
    if (ui->GetUI<BusMessageBoxPage>() != nullptr) ui->CloseUI<BusMessageBoxPage>();
  }
  BusTaskPage::OnClose();
}

engine::Routine Task12Page::InitTaskProcedure() {
  // The routine starts on opening but holds here until StartTask turns true.
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  co_await engine::Seconds(kStartSeconds);
  engine::Routine intro = PlayAndWaitAudioClip(C::Task12Intro);
  co_await intro;
  engine::Routine one = PlayGame("mGame1", GameScene1, false);
  co_await one;
  // The first game is hidden before the second begins, so they do not overlap on screen.
  SetNodeActive("mGame1", false);
  engine::Routine two = PlayGame("mGame2", GameScene2, true);
  co_await two;
  SetNodeActive("mGame2", false);
  engine::Routine bye = PlayAndWaitAudioClip(C::Task12Bye);
  co_await bye;
  AutoNextTask();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task12Page, "Task12Page") {
  t.Base<orvo::bus::BusTaskPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task12Page.template",
      OrvoFramework::UIType::RootUILayer);
}
