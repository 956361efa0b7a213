/*
 * Opens, finishes and closes a task page, and gives pages the routines that load and play their
 * narration. Closing silences the audio channels, clears the timers and stops the page's routines
 * before the object is switched off. PlayNarration is built on LoadClip and returns once playback
 * has started, so a page that wants to hear the clip out must wait for the reported length itself.
 */
#include "subgames/tractor/shell/TaskPage.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/kit/records/SubGameRecords.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/MainTaskHelperPage.h"

namespace orvo::tractor {

void TaskPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  engine::Log::Info("[tractor] task " + std::to_string(task_));
}

void TaskPage::OnClose() {
  UILogicBase::OnClose();
  if (auto* audio = OrvoFramework::GameMain::Audio()) {
    audio->StopBackgroundMusic();
    audio->StopSingleSound();
    audio->StopAllMultipleSound();
  }
  kit::TimeToolkit::ClearAllTimer();
  StopAllRoutines();
  // The page object goes at the end of the frame; until then nothing of it may run on.
  if (auto* object = sceneObject()) object->SetActive(false);
}

void TaskPage::EnterNextTask() {
  // The record and the navigator are looked up separately, so a scene without the record control
  // still moves on.
  if (auto* models = OrvoFramework::GameMain::DataModel()) {
    if (auto* record = models->GetGlobalControl<TractorMainTaskRecordGlobalControl>()) {
      record->SetTractorMainTaskSceneFinished(task_, true);
    }
  }
  if (auto* ui = OrvoFramework::GameMain::UI()) {
    if (auto* navigator = ui->GetUI<MainTaskHelperPage>()) navigator->BtnNextClicked();
  }
}

engine::Routine TaskPage::LoadClip(std::string address, OrvoFramework::GameUtility::AudioClipPtr* clip) {
  // The callback writes through the caller's pointer when the load ends, so that variable must
  // outlive the await; a local of the awaiting routine does.
  co_await OrvoFramework::GameUtility::GetAudioClipByResources(
      std::move(address), [clip](OrvoFramework::GameUtility::AudioClipPtr c) { *clip = std::move(c); });
}

engine::Routine TaskPage::PlayNarration(std::string address, double* length) {
  OrvoFramework::GameUtility::AudioClipPtr clip;
  co_await LoadClip(std::move(address), &clip);
  if (clip) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
  }
  // Written on the failed path too, so a length left from an earlier narration is overwritten.
  if (length != nullptr) *length = engine::audio::AudioClip::LengthOf(clip);
}

}  // namespace orvo::tractor

ENGINE_REGISTER_TYPE(orvo::tractor::TaskPage, "Tractor.TaskPage") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Abstract();
}
ENGINE_REGISTER_TYPE(orvo::tractor::Task1SelectCarsPage, "Tractor.Task1SelectCarsPage") {
  t.Base<orvo::tractor::TaskPage>();
  OrvoFramework::UIResource::Register(t.info(), orvo::tractor::Constants::TemplateOf("Task1SelectCarsPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
