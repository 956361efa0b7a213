/*
 * Runs two rooms of drop targets up to the end of the chapter. Each correct drop is counted in a
 * target's Succ, and the drop that fills the target calls CheckComplete on the play, which starts
 * PlayCompleteEff for a room whose targets are all complete. After the bedroom's effect the page's
 * StartGuide shows the guide button, and a click on it swaps the bedroom for the bathroom.
 * GameStart has to run first, since it binds that button.
 */
#include "subgames/rubbish/chapter1/RChapter1MainPlay.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "subgames/rubbish/chapter1/RChapter1MainUI.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

namespace {
// An unset reference counts as complete, so it cannot hold up a room; an empty list gives true as
// well.
bool AllComplete(const std::vector<engine::Ref<RChapter1ResponseItem>>& targets) {
  return std::all_of(targets.begin(), targets.end(), [](const auto& t) { return !t || t->IsComplete(); });
}
}  // namespace

// ---- a drop target ----

void RChapter1ResponseItem::Succ() {
  // With three objects and two stars, the drops show objects 0, 1 and 2 but only stars 0 and 1,
  // and the third drop completes the target. With no objects the first drop completes it.
  const int needed = static_cast<int>(correctObj.size());
  if (completeCounts < needed) {
    SetActive(correctObj[static_cast<size_t>(completeCounts)], true);
    if (static_cast<size_t>(completeCounts) < starSkeleton.size())
      SetActive(starSkeleton[static_cast<size_t>(completeCounts)], true);
  }
  ++completeCounts;
  if (completeCounts >= needed && !isComplete) {
    // Set before CheckComplete asks the targets, so this one is counted; it also keeps further
    // drops from reporting again.
    isComplete = true;
    sceneObject()->SetActive(false);
    if (auto* p = play.get()) p->CheckComplete();
  }
}

// ---- a thing to tidy ----

engine::Routine RChapter1DragItem::OnCorrectDrop(RResponseItem&) {
  ClipPtr clip;
  co_await LoadClip(C::CorrectVoice, &clip);
  PlaySingle(clip);
  co_await WaitLength(clip);
  // Comes last, so the item stays in view until the voice's length has passed.
  sceneObject()->SetActive(false);
}

engine::Routine RChapter1DragItem::OnWrongDrop() {
  engine::Routine wrong = LoadAndPlaySingle(C::ErrorVoice);
  co_await wrong;
}

// ---- the play ----

void RChapter1MainPlay::GameStart() {
  // boundGuide_ holds the button already listened to, so another GameStart with the same button
  // adds no second listener.
  if (auto* button = guideBtn.get(); button != nullptr && button != boundGuide_.get()) {
    button->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &RChapter1MainPlay::OnGuideClicked));
    boundGuide_ = guideBtn;
  }
  _isCompleteBedRoom = false;
  _isCompleteBathRoom = false;
  SetGuideBtnShow(false);
  SetShowScene(true);
}

void RChapter1MainPlay::OnDestroy() {
  if (auto* button = boundGuide_.get())
    button->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, &RChapter1MainPlay::OnGuideClicked));
  UILogicBase::OnDestroy();
}

void RChapter1MainPlay::OnGuideClicked() {
  SetGuideBtnShow(false);
  SetShowScene(false);
}

void RChapter1MainPlay::SetGuideBtnShow(bool active) {
  if (auto* button = guideBtn.get()) button->sceneObject()->SetActive(active);
}

void RChapter1MainPlay::SetShowScene(bool isShowBedRoom) {
  SetActive(bedRoomObj, isShowBedRoom);
  SetActive(bathRoomObj, !isShowBedRoom);
}

void RChapter1MainPlay::SetPageMask(bool active) {
  if (auto* page = mainUI.get()) page->SetMaskActive(active);
}

void RChapter1MainPlay::CheckComplete() {
  if (!_isCompleteBedRoom && AllComplete(bedRoomResponse)) {
    // Set before the routine starts, so later calls do not repeat this room's effect unless
    // GameStart clears the flag.
    _isCompleteBedRoom = true;
    OrvoFramework::Log::Info("[rubbish] chapter 1 bedroom clean");
    StartRoutine(PlayCompleteEff(0));
  }
  if (!_isCompleteBathRoom && AllComplete(bathRoomResponse)) {
    _isCompleteBathRoom = true;
    OrvoFramework::Log::Info("[rubbish] chapter 1 bathroom clean");
    StartRoutine(PlayCompleteEff(1));
  }
}

engine::Routine RChapter1MainPlay::PlayCompleteEff(int type) {
  ClipPtr clean;
  co_await LoadClip(C::Chapter1AllCleanVoice, &clean);
  co_await engine::Seconds(kBeforeMaskSeconds);
  SetPageMask(true);
  if (auto* animator = (type == 0 ? bedRoomAnim : bathRoomAnim).get())
    animator->Play(type == 0 ? "mBedRoom_in" : "mBathRoom_in");
  co_await engine::Seconds(kBeforeCleanSoundSeconds);
  PlaySingle(clean);
  co_await engine::Seconds(kAfterCleanSoundSeconds);
  if (type == 0) {
    if (auto* page = mainUI.get()) StartRoutine(page->StartGuide());
  }
  // Read after the waits, so a room finished in the meantime counts too.
  if (_isCompleteBedRoom && _isCompleteBathRoom) {
    co_await engine::Seconds(kBeforeCompleteSeconds);
    if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter1CompleteEvent::Create(true));
  } else {
    SetPageMask(false);
  }
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter1ResponseItem, "RChapter1ResponseItem") {
  t.Base<R::RResponseItem>();
  t.Field("play", &R::RChapter1ResponseItem::play);
  t.Field("correctObj", &R::RChapter1ResponseItem::correctObj);
  t.Field("starSkeleton", &R::RChapter1ResponseItem::starSkeleton);
}
ENGINE_REGISTER_TYPE(R::RChapter1DragItem, "RChapter1DragItem") { t.Base<R::RDragItem>(); }
// The completion flags and boundGuide_ are not registered, being state that GameStart sets up.
ENGINE_REGISTER_TYPE(R::RChapter1MainPlay, "RChapter1MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("bedRoomResponse", &R::RChapter1MainPlay::bedRoomResponse);
  t.Field("bathRoomResponse", &R::RChapter1MainPlay::bathRoomResponse);
  t.Field("bedRoomAnim", &R::RChapter1MainPlay::bedRoomAnim);
  t.Field("bathRoomAnim", &R::RChapter1MainPlay::bathRoomAnim);
  t.Field("mainUI", &R::RChapter1MainPlay::mainUI);
  t.Field("bedRoomObj", &R::RChapter1MainPlay::bedRoomObj);
  t.Field("bathRoomObj", &R::RChapter1MainPlay::bathRoomObj);
  t.Field("guideBtn", &R::RChapter1MainPlay::guideBtn);
}
