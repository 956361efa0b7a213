/*
 * Carries a chapter page from opening to the step after it. OnOpen connects the completion event,
 * starts the play and runs the narration; the event leads through AutoNextTask to the record and
 * the navigator. OnClose undoes the connection and stops what the spec names. Derived pages supply
 * the event type, the play's entry call and, where needed, their own narration.
 */
#include "subgames/rubbish/shell/RChapterPage.h"

#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/kit/records/SubGameRecords.h"
#include "subgames/rubbish/shell/RubbishCarMainTaskHelperPage.h"

namespace orvo::rubbish {

// The record is written before "next" is pressed. A missing data model or record skips only the
// recording; the navigator is still pressed.
void RecordAndPressNext(const std::string& key) {
  if (!key.empty()) {
    if (auto* models = OrvoFramework::GameMain::DataModel()) {
      if (auto* record = models->GetGlobalControl<RubbishMainTaskRecordGlobalControl>()) {
        record->SetBusMainTaskSceneFinished(key, true);
      }
    }
  }
  if (auto* ui = OrvoFramework::GameMain::UI()) {
    if (auto* navigator = ui->GetUI<RubbishCarMainTaskHelperPage>()) navigator->BtnNextClicked();
  }
}

void RChapterPage::OnOpen(const OrvoFramework::UIArgs&) {
  UILogicBase::OnOpen({});
  // Kept as a member so that OnClose removes the same handler that was added here.
  handler_ = OrvoFramework::EventObjectCallback(this, &RChapterPage::OnChapterPartDragResultEvent);
  if (auto* events = OrvoFramework::GameMain::Event()) events->AddListener(CompleteEventType(), handler_);
  // Both nodes are taken before StartPlay, because a derived page reaches its play through
  // mainPlay.
  mainPlay = GetVariable("mMainPlay");
  mask = GetVariable("mMask");
  StartPlay();
  SetMaskActive(true);
  StartRoutine(StartGame());
}

void RChapterPage::OnClose() {
  UILogicBase::OnClose();
  if (auto* audio = OrvoFramework::GameMain::Audio()) {
    // closeSteps is a set of bits: kStopSingleSound | kClearAllTimers is 1 + 4 = 5, which stops
    // the single sound and the timers but leaves multiple sounds playing.
    if (spec_.closeSteps & kStopSingleSound) audio->StopSingleSound();
    if (spec_.closeSteps & kStopAllMultipleSound) audio->StopAllMultipleSound();
  }
  if (spec_.closeSteps & kClearAllTimers) kit::TimeToolkit::ClearAllTimer();
  OnChapterClosed();
  if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener(CompleteEventType(), handler_);
  // The page object goes at the end of the frame; until then nothing of it may run on (a narration
  // still loading would start over the next page).
  if (auto* object = sceneObject()) object->SetActive(false);
}

void RChapterPage::SetMaskActive(bool isActive) {
  if (mask != nullptr) mask->SetActive(isActive);
}

void RChapterPage::OnChapterPartDragResultEvent(OrvoFramework::EventHandlerBase& e) {
  if (IsComplete(e)) AutoNextTask();
}

void RChapterPage::AutoNextTask() { RecordAndPressNext(spec_.key); }

engine::Routine RChapterPage::PlayNarration() {
  // The loop holds a reference into spec_ across its waits, so SetSpec must not be called while it
  // runs.
  for (const std::string& clip : spec_.narration) {
    engine::Routine narration = OrvoFramework::GameUtility::PlayAndWaitAudioClip(clip);
    co_await narration;
  }
}

engine::Routine RChapterPage::StartGame() {
  engine::Routine narration = PlayNarration();
  co_await narration;
  SetMaskActive(false);
}

}  // namespace orvo::rubbish

ENGINE_REGISTER_TYPE(orvo::rubbish::RChapterPage, "RChapterPage") { t.Base<OrvoFramework::UILogicBase>(); }
