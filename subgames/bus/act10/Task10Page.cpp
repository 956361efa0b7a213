/*
 * Leads act 10 from its introduction to the next task as one long routine. OnInit looks up the
 * scene panels by node name, and OnOpen starts the routine, which awaits each scene before it
 * hides that node and goes on. The task-node scenes go through PlayTaskNode, while the exchanges
 * and the summary are awaited directly as routines of their panels.
 */
#include "subgames/bus/act10/Task10Page.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/shell/BusConstants.h"

namespace orvo::bus {

using C = Constants;

void Task10Page::OnInit() {
  BusTaskPage::OnInit();
  Scene1Panel = GetVariableComponent<Task10Scene1Panel>("mScene1");
  NewScene2Panel = GetVariableComponent<Task10NewScene2Panel>("mNewScene2");
  Scene2Panel = GetVariableComponent<Task10Scene2Panel>("mScene2");
  NewScene3Panel = GetVariableComponent<Task10NewScene3Panel>("mNewScene3");
  NewScene4Panel = GetVariableComponent<Task10NewScene4Panel>("mNewScene4");
  // Taken from the same node as the first panel; it serves the fade alone and is not covered by
  // the check below.
  CanvasGroup = GetVariableComponent<engine::ui::CanvasGroup>("mScene1");
  // The panels have different types, so they are held as const void pointers just to be tested for
  // null.
  const std::pair<const char*, const void*> panels[] = {{"mScene1", Scene1Panel},       {"mNewScene2", NewScene2Panel},
                                                        {"mScene2", Scene2Panel},       {"mNewScene3", NewScene3Panel},
                                                        {"mNewScene4", NewScene4Panel}};
  for (const auto& [node, panel] : panels) {
    if (panel == nullptr) engine::Log::Error(std::string("[bus] act 10 lacks its scene ") + node);
  }
}

void Task10Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  StartRoutine(InitTaskProcedure());
}

engine::Routine Task10Page::InitTaskProcedure() {
  // StartTask is called again until it returns true; nothing of the act plays before that.
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  engine::Routine intro = PlayMultipleAndWaitAudioClip(C::Task10Intro);
  co_await intro;

  // The wallet's scene fades in while it starts.
  if (CanvasGroup != nullptr) {
    // Made transparent before the node is switched on, so the scene does not appear at full
    // strength before the fade.
    CanvasGroup->alpha = 0.0f;
    SetNodeActive("mScene1", true);
    // The fade is not awaited, so the scene's own first second runs under it.
    engine::tween::FadeTo(*CanvasGroup, 1.0f, kFadeSeconds);
  }
  engine::Routine notes = PlayTaskNode("mScene1", Scene1Panel);
  co_await notes;
  SetNodeActive("mScene1", false);

  // The coins are already on screen during this line, whereas the line before the exchanges plays
  // with their scene not yet switched on.
  SetNodeActive("mNewScene2", true);
  engine::Routine onCoins = PlayMultipleAndWaitAudioClip(C::Task10BeforeCoins);
  co_await onCoins;
  engine::Routine coins = PlayTaskNode("mNewScene2", NewScene2Panel);
  co_await coins;
  SetNodeActive("mNewScene2", false);

  engine::Routine change = PlayTaskNode("mScene2", Scene2Panel);
  co_await change;
  SetNodeActive("mScene2", false);

  engine::Routine onExchanges = PlayMultipleAndWaitAudioClip(C::Task10BeforeExchanges);
  co_await onExchanges;
  SetNodeActive("mNewScene3", true);
  // The raw pointer is wrapped in a reference because the panel may be destroyed during the waits.
  // A missing panel skips the scene.
  if (engine::Ref<Task10NewScene3Panel> exchanges(NewScene3Panel); exchanges) {
    engine::Routine played = exchanges->IEStartGame();
    co_await played;
    // IEStartGame ends by publishing the success event, and IsSucc turns true when the panel
    // receives it; this wait covers the time between.
    auto done = engine::Until([exchanges] { return !exchanges || exchanges->IsSucc(); });
    co_await done;
  }
  SetNodeActive("mNewScene3", false);

  SetNodeActive("mNewScene4", true);
  if (engine::Ref<Task10NewScene4Panel> summary(NewScene4Panel); summary) {
    engine::Routine said = summary->StartGame4();
    co_await said;
  }
  // The summary is not hidden first, so it is still shown when the next task is called for.
  AutoNextTask();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task10Page, "Task10Page") {
  t.Base<orvo::bus::BusTaskPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task10Page.template",
      OrvoFramework::UIType::RootUILayer);
}
