/*
 * Walks the child through starting, driving and stopping a train in six guided steps. StartGuide
 * plays a step's voice and then shows that step's button; HandleGuideButtonClick hides the button,
 * acts on the cab and usually starts the next step. Step 4 differs: it starts when the zoom begun
 * by TrainMove completes. _shakeTween and _moveTween are shared by the steps, so each is killed
 * before a new one replaces it. PlaySuccEff closes the chain with the completion event.
 */
#include "subgames/train/chapter7/Chapter7.h"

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

namespace orvo::train {

using OrvoFramework::GameUtility;

// ---- the page ----

Chapter7LevelPlay* Chapter7MainUI::Play() const { return MainPlayAs<Chapter7LevelPlay>(); }

// GameStart has to run before the first StartGuide: it fills guideVoices, and StartGuide returns
// silently while that list is empty.
void Chapter7MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

engine::Routine Chapter7MainUI::StartGame() {
  // The mask stays for the whole chapter: the guide buttons above it are the only input.
  engine::Routine narration = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter7KCB);
  co_await narration;
  if (auto* play = Play()) play->StartGuide(0);
}

// ---- the cab ----

void Chapter7LevelPlay::GameStart() {
  guideVoices = {TdConstants::Chapter7Guide0, TdConstants::Chapter7Guide1, TdConstants::Chapter7Guide2,
                 TdConstants::Chapter7Guide3, TdConstants::Chapter7Guide4, TdConstants::Chapter7Guide5};
  SetupGuideButtonListeners();
  _isOpenLight = false;
  Show(lightImg, false);
  // In these two calls true means power off and accelerator released, so the cab starts idle.
  SetStartPowerState(true);
  SetAcceleratorState(true);
  Show(succImg, false);
  SetGuideBtnShow(-1);
  if (guideBtns.size() != kSteps) OrvoFramework::Log::Error("chapter 7: the cab has " + std::to_string(guideBtns.size()) + " guide buttons");
}

void Chapter7LevelPlay::SetupGuideButtonListeners() {
  BindGuideButtons(guideBtns, this, &Chapter7LevelPlay::HandleGuideButtonClick);
}

void Chapter7LevelPlay::SetStartPowerState(bool off) {
  Show(powerState1, off);
  Show(powerState2, !off);
}

void Chapter7LevelPlay::SetAcceleratorState(bool released) {
  Show(acceleratorState1, released);
  Show(acceleratorState2, !released);
}

void Chapter7LevelPlay::SetSuccImg(bool active) { Show(succImg, active); }

void Chapter7LevelPlay::SetGuideBtnShow(int index) { ShowOnlyGuideButton(guideBtns, index); }

// A step outside the range or without a voice is dropped without a message, and state keeps its
// old value.
void Chapter7LevelPlay::StartGuide(int step) {
  if (step < 0 || step >= kSteps || step >= static_cast<int>(guideVoices.size())) return;
  state = static_cast<EProcessState>(step);
  StartRoutine(PlayGuideVoice(guideVoices[static_cast<size_t>(step)], step));
}

engine::Routine Chapter7LevelPlay::PlayGuideVoice(std::string audioName, int step) {
  // In these two states the zoom runs on for kPauseAfter seconds and is halted before the voice
  // begins.
  if (step == static_cast<int>(EProcessState::Guide3) || step == static_cast<int>(EProcessState::Guide4)) {
    co_await engine::Seconds(kPauseAfter);
    // The train stops and waits for the child.
    _moveTween.Pause();
  }
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(std::move(audioName));
  co_await voice;
  // The button appears only after the voice, so a step cannot be answered before it has been
  // explained.
  SetGuideBtnShow(step);
}

void Chapter7LevelPlay::HandleGuideButtonClick(int index) {
  // Hidden before anything else, so that a second tap on the same button cannot run the step
  // twice.
  SetGuideBtnShow(-1);
  switch (index) {
    case 0:
      StartRoutine(PlayBtnVoice(TdConstants::Chapter7Switch));
      TrainStartPower(false);
      StartGuide(1);
      break;
    case 1:
      TrainMove();
      StartGuide(2);
      break;
    case 2: {
      // The horn may end after the cab is gone; the callback checks the Ref, where a bare this
      // could dangle. The zoom is set playing and step 3 begins only once the horn has been
      // awaited.
      engine::Ref<Chapter7LevelPlay> self(this);
      StartRoutine(SoundCtrl(TdConstants::Chapter7Horn, [self] {
        if (auto* play = self.get()) {
          play->_moveTween.Play();
          play->StartGuide(3);
        }
      }));
      break;
    }
    case 3:
      StartRoutine(PlayBtnVoice(TdConstants::Chapter7LightSwitch));
      LightCtrl();
      // The next step comes with the end of the zoom.
      _moveTween.Play();
      break;
    case 4:
      TrainChangeSpeed();
      SetAcceleratorState(true);
      if (auto* a = animator.get()) a->Rebind();
      StartGuide(5);
      break;
    case 5:
      StartRoutine(PlayBtnVoice(TdConstants::Chapter7Switch));
      TrainStopPower();
      break;
    default:
      break;
  }
}

// The handle is emptied as well as killed, so no later call works on the old shake.
void Chapter7LevelPlay::StopShake() {
  _shakeTween.Kill();
  _shakeTween = {};
}

// isMove picks the hard shake, otherwise the gentle one is used. The power picture is switched on
// either way, even without a shakeBg. The old shake is stopped first because it is endless and
// would go on beside the new one.
void Chapter7LevelPlay::TrainStartPower(bool isMove) {
  StopShake();
  SetStartPowerState(false);
  auto* bg = shakeBg.get();
  if (bg == nullptr) return;
  _shakeTween = engine::tween::ShakePositionEndless(bg->transform(), isMove ? kHardCycle : kGentleCycle,
                                                    isMove ? kHardStrength : kGentleStrength, 10, 90.0f, false);
}

// The zoom of moveBg is the drive itself: other steps pause and resume it, and its completion
// returns the cab to the gentle shake and opens step 4. moveBg is therefore needed for the chapter
// to go on.
void Chapter7LevelPlay::TrainMove() {
  SetAcceleratorState(false);
  TrainStartPower(true);
  PlayAnim();
  _moveTween.Kill();
  auto* bg = moveBg.get();
  if (bg == nullptr) return;
  engine::Ref<Chapter7LevelPlay> self(this);
  _moveTween = engine::tween::Scale(bg->transform(), engine::Vec3{kZoomScale, kZoomScale, kZoomScale}, kZoomSeconds)
                   .SetEase(engine::tween::Ease::Linear)
                   .OnComplete([self] {
                     if (auto* play = self.get()) {
                       play->TrainStartPower(false);
                       play->StartGuide(4);
                     }
                   });
}

void Chapter7LevelPlay::TrainChangeSpeed() {
  _moveTween.Pause();
  SetAcceleratorState(true);
  TrainStartPower(false);
}

// Both tweens are killed before PlaySuccEff starts, so the scene stands still during the arrival
// voice.
void Chapter7LevelPlay::TrainStopPower() {
  SetStartPowerState(true);
  SetAcceleratorState(true);
  StopShake();
  _moveTween.Kill();
  StartRoutine(PlaySuccEff());
}

// Flips the light instead of setting it; GameStart resets it to off, so the first tap turns it on.
void Chapter7LevelPlay::LightCtrl() {
  _isOpenLight = !_isOpenLight;
  Show(lightImg, _isOpenLight);
}

void Chapter7LevelPlay::PlayAnim() {
  if (auto* a = animator.get()) {
    a->Play("RotateAnim");
  } else {
    OrvoFramework::Log::Error("chapter 7: no cab animator");
  }
}

// The name is taken by value so that the coroutine keeps its own copy across the wait; a reference
// could point to a string that is already gone.
engine::Routine Chapter7LevelPlay::PlayBtnVoice(std::string audioName) {
  engine::Routine sound = GameUtility::PlaySingleSoundAudioClip(std::move(audioName));
  co_await sound;
}

// cb runs only after the clip has been awaited, and an empty cb is allowed.
engine::Routine Chapter7LevelPlay::SoundCtrl(std::string audioName, std::function<void()> cb) {
  engine::Routine sound = GameUtility::PlayAndWaitAudioClip(std::move(audioName));
  co_await sound;
  if (cb) cb();
}

// The mask goes up first, which blocks input during the ending. completed_ is tested after the
// waits, so even if this routine is started twice the event goes out once.
engine::Routine Chapter7LevelPlay::PlaySuccEff() {
  if (auto* page = mainUI.get()) page->SetMaskActive(true);
  Show(succImg, true);
  engine::Routine narration = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter7Arrive);
  co_await narration;
  co_await engine::Seconds(kEndAfter);
  if (completed_) co_return;
  completed_ = true;
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter7CompleteEvent::Create(true));
}

// Gives 0 when the handle holds no tween.
double Chapter7LevelPlay::ShakeCycle() const {
  const engine::tween::Tween* shake = _shakeTween.Get();
  return shake != nullptr ? shake->Duration(false) : 0.0;
}

// The shake never ends by itself, so it has to be killed here, and so does a zoom that is still
// running or paused. Both go before the base class tears down.
void Chapter7LevelPlay::OnDestroy() {
  StopShake();
  _moveTween.Kill();
  UILogicBase::OnDestroy();
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter7MainUI, "Chapter7MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter7Template, OrvoFramework::UIType::RootUILayer);
}
// The tweens, state and guideVoices are set while the chapter runs and are not registered.
ENGINE_REGISTER_TYPE(T::Chapter7LevelPlay, "Chapter7LevelPlay") {
  using L = T::Chapter7LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("shakeBg", &L::shakeBg);
  t.Field("moveBg", &L::moveBg);
  t.Field("lightImg", &L::lightImg);
  t.Field("powerState1", &L::powerState1);
  t.Field("powerState2", &L::powerState2);
  t.Field("acceleratorState1", &L::acceleratorState1);
  t.Field("acceleratorState2", &L::acceleratorState2);
  t.Field("succImg", &L::succImg);
  t.Field("mainUI", &L::mainUI);
  t.Field("animator", &L::animator);
  t.Field("guideBtns", &L::guideBtns);
}
