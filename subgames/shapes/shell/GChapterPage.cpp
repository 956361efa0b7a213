/*
 * Carries a chapter page from opening to the move to the next one. OnOpen subscribes to the
 * chapter's event and starts play and intro; the event leads through OnChapterPartDragResultEvent
 * to AutoNextTask. OnClose undoes the subscription.
 */
#include "subgames/shapes/shell/GChapterPage.h"

#include "framework/kernel/GameMain.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/kit/records/SubGameRecords.h"
#include "subgames/shapes/shell/GraphMainTaskHelperPage.h"

namespace orvo::shapes {

void GChapterPage::OnOpen(const OrvoFramework::UIArgs&) {
  UILogicBase::OnOpen({});
  // Kept as a member so that OnClose removes the very handler added here.
  handler_ = OrvoFramework::EventObjectCallback(this, &GChapterPage::OnChapterPartDragResultEvent);
  if (auto* events = OrvoFramework::GameMain::Event()) events->AddListener(CompleteEventType(), handler_);
  mainPlay = GetVariable("mMainPlay");
  mask = GetVariable("mMask");
  ResolveNodes();
  StartPlay();
  // The mask goes up before the intro starts, since the default StartGame lowers it at once; the
  // other order could leave the page covered.
  SetMaskActive(true);
  StartRoutine(StartGame());
}

void GChapterPage::OnClose() {
  if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener(CompleteEventType(), handler_);
  if (ClearsTimersOnClose()) kit::TimeToolkit::ClearAllTimer();
  OnChapterClosed();
  UILogicBase::OnClose();
  // The page object goes at the end of the frame; until then nothing of it may run on (a narration
  // still loading would start over the next page).
  if (auto* object = sceneObject()) object->SetActive(false);
}

void GChapterPage::SetMaskActive(bool active) {
  if (mask != nullptr) mask->SetActive(active);
}

void GChapterPage::OnChapterPartDragResultEvent(OrvoFramework::EventHandlerBase& event) {
  // An event of the right type still counts for nothing while its isComplete is false.
  if (IsComplete(event)) AutoNextTask();
}

void GChapterPage::AutoNextTask() {
  // The record is set before the navigator moves on. Each half is skipped by itself when its
  // manager is absent, so a page without a record control can still advance.
  if (auto* models = OrvoFramework::GameMain::DataModel()) {
    if (auto* record = models->GetGlobalControl<GraphMainTaskRecordGlobalControl>()) {
      record->SetGraphMainTaskSceneFinished(chapter_, true);
    }
  }
  if (auto* ui = OrvoFramework::GameMain::UI()) {
    if (auto* navigator = ui->GetUI<GraphMainTaskHelperPage>()) navigator->BtnNextClicked();
  }
}

engine::Routine GChapterPage::StartGame() {
  SetMaskActive(false);
  co_return;
}

}  // namespace orvo::shapes
