/*
 * Carries a chapter page from opening to closing and leaves the details to virtual hooks. OnOpen
 * prepares the nodes, starts the play and runs the opening as a routine. A completion event later
 * reaches OnChapterPartResultEvent, which leads to AutoNextTask either at once or through the
 * delayed ending.
 */
#include "subgames/train/shell/TdChapterPage.h"

#include "engine/core/SceneObject.h"
#include "framework/kernel/GameMain.h"
#include "framework/assets/GameUtility.h"
#include "subgames/train/shell/TdMainTaskHelperPage.h"

namespace orvo::train {

void TdChapterPage::OnOpen(const OrvoFramework::UIArgs&) {
  UILogicBase::OnOpen({});
  ending_ = false;
  handler_ = OrvoFramework::EventObjectCallback(this, &TdChapterPage::OnChapterPartResultEvent);
  // The listener is added before StartPlay, so an event published while the play starts is heard.
  // handler_ is kept because OnClose needs it for the removal.
  if (auto* events = OrvoFramework::GameMain::Event()) events->AddListener(CompleteEventType(), handler_);
  mainPlay = GetVariable("mMainPlay");
  mask = GetVariable(maskName_);
  ResolveNodes();
  StartPlay();
  // The mask must go up before StartGame, because openings end by taking it down; in the reverse
  // order it could stay up.
  SetMaskActive(true);
  StartRoutine(StartGame());
}

void TdChapterPage::OnClose() {
  UILogicBase::OnClose();
  OnChapterClosed();
  if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener(CompleteEventType(), handler_);
  // The page object goes at the end of the frame; until then nothing of it may run on (a narration
  // still loading would start over the next page).
  StopAllRoutines();
  if (auto* object = sceneObject()) object->SetActive(false);
}

void TdChapterPage::SetMaskActive(bool active) {
  if (mask != nullptr) mask->SetActive(active);
}

bool TdChapterPage::MaskActive() const { return mask != nullptr && mask->activeSelf(); }

void TdChapterPage::OnChapterPartResultEvent(OrvoFramework::EventHandlerBase& event) {
  if (IsComplete(event)) OnChapterComplete();
}

void TdChapterPage::AutoNextTask() { TdMainTaskHelperPage::FinishPage(PageId()); }

engine::Routine TdChapterPage::StartGame() {
  // A chapter without an opening of its own is uncovered at once.
  SetMaskActive(false);
  co_return;
}

engine::Routine TdChapterPage::NarrateThenUnmask(std::vector<std::string> clips) {
  // The list is taken by value, so the routine owns the clips across its waits and may move them
  // out.
  for (auto& clip : clips) {
    engine::Routine narration = OrvoFramework::GameUtility::PlayAndWaitAudioClip(std::move(clip));
    co_await narration;
  }
  SetMaskActive(false);
}

void TdChapterPage::StartDelayedEnd(std::string clip, std::string nodeName) {
  // A second completion while the ending runs would record and move on twice.
  if (ending_) return;
  ending_ = true;
  StartRoutine(DelayedEnd(std::move(clip), std::move(nodeName)));
}

engine::Routine TdChapterPage::DelayedEnd(std::string clip, std::string nodeName) {
  SetNodeActive(nodeName, true);
  engine::Routine narration = OrvoFramework::GameUtility::PlayAndWaitAudioClip(std::move(clip));
  co_await narration;
  co_await engine::Seconds(3.0);
  AutoNextTask();
}

}  // namespace orvo::train
