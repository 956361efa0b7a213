/*
 * Leads a moving train view through three guided steps, each a voice clip followed by a guide
 * button. A click hides the button and starts what comes next: the first plays the horn scene and
 * then step 1, the second switches the light and resumes the zoom, the third stops the motion and
 * ends the chapter. Step 2 is started by the end of the zoom and not by a click, so _moveTween
 * also serves as the chapter's clock and has to be resumed after a pause.
 */
#include "subgames/train/chapter13/Chapter13.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdGuideButtons.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

// ---- the page ----

Chapter13LevelPlay* Chapter13MainUI::Play() const { return MainPlayAs<Chapter13LevelPlay>(); }

// The train is already moving while the opening narration plays.
void Chapter13MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

engine::Routine Chapter13MainUI::StartGame() {
  // The mask stays for the whole chapter: the guide buttons above it are the only input.
  engine::Routine narration = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter13KCB);
  co_await narration;
  // Waiting for the narration first keeps the voice of step 0 from talking over it.
  if (auto* play = Play()) play->StartGuide(0);
}

// ---- the cab ----

void Chapter13LevelPlay::GameStart() {
  guideVoices = {TdConstants::Chapter13Guide0, TdConstants::Chapter13Guide1, TdConstants::Chapter13Guide2};
  isLightOpened = false;
  Show(lightEff, false);
  SetupGuideButtonListeners();
  // -1 matches no button, so all of them stay hidden until a step's voice has been played.
  SetGuideBtnShow(-1);
  if (guideBtns.size() != kSteps) OrvoFramework::Log::Error("chapter 13: the cab has " + std::to_string(guideBtns.size()) + " guide buttons");
  TrainMove();
}

void Chapter13LevelPlay::SetupGuideButtonListeners() {
  // The handler receives a button's place in guideBtns, so the buttons must stand in the order of
  // the steps.
  BindGuideButtons(guideBtns, this, &Chapter13LevelPlay::HandleGuideButtonClick);
}

void Chapter13LevelPlay::SetGuideBtnShow(int index) { ShowOnlyGuideButton(guideBtns, index); }

void Chapter13LevelPlay::TrainMove() {
  if (auto* a = animator.get()) {
    a->Play(kRotateAnim);
  } else {
    OrvoFramework::Log::Error("chapter 13: no cab animator");
  }
  // Ends the tweens of an earlier start, so that two of them do not move the same node.
  StopTweens();
  // The shake has no end of its own and goes on until StopTweens.
  if (auto* bg = shakeBg.get())
    _shakeTween = engine::tween::ShakePositionEndless(bg->transform(), kShakeCycle, kShakeStrength, 10, 90.0f, false);
  auto* bg = moveBg.get();
  if (bg == nullptr) return;
  engine::Ref<Chapter13LevelPlay> self(this);
  // A paused tween does not advance, so the time spent in pauses is added to kZoomSeconds before
  // the zoom ends and step 2 begins.
  _moveTween = engine::tween::Scale(bg->transform(), engine::Vec3{kZoomScale, kZoomScale, kZoomScale}, kZoomSeconds)
                   .SetEase(engine::tween::Ease::Linear)
                   .OnComplete([self] {
                     if (auto* play = self.get()) play->StartGuide(2);
                   });
}

// One number serves as the state, the index of the voice and the index of the button. A step
// outside the range is ignored.
void Chapter13LevelPlay::StartGuide(int step) {
  if (step < 0 || step >= kSteps || step >= static_cast<int>(guideVoices.size())) return;
  state = static_cast<EChapter13ProcessState>(step);
  StartRoutine(PlayGuideVoice(guideVoices[static_cast<size_t>(step)], step));
}

engine::Routine Chapter13LevelPlay::PlayGuideVoice(std::string audioName, int step) {
  // These two steps let the view run on for kPauseAfter and then halt it. PlayVoice and the light
  // button set it going again.
  if (step == static_cast<int>(EChapter13ProcessState::Guide1) || step == static_cast<int>(EChapter13ProcessState::Guide2)) {
    co_await engine::Seconds(kPauseAfter);
    // The view stops and waits for the child.
    _moveTween.Pause();
  }
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(std::move(audioName));
  co_await voice;
  // The button appears after the voice is over, so the child hears the whole instruction before
  // being able to click.
  SetGuideBtnShow(step);
}

void Chapter13LevelPlay::HandleGuideButtonClick(int index) {
  // Hiding the buttons first means a step's button cannot be clicked again while its effect runs.
  SetGuideBtnShow(-1);
  switch (index) {
    case 0:
      StartRoutine(PlayVoice());
      break;
    case 1:
      // GameStart leaves the light off, so the first click turns it on.
      isLightOpened = !isLightOpened;
      Show(lightEff, isLightOpened);
      // The brake's step comes with the end of the zoom.
      _moveTween.Play();
      break;
    case 2:
      StartRoutine(StopMove());
      // StopMove ends the tweens but does not touch the animator, which is reset here.
      if (auto* a = animator.get()) a->Rebind();
      break;
    default:
      break;
  }
}

void Chapter13LevelPlay::SetItemState(bool isShowCommonState) {
  for (const auto& sheep : animals) {
    if (auto* s = sheep.get()) s->SwitchState(isShowCommonState);
  }
}

// Sounds the horn, startles the animals after kStartleAfter and keeps that look while both cries
// are played and the horn's length passes. Then the common look returns.
engine::Routine Chapter13LevelPlay::PlayVoice() {
  double horn = 0.0;
  engine::Routine play = PlaySingleThen(TdConstants::Chapter7Horn, [&horn](double length) { horn = length; });
  co_await play;
  co_await engine::Seconds(kStartleAfter);
  SetItemState(false);
  engine::Routine bleat = GameUtility::PlayMultipleSoundAudioClip(TdConstants::Chapter13Sheep);
  co_await bleat;
  engine::Routine cry = GameUtility::PlayMultipleSoundAudioClip(TdConstants::Chapter13Surprise);
  co_await cry;
  co_await engine::Seconds(horn);
  // The zoom is set running right after this and before step 1, because its end is what brings
  // step 2.
  SetItemState(true);
  _moveTween.Play();
  StartGuide(1);
}

// The motion stops at once, and the still view is held for kEndAfter before the chapter completes.
engine::Routine Chapter13LevelPlay::StopMove() {
  StopTweens();
  co_await engine::Seconds(kEndAfter);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter13CompleteEvent::Create(true));
}

// The handles are emptied after the kill, so a second call, as from OnDestroy after StopMove, no
// longer refers to the old tweens.
void Chapter13LevelPlay::StopTweens() {
  _shakeTween.Kill();
  _shakeTween = {};
  _moveTween.Kill();
  _moveTween = {};
}

void Chapter13LevelPlay::OnDestroy() {
  // Leaving the chapter early skips StopMove, so the endless shake has to be ended here, before
  // the base class cleans up.
  StopTweens();
  UILogicBase::OnDestroy();
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter13MainUI, "Chapter13MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter13Template, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::Chapter13ResponseItem, "Chapter13ResponseItem") { T::TwoLooksFields(t); }
// guideVoices, isLightOpened and the tweens have no entry: GameStart and TrainMove set them at
// each start.
ENGINE_REGISTER_TYPE(T::Chapter13LevelPlay, "Chapter13LevelPlay") {
  using L = T::Chapter13LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("lightEff", &L::lightEff);
  t.Field("animals", &L::animals);
  t.Field("moveBg", &L::moveBg);
  t.Field("shakeBg", &L::shakeBg);
  t.Field("guideBtns", &L::guideBtns);
  t.Field("animator", &L::animator);
}
