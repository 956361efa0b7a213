/*
 * Loads a clip, starts it on the single-sound channel and passes its length on. `then` runs when
 * playback starts, not when it ends, so a follow-up has to wait out the length itself.
 */
#include "subgames/train/shell/TdSound.h"

#include "engine/audio/AudioClip.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"

namespace orvo::train {

engine::Routine PlaySingleThen(std::string address, std::function<void(double length)> then) {
  double length = 0.0;
  co_await OrvoFramework::GameUtility::GetAudioClipByResources(
      std::move(address), [&length](OrvoFramework::GameUtility::AudioClipPtr clip) {
        if (!clip) return;
        length = engine::audio::AudioClip::LengthOf(clip);
        if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
      });
  if (then) then(length);
}

}  // namespace orvo::train
