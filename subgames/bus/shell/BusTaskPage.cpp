/*
 * Carries an act page through its in-page scenes to its end: PlayGame runs one scene, AutoNextTask
 * records the act and hands over to the navigator, and OnClose stops what is still running.
 * Publish is the way out for events.
 */
#include "subgames/bus/shell/BusTaskPage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TweenSystem.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/ReferencePool.h"
#include "subgames/bus/shell/MainTaskHelperPage.h"
#include "subgames/bus/shell/TaskNodeBase.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

void BusTaskPage::Publish(OrvoFramework::EventHandlerBase* event) {
  if (event == nullptr) return;
  if (auto* events = OrvoFramework::GameMain::Event()) {
    // The event component returns the object to the pool itself, so releasing it here as well
    // would give it back twice.
    events->Publish(event);
    return;
  }
  OrvoFramework::ReferencePool::Release(event);
}

void BusTaskPage::OnClose() {
  UILogicBase::OnClose();
  listeners_.RemoveAll();
  engine::tween::KillAllTweens();
  StopAllRoutines();
  kit::TimeToolkit::ClearAllTimer();
  if (auto* audio = OrvoFramework::GameMain::Audio()) {
    audio->StopBackgroundMusic();
    audio->StopSingleSound();
    audio->StopAllMultipleSound();
  }
  // The page object goes at the end of the frame; until then nothing of it may run on (its pieces'
  // routines and frame hooks included).
  if (auto* object = sceneObject()) object->SetActive(false);
}

engine::Routine BusTaskPage::PlayGame(const char* node, TaskNodeBase* game, bool frameFirst) {
  SetNodeActive(node, true);
  if (game == nullptr) co_return;
  // The Ref turns empty if the scene goes away during a wait, which ends the routine instead of
  // leaving it to call a dead object.
  engine::Ref<TaskNodeBase> held(game);
  if (frameFirst) co_await engine::NextFrame();
  if (!held) co_return;
  held->StartGame();
  auto done = engine::Until([held] { return !held || held->EndGame(); });
  co_await done;
}

void BusTaskPage::AutoNextTask() {
  if (ended_) return;
  // Set before the navigator is called, so a call that comes back in during the change returns at
  // once.
  ended_ = true;
  if (auto* models = OrvoFramework::GameMain::DataModel()) {
    if (auto* record = models->GetGlobalControl<BusMainTaskRecordGlobalControl>())
      record->SetBusMainTaskSceneFinished(act_, true);
  }
  auto* ui = OrvoFramework::GameMain::UI();
  auto* navigator = ui == nullptr ? nullptr : ui->GetUI<MainTaskHelperPage>();
  if (navigator == nullptr) return;
  // Acts 1 to 3 move on through NextPage, act 4 and later through BtnNextClicked.
  if (act_ <= 3) {
    navigator->NextPage();
  } else {
    navigator->BtnNextClicked();
  }
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::BusTaskPage, "BusTaskPage") { t.Base<OrvoFramework::UILogicBase>(); }
