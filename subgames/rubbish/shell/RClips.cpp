/*
 * Loads clips by address and plays them on the single-sound channel. LoadClip hands the result to
 * its caller, who can then play it and wait for its length; LoadAndPlaySingle joins the first two
 * steps.
 */
#include "subgames/rubbish/shell/RClips.h"

#include "engine/audio/AudioClip.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"

namespace orvo::rubbish {

// `out` is written only after the load, so the caller's variable must live until then; callers
// keep it in their own routine and await this one.
engine::Routine LoadClip(std::string address, ClipPtr* out) {
  ClipPtr clip;
  engine::Routine load = OrvoFramework::GameUtility::GetAudioClipByResources(
      std::move(address), [&clip](OrvoFramework::GameUtility::AudioClipPtr c) { clip = std::move(c); });
  co_await load;
  *out = std::move(clip);
}

void PlaySingle(const ClipPtr& clip) {
  if (!clip) return;
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
}

double LengthOf(const ClipPtr& clip) { return engine::audio::AudioClip::LengthOf(clip); }

engine::Routine WaitLength(ClipPtr clip) {
  const double length = LengthOf(clip);
  if (length > 0) co_await engine::Seconds(length);
}

engine::Routine LoadAndPlaySingle(std::string address) {
  ClipPtr clip;
  engine::Routine load = LoadClip(std::move(address), &clip);
  co_await load;
  PlaySingle(clip);
}

}  // namespace orvo::rubbish
