/*
 * Runs the two pictures of the chapter: a tapped shape lights up, has its name spoken and reports
 * its kind to the play. The play counts distinct kinds, moves from the first picture to the second
 * and then ends the chapter. The mask goes up when a shape is found and comes down only when the
 * play is ready for the next tap. The idle hint follows the same rhythm, cleared on a new find and
 * armed again when the mask is lowered. Routines started here also replay the field animation and
 * undo a stopped talk.
 */
#include "subgames/shapes/chapter1/GChapter1Play.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/sound/SoundComponent.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/shapes/chapter1/GChapter1MainUI.h"
#include "subgames/shapes/play/ChapterEnd.h"
#include "subgames/shapes/play/ClipPlayback.h"
#include "subgames/shapes/play/HintTimer.h"
#include "subgames/shapes/play/SceneObjects.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

using OrvoFramework::GameUtility;
using C = GraphConstants;

std::string GraphVoiceOf(EGraphType type) {
  switch (type) {
    case EGraphType::YuanXing:
      return C::GChapter1YuanXing;
    case EGraphType::HuXing:
      return C::GChapter1HuXing;
    case EGraphType::TiXing:
      return C::GChapter1TiXing;
    case EGraphType::SanJiaoXing:
      return C::GChapter1SanJiaoXing;
    case EGraphType::LingXing:
      return C::GChapter1LingXing;
    case EGraphType::ChangFangXing:
      return C::GChapter1ChangFangXing;
    case EGraphType::ShanXing:
      return C::GChapter1ShanXing;
    case EGraphType::BanYuanXing:
      return C::GChapter1BanYuanXing;
    case EGraphType::PingXingSiBian:
      return C::GChapter1PXSBXing;
  }
  return "";
}

// ---- one shape ----

void GChapter1ResponseItem::Awake() {
  FindLooks(transform());
  ListenToButton(this, true);
}

// Takes the listener off again, so the button does not call an item that is gone.
void GChapter1ResponseItem::OnDestroy() { ListenToButton(this, false); }

std::string GChapter1ResponseItem::GetGraphVoice() const { return GraphVoiceOf(graphType); }

// The tap sound plays even for a shape already found; the rest happens once per shape.
void GChapter1ResponseItem::OnClickItem() {
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::GChapter1ClickVoice));
  if (isSelected) return;
  kit::TimeToolkit::ClearAllTimer();
  // Set before the routine starts, so a quick second tap cannot report the shape twice.
  isSelected = true;
  StartRoutine(Found());
}

// Raises the mask and leaves it to SetClickCorrect to lower it, or to keep it up when the picture
// is complete.
engine::Routine GChapter1ResponseItem::Found() {
  if (auto* p = play.get()) p->SetMask(true);
  // The shape lights whether or not its clip arrives.
  SetHighLight();
  engine::Routine highlight = GameUtility::PlayAndWaitAudioClip(C::GChapter1HighLightVoice);
  co_await highlight;
  co_await engine::Seconds(0.5);
  engine::Routine name = GameUtility::PlayAndWaitAudioClip(GetGraphVoice());
  co_await name;
  if (auto* p = play.get()) p->SetClickCorrect(graphType);
}

// ---- the play ----

void GChapter1Play::GameStart() {
  anim = engine::Ref<engine::anim::Animator>(sceneObject()->GetComponent<engine::anim::Animator>());
  if (!mainUI) {
    if (auto* page = sceneObject()->GetComponentInParent<GChapter1MainUI>())
      mainUI = engine::Ref<GChapter1MainUI>(page);
  }
  // boundStop_ remembers the button already bound, so a second GameStart does not add the listener
  // twice.
  if (auto* button = stopAIBtn.get(); button != nullptr && button != boundStop_.get()) {
    button->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &GChapter1Play::HandlerStopBtn));
    boundStop_ = stopAIBtn;
  }
  curLevel = 1;
  levelCompleteType.clear();
  SetShowLevel(1);
}

void GChapter1Play::OnDestroy() {
  // Uses the button that was actually bound, which may differ from stopAIBtn if that field has
  // changed since.
  if (auto* button = boundStop_.get()) {
    button->onClick.RemoveListener(
        engine::ListenerEvent<>::Handler::Bind(this, &GChapter1Play::HandlerStopBtn));
  }
  UILogicBase::OnDestroy();
}

void GChapter1Play::SetShowLevel(int level) {
  SetActive(level1, level == 1);
  SetActive(level2, level == 2);
}

void GChapter1Play::PlayAnim(const std::string& name) {
  auto* animator = anim.get();
  if (animator == nullptr) return;
  // Resets the animator and plays from time 0, so a state that is already showing starts over. The
  // repeated field animation depends on this.
  animator->Rebind();
  animator->Play(name, -1, 0.0f);
}

void GChapter1Play::RefreshFishTimer() {
  // One loop at a time, or two would restart the animation at different moments.
  StopFishTimer();
  fishCoroutine = StartRoutine(FishTimerCoroutine());
}

void GChapter1Play::StopFishTimer() {
  if (fishCoroutine) StopRoutine(fishCoroutine);
  fishCoroutine = {};
}

engine::Routine GChapter1Play::FishTimerCoroutine() {
  // Waits before the first replay, because the callers have just played the animation themselves.
  // The loop ends only when its routine is stopped.
  for (;;) {
    co_await engine::Seconds(kFishSeconds);
    PlayAnim("mMainPlay_Move");
  }
}

void GChapter1Play::RefreshGuideimer() {
  HintTimer::Restart(kGuideSeconds, this, &GChapter1Play::PlayGuideVoice, this);
}

void GChapter1Play::StopGuideTimer() { kit::TimeToolkit::ClearAllTimer(); }

// Arms the timer again at its end, so the hint repeats for as long as the child stays idle.
engine::Routine GChapter1Play::PlayGuideVoice() {
  SetMask(true);
  engine::Routine hint = GameUtility::PlayAndWaitAudioClip(C::GChapterGuideVoice);
  co_await hint;
  SetMask(false);
  RefreshGuideimer();
}

void GChapter1Play::SetMask(bool active) {
  if (auto* page = mainUI.get()) page->SetMaskActive(active);
}

std::vector<engine::Ref<GChapter1ResponseItem>>& GChapter1Play::CurrentGraphs() {
  // Any level other than 2 falls back to the first picture.
  return curLevel == 2 ? level2Graphs : level1Graphs;
}

// Counts kinds, not shapes: two shapes of kind YuanXing and one of HuXing leave found at 2. A
// repeated kind only lowers the mask and restarts the hint.
void GChapter1Play::SetClickCorrect(EGraphType type) {
  const auto kind = static_cast<int32_t>(type);
  if (std::find(levelCompleteType.begin(), levelCompleteType.end(), kind) == levelCompleteType.end()) {
    levelCompleteType.push_back(kind);
    const int found = static_cast<int>(levelCompleteType.size());
    if (curLevel == 1 && found == kLevel1Kinds) {
      // Returns with the mask still up, as the closing sequence goes on under it.
      StartRoutine(CompleteAll());
      return;
    }
    if (curLevel == 2 && found == kLevel2Kinds) {
      StartRoutine(GameEnd());
      return;
    }
  }
  SetMask(false);
  RefreshGuideimer();
}

void GChapter1Play::SetCompleteOther() {
  for (auto& ref : CurrentGraphs()) {
    auto* item = ref.get();
    if (item == nullptr || item->isSelected) continue;
    // Marks the shapes nobody tapped as found, so a later tap on them plays only the tap sound and
    // reports no kind.
    item->isSelected = true;
    item->SetHighLight();
  }
}

engine::Routine GChapter1Play::LightAll() {
  SetMask(true);
  // Filled in by the playback. The shapes light up when the clip has been started, and the wait
  // below lasts for its length.
  double length = 0;
  engine::Routine all = ClipPlayback::Play(C::GChapter1CompleteAll, &length);
  co_await all;
  SetCompleteOther();
  SetActive(effNode, true);
  co_await engine::Seconds(length);
}

engine::Routine GChapter1Play::CompleteAll() {
  engine::Routine lit = LightAll();
  co_await lit;
  co_await engine::Seconds(1.0);

  SetActive(effNode, false);
  // Changed only after LightAll, which uses curLevel to choose the shapes to light.
  curLevel = 2;
  if (auto* animator = anim.get()) animator->Rebind();
  // Otherwise the loop could replay the field animation in the middle of the change of picture.
  StopFishTimer();
  PlayAnim("mMainPlay_Empty");
  co_await engine::Seconds(0.1);

  PlayAnim("mMainPlay_in");
  SetShowLevel(2);
  PlayAnim("mMainPlay_Move");
  for (int i = 0; i < kDingCount; ++i) {
    engine::Routine ding = GameUtility::PlaySingleSoundAudioClip(C::GChapter1Ding);
    co_await ding;
    co_await engine::Seconds(kDingSeconds);
  }

  // Kinds found in the first picture count afresh in the second, so the list is emptied before the
  // mask comes down.
  levelCompleteType.clear();
  RefreshFishTimer();
  SetMask(false);
  RefreshGuideimer();
}

// Leaves the mask up and the hint unarmed, since no more taps are expected after the second
// picture.
engine::Routine GChapter1Play::GameEnd() {
  engine::Routine lit = LightAll();
  co_await lit;
  SetActive(effNode, false);
  co_await engine::Seconds(1.0);

  engine::Routine end = ChapterEnd::Play<GChapter1CompleteEvent>(ChapterEnd::Objects({yellowStar, succImg}),
                                                                 C::GChapter1EndVoice);
  co_await end;
}

void GChapter1Play::ShowTalk(int index) {
  SetActive(aiTalk, true);
  // Index 2 shows only the third picture; an index outside the list hides them all.
  for (size_t i = 0; i < talkImgs.size(); ++i) SetActive(talkImgs[i], static_cast<int>(i) == index);
}

void GChapter1Play::CloseTalk() { SetActive(aiTalk, false); }

void GChapter1Play::HandlerStopBtn() {
  auto* page = mainUI.get();
  if (page == nullptr || !page->playAIVoiceCoroutine) return;
  // Lowered first, so a clip still loading is dropped when it arrives.
  page->isPlayingAIVoice = false;
  // The page started the routine, so the page has to stop it.
  page->StopRoutine(page->playAIVoiceCoroutine);
  page->playAIVoiceCoroutine = {};
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopSingleSound();
  // A stopped routine never reaches its own last steps, so closing the talk, lowering the mask and
  // arming the hint are done here.
  CloseTalk();
  SetMask(false);
  RefreshGuideimer();
}

}  // namespace orvo::shapes

namespace S = orvo::shapes;

// isSelected is not registered: it is progress made during play, not part of the content.
ENGINE_REGISTER_TYPE(S::GChapter1ResponseItem, "GChapter1ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("graphType", &S::GChapter1ResponseItem::graphType);
  t.Field("play", &S::GChapter1ResponseItem::play);
}

ENGINE_REGISTER_TYPE(S::GChapter1Play, "GChapter1Play") {
  using P = S::GChapter1Play;
  t.Base<OrvoFramework::UILogicBase>();
  // May be left unset in the content, as GameStart then looks for the page among the parents. The
  // animator, the current level and the bound button are not registered because GameStart sets
  // them.
  t.Field("mainUI", &P::mainUI);
  t.Field("level1", &P::level1);
  t.Field("level2", &P::level2);
  t.Field("level1Graphs", &P::level1Graphs);
  t.Field("level2Graphs", &P::level2Graphs);
  t.Field("succImg", &P::succImg);
  t.Field("effNode", &P::effNode);
  t.Field("yellowStar", &P::yellowStar);
  t.Field("aiTalk", &P::aiTalk);
  t.Field("talkImgs", &P::talkImgs);
  t.Field("stopAIBtn", &P::stopAIBtn);
}
