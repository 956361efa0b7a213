/*
 * Handles a sorting page from the moment a bin counts a piece to the end of the chapter. Each
 * counted piece raises the page mask, then runs a put sound, a burst and, for the bin's first
 * piece, an explanation; both paths meet in AnimEnd, which lowers the mask. A bin that has just
 * become full asks the play to check the others. Once none is open, the mask goes up again for the
 * closing sounds and the reward, and an event reports the chapter complete.
 */
#include "subgames/rubbish/chapter18/RChapter18MainUI.h"

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;
using OrvoFramework::GameUtility;

// ---- a bin ----

const char* RChapter18ResponseItem::FirstClipOf(int type) {
  switch (type) {
    case 0: return C::Chapter18CorrectZhi;
    case 1: return C::Chapter18CorrectPingzi;
    case 2: return C::Chapter18CorrectYifu;
    case 3: return C::Chapter18CorrectXie;
    default: return "";
  }
}

void RChapter18ResponseItem::OnDestroy() {
  // The burst's callback holds a bare this, so the burst is stopped before the bin goes away.
  burst_.Stop();
  RResponseItem::OnDestroy();
}

void RChapter18ResponseItem::SetPageMask(bool active) {
  if (auto* p = play.get()) p->SetPageMask(active);
}

void RChapter18ResponseItem::Succ() {
  curCounts += 1;
  OrvoFramework::Log::Info("[rubbish] chapter 18 bin " + std::to_string(type) + " has " + std::to_string(curCounts) +
                           " of " + std::to_string(completeCounts));
  SetPageMask(true);
  StartRoutine(PlayCorrectEff());
}

engine::Routine RChapter18ResponseItem::PlayCorrectEff() {
  engine::Routine put = LoadAndPlaySingle(C::Chapter18Put);
  co_await put;
  burst_.Play(*this, skeleAnim, "chapter 18", [this] { OnAnimationComplete(); });
}

void RChapter18ResponseItem::OnAnimationComplete() {
  // The count is read when the burst ends, not when the piece was dropped. The mask raised in Succ
  // keeps another piece from raising it in between, which would lose the first explanation.
  if (curCounts == 1) {
    StartRoutine(FirstEff());
  } else {
    AnimEnd();
  }
}

engine::Routine RChapter18ResponseItem::FirstEff() {
  if (const std::string clip = FirstClipOf(type); !clip.empty()) {
    engine::Routine voice = GameUtility::PlayAndWaitAudioClip(clip);
    co_await voice;
  }
  AnimEnd();
}

void RChapter18ResponseItem::AnimEnd() {
  // The mask comes down before the check for a reason: CheckCompleteAll may raise it again for the
  // ending, and lowering it afterwards would undo that.
  SetPageMask(false);
  // With completeCounts 3, counts 1 and 2 stop here and 3 goes on. isComplete keeps any later
  // piece from starting the ending again.
  if (curCounts < completeCounts || isComplete) return;
  isComplete = true;
  OrvoFramework::Log::Info("[rubbish] chapter 18 bin " + std::to_string(type) + " full");
  if (auto* p = play.get()) p->CheckCompleteAll();
}

// ---- a piece ----

engine::Routine RChapter18DragItem::OnCorrectDrop(RResponseItem&) {
  // Only the piece is hidden; the sound and the burst run as routines of the bin, so they do not
  // depend on it.
  sceneObject()->SetActive(false);
  // Nothing is awaited, but co_return is what makes this function a coroutine and so gives the
  // caller a Routine.
  co_return;
}

engine::Routine RChapter18DragItem::OnWrongDrop() {
  engine::Routine wrong = LoadAndPlaySingle(C::ErrorVoice);
  co_await wrong;
}

// ---- the play ----

void RChapter18MainPlay::SetPageMask(bool active) {
  if (auto* page = mainUI.get()) page->SetMask(active);
}

void RChapter18MainPlay::CheckCompleteAll() {
  for (const auto& bin : items) {
    // Empty entries are skipped, so an unset bin does not block the ending.
    if (bin && !bin->isComplete) return;
  }
  SetPageMask(true);
  StartRoutine(CompleteAll());
}

engine::Routine RChapter18MainPlay::CompleteAll() {
  engine::Routine praise = GameUtility::PlayAndWaitAudioClip(C::Chapter18End);
  co_await praise;
  // The victory sound is shared with chapter 14, so changing that clip changes both chapters.
  engine::Routine victory = LoadAndPlaySingle(C::Chapter14SuccVoice);
  co_await victory;
  SetActive(rewardUI, true);
  co_await engine::Seconds(kAfterVictorySeconds);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter18CompleteEvent::Create(true));
}

// ---- the page ----

RChapter18MainUI::RChapter18MainUI()
    : RChapterPageOf({18, "rChapter18", {C::Chapter18KCB1, C::Chapter18KCB2}, kCloseNothing}) {}

RChapter18MainPlay* RChapter18MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter18MainPlay>() : nullptr;
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter18ResponseItem, "RChapter18ResponseItem") {
  t.Base<R::RResponseItem>();
  t.Field("play", &R::RChapter18ResponseItem::play);
  // This is the number of pieces that fills the bin. With 1, the first piece is explained and then
  // fills the bin in the same pass.
  t.Field("completeCounts", &R::RChapter18ResponseItem::completeCounts);
  t.Field("skeleAnim", &R::RChapter18ResponseItem::skeleAnim);
  // "type" names the component in a template entry, so content sets the kind as "binType".
  t.Field("binType", &R::RChapter18ResponseItem::type);
}
ENGINE_REGISTER_TYPE(R::RChapter18DragItem, "RChapter18DragItem") {
  t.Base<R::RDragItem>();
  t.Field("index", &R::RChapter18DragItem::index);
}
ENGINE_REGISTER_TYPE(R::RChapter18MainPlay, "RChapter18MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("mainUI", &R::RChapter18MainPlay::mainUI);
  // A bin left out of this list is not waited for: the chapter could end while it still lacks
  // pieces.
  t.Field("items", &R::RChapter18MainPlay::items);
  t.Field("rewardUI", &R::RChapter18MainPlay::rewardUI);
}
ENGINE_REGISTER_TYPE(R::RChapter18MainUI, "RChapter18MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter18UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
