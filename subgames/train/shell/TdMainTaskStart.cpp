/*
 * Runs the start page with two routines started side by side on opening: one loads and plays the
 * music, the other leads from the narration to the button's animation and then arms the button.
 * The click handler is bound from the beginning, but `_isPlaySoundEnd` decides whether a tap
 * counts. An armed tap finishes page 1 through the navigator's FinishPage.
 */
#include "subgames/train/shell/TdMainTaskStart.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdMainTaskHelperPage.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

void TdMainTaskStart::OnOpen(const OrvoFramework::UIArgs&) {
  UILogicBase::OnOpen({});
  // Cleared before StartGame runs, so a page opened again waits for its narration again.
  _isPlaySoundEnd = false;
  StartRoutine(PlayBGM());
  AddButtonClick("mStartGameBtn", Action::Bind(this, &TdMainTaskStart::OnClickStartBtn));
  engine::Transform* button = transform().Find("mStartGameBtn");
  animator = engine::Ref<engine::anim::Animator>(
      button != nullptr ? button->object().GetComponent<engine::anim::Animator>() : nullptr);
  // Started last because StartGame reads `animator`, which has to be looked up by then.
  StartRoutine(StartGame());
}

void TdMainTaskStart::OnClose() {
  UILogicBase::OnClose();
  // Without this, a page closed during the narration could still play the animation and arm its
  // button afterwards.
  StopAllRoutines();
}

engine::Routine TdMainTaskStart::PlayBGM() {
  co_await GameUtility::GetAudioClipByResources(TdConstants::BGMVoice, [](GameUtility::AudioClipPtr clip) {
    if (!clip) return;
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlayBackgroundMusic(clip, true, 1.0f);
  });
}

engine::Routine TdMainTaskStart::StartGame() {
  // A missing intro ends at once, so the button still arms.
  engine::Routine intro = GameUtility::PlayAndWaitAudioClip(TdConstants::NpcStart);
  co_await intro;
  if (auto* a = animator.get()) {
    a->Play("StartBtnAnim");
  } else {
    OrvoFramework::Log::Error("start page: no animator on mStartGameBtn");
  }
  co_await engine::Seconds(kArmDelaySeconds);
  _isPlaySoundEnd = true;
}

void TdMainTaskStart::OnClickStartBtn() {
  // An early tap is dropped, not remembered; the child has to tap again once the button is armed.
  if (!_isPlaySoundEnd) return;
  AutoNextTask();
}

void TdMainTaskStart::AutoNextTask() { TdMainTaskHelperPage::FinishPage(1); }

}  // namespace orvo::train
