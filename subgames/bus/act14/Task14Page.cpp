/*
 * Runs act 14 as one coroutine started when the page opens: opening narration, clock scene, a
 * short pause, the row of faces, then the next act. Each part is awaited, so it has to finish
 * before the next begins. OnInit fetches both scenes by name and logs an error if one is missing.
 */
#include "subgames/bus/act14/Task14Page.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/shell/BusConstants.h"

namespace orvo::bus {

void Task14Page::OnInit() {
  BusTaskPage::OnInit();
  Game1 = GetVariableComponent<Task14Game1>("mGame1");
  Game2 = GetVariableComponent<Task14Game2>("mGame2");
  if (Game1 == nullptr || Game2 == nullptr) engine::Log::Error("[bus] act 14 lacks one of its games");
}

void Task14Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  StartRoutine(InitTaskProcedure());
}

engine::Routine Task14Page::InitTaskProcedure() {
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  engine::Routine intro = PlayAndWaitAudioClip(Constants::Task14KaiChangBai);
  co_await intro;
  engine::Routine one = PlayTaskNode("mGame1", Game1, true);
  co_await one;
  // Scene 1 is hidden before the pause, so the half second passes without it and scene 2 does not
  // open over it.
  SetNodeActive("mGame1", false);
  co_await engine::Seconds(kBetweenSeconds);
  engine::Routine two = PlayTaskNode("mGame2", Game2, true);
  co_await two;
  co_await engine::Seconds(kEndSeconds);
  AutoNextTask();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task14Page, "Task14Page") {
  t.Base<orvo::bus::BusTaskPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task14Page.template",
      OrvoFramework::UIType::RootUILayer);
}
