/*
 * Runs the spoken opening of the chapter and the assistant's talk, both as routines that wait on
 * clips. The opening ends by lowering the mask and starting the hint timer of GChapter1Play, which
 * runs the game from there. The talk silences that timer, speaks three clips and then hands back
 * to the play. The flag isPlayingAIVoice and the routine handle are shared with the play's stop
 * button, which can cut the talk short at any wait.
 */
#include "subgames/shapes/chapter1/GChapter1MainUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/sound/SoundComponent.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/shapes/chapter1/GChapter1Play.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

using OrvoFramework::GameUtility;
using C = GraphConstants;

// Null when the node is unset or lacks the component, so callers check the result.
GChapter1Play* GChapter1MainUI::Play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<GChapter1Play>() : nullptr;
}

engine::SceneObject* GChapter1MainUI::GuideClickObject() const { return GetVariable("mGuideClick"); }

void GChapter1MainUI::ResolveNodes() {
  AddButtonClick("mAIBtn", Action::Bind(this, &GChapter1MainUI::ClickAiBtnHandle));
  aiVoice = {C::GChapterAI1, C::GChapterAI2, C::GChapterAI3, C::GChapterAI4, C::GChapterAI5};
  guideClick =
      engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("mGuideClick"));
  isPlayingAIVoice = false;
  playAIVoiceCoroutine = {};
}

void GChapter1MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

engine::Routine GChapter1MainUI::StartGame() {
  GChapter1Play* play = Play();
  // The play may be destroyed during a wait, so after the first one it is reached only through
  // this reference.
  engine::Ref<GChapter1Play> held(play);
  if (play != nullptr) play->PlayAnim("mMainPlay_in");
  engine::Routine opening = GameUtility::PlayAndWaitAudioClip(C::GChapter1KCB);
  co_await opening;

  if (auto* p = held.get()) {
    p->PlayAnim("mMainPlay_Move");
    p->RefreshFishTimer();
  }
  engine::Routine guide = GameUtility::PlaySingleSoundAudioClip(C::GChapter1GuideClick);
  co_await guide;
  co_await engine::Seconds(1.0);

  if (auto* hand = GuideClickObject()) hand->SetActive(true);
  co_await engine::Seconds(2.0);
  if (auto* hand = GuideClickObject()) hand->SetActive(false);
  co_await engine::Seconds(2.0);

  engine::Routine second = GameUtility::PlayAndWaitAudioClip(C::GChapter1KCB2);
  co_await second;
  // The hint timer starts only now, so the child's idle time is not counted during the narration.
  SetMaskActive(false);
  if (auto* p = held.get()) p->RefreshGuideimer();
}

void GChapter1MainUI::ClickAiBtnHandle() {
  // One talk at a time: a second talk would leave the first one running where the stop button cannot
  // reach it.
  if (isPlayingAIVoice) return;
  // Set before the routine starts, because the routine drops its clips and quits when the flag is
  // down.
  isPlayingAIVoice = true;
  playAIVoiceCoroutine = StartRoutine(PlayClickAIVoice());
}

engine::Routine GChapter1MainUI::PlayClickAIVoice() {
  engine::Ref<GChapter1Play> play(Play());
  // Keeps the idle hint from speaking over the talk. It is armed again when the talk ends or is
  // stopped.
  kit::TimeToolkit::ClearAllTimer();

  GameUtility::AudioClipPtr clip;
  // A clip that arrives after the talk was stopped is dropped.
  auto take = [this, &clip](GameUtility::AudioClipPtr c) {
    if (isPlayingAIVoice) clip = std::move(c);
  };
  // Starts the clip at once and returns its length, which the caller waits out.
  auto playAndWait = [&clip]() -> double {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
    return GameUtility::GetAudioClipLength(clip);
  };

  engine::Routine chime = GameUtility::GetAudioClipByResources(C::GChapter1ClickAI, take);
  co_await chime;
  if (!isPlayingAIVoice) co_return;
  co_await engine::Seconds(playAndWait());

  // The same index picks the clip and the picture in ShowTalk, so aiVoice and talkImgs must keep
  // the same order.
  const int index = engine::Random::Range(0, static_cast<int>(aiVoice.size()));
  const std::string chosen = aiVoice[static_cast<size_t>(index)];
  if (auto* p = play.get()) p->SetMask(true);
  // Cleared so that a load which delivers nothing does not replay the previous clip.
  clip = nullptr;
  engine::Routine awake = GameUtility::GetAudioClipByResources(C::GChapter1AwakeAI, take);
  co_await awake;
  if (!isPlayingAIVoice) co_return;
  co_await engine::Seconds(playAndWait());
  co_await engine::Seconds(0.5);

  clip = nullptr;
  engine::Routine fact = GameUtility::GetAudioClipByResources(chosen, take);
  co_await fact;
  if (!isPlayingAIVoice) co_return;
  const double length = playAndWait();
  if (auto* p = play.get()) p->ShowTalk(index);
  co_await engine::Seconds(length);

  if (auto* p = play.get()) {
    p->CloseTalk();
    p->SetMask(false);
    p->RefreshGuideimer();
  }
  isPlayingAIVoice = false;
}

}  // namespace orvo::shapes
