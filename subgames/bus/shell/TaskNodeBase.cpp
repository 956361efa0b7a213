/*
 * Gives act scenes their shared sound routines and their closing step. The waiting variants pass
 * straight to GameUtility, while the two with a length callback go through PlayClipThen and end
 * without waiting for the sound to finish. CloseAfter leads to CloseScene, which sets the flag
 * that EndGame reports.
 */
#include "subgames/bus/shell/TaskNodeBase.h"

#include "engine/core/TypeBuilder.h"
#include "engine/tween/TweenSystem.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

using OrvoFramework::GameUtility;

// The parameters are taken by value because the coroutine outlives the call and needs its own
// copies after it suspends.
engine::Routine PlayClipThen(std::string clipName, bool single, std::function<void(float)> clipLength) {
  // Lives in the coroutine frame, so the reference captured by `keep` stays valid across the
  // co_await.
  GameUtility::AudioClipPtr clip;
  // Named before the co_await: GCC 12 destroys a temporary made inside a co_await expression twice.
  std::function<void(GameUtility::AudioClipPtr)> keep = [&clip](GameUtility::AudioClipPtr c) {
    clip = std::move(c);
  };
  co_await GameUtility::GetAudioClipByResources(clipName, std::move(keep));
  float length = 0.0f;
  if (clip) {
    length = GameUtility::GetAudioClipLength(clip);
    if (auto* audio = OrvoFramework::GameMain::Audio()) {
      if (single) {
        audio->PlaySingleSound(clip, false, 1.0f);
      } else {
        audio->PlayMultipleSound(clip, false, 1.0f);
      }
    }
  }
  // Runs whether or not a clip or an audio manager was found; a found clip reports its length even
  // when nothing could play it.
  if (clipLength) clipLength(length);
}

engine::Routine TaskNodeBase::PlayAndWaitAudioClip(std::string clipName) {
  return GameUtility::PlayAndWaitAudioClip(std::move(clipName));
}
engine::Routine TaskNodeBase::PlayMultipleAndWaitAudioClip(std::string clipName) {
  return GameUtility::PlayMultipleAndWaitAudioClip(std::move(clipName));
}
engine::Routine TaskNodeBase::PlaySingleAudioClip(std::string clipName,
                                                  std::function<void(float)> clipLength) {
  return PlayClipThen(std::move(clipName), true, std::move(clipLength));
}
engine::Routine TaskNodeBase::PlayMultipleAudioClip(std::string clipName,
                                                    std::function<void(float)> clipLength) {
  return PlayClipThen(std::move(clipName), false, std::move(clipLength));
}

engine::Routine TaskNodeBase::FrameThenPrompt(std::string clipName) {
  co_await engine::NextFrame();
  // A named local rather than a temporary in the co_await, as with `keep` in PlayClipThen.
  engine::Routine prompt = PlayAndWaitAudioClip(std::move(clipName));
  co_await prompt;
}

engine::Routine TaskNodeBase::CloseAfter(float seconds) {
  co_await engine::NextFrame();
  co_await engine::Seconds(seconds);
  CloseScene();
}

void TaskNodeBase::CloseScene() {
  GameEnd = true;
  engine::tween::KillAllTweens();
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopSingleSound();
  kit::TimeToolkit::ClearAllTimer();
  // Kept last, since CloseAfter reaches this from inside one of the routines being stopped.
  StopAllRoutines();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::TaskNodeBase, "TaskNodeBase") { t.Base<engine::Behaviour>(); }
