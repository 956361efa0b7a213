/*
 * Waits for the clip to load, starts it and reports its length, leaving the caller to wait until
 * it has sounded.
 */
#include "subgames/shapes/play/ClipPlayback.h"

#include "engine/audio/AudioClip.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"

namespace orvo::shapes {

engine::Routine ClipPlayback::Play(std::string address, double* length) {
  OrvoFramework::GameUtility::AudioClipPtr clip;
  co_await OrvoFramework::GameUtility::GetAudioClipByResources(
      std::move(address), [&clip](OrvoFramework::GameUtility::AudioClipPtr c) { clip = std::move(c); });
  if (clip) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
  }
  // Written even without a clip: ChapterEnd reuses one variable, and a stale length would be
  // waited out twice.
  if (length != nullptr) *length = engine::audio::AudioClip::LengthOf(clip);
}

}  // namespace orvo::shapes
