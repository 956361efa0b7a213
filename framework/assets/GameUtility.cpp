#include "framework/assets/GameUtility.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/Asset.h"
#include "framework/sound/Sound.h"

namespace OrvoFramework {
namespace {

enum class Channel { Single, Multiple };

engine::Routine PlayClip(std::string clipName, Channel channel, bool loop, bool wait) {
  GameUtility::AudioClipPtr clip;
  double length = 0.0;
  // Named before the co_await: GCC 12 destroys a temporary made inside a co_await expression twice.
  std::function<void(GameUtility::AudioClipPtr)> keep = [&clip](GameUtility::AudioClipPtr delivered) {
    clip = std::move(delivered);
  };
  co_await GameUtility::GetAudioClipByResources(clipName, std::move(keep));
  if (clip) {
    length = engine::audio::AudioClip::LengthOf(clip);
    if (channel == Channel::Single) Sound::PlaySingleSound(clip, loop, 1.0f);
    else Sound::PlayMultipleSound(clip, loop, 1.0f);
  }
  if (clip && wait) co_await engine::Seconds(length);
}

}  // namespace

GameUtility::ClipMap& GameUtility::AudioClips() {
  static ClipMap* clips = new ClipMap();
  return *clips;
}

engine::Routine GameUtility::GetAudioClipByResources(std::string resourcesPath,
                                                     std::function<void(AudioClipPtr)> audio) {
  return GetAudioClipByResources(AudioClips(), std::move(resourcesPath), std::move(audio));
}

engine::Routine GameUtility::GetAudioClipByResources(ClipMap& cache, std::string resourcesPath,
                                                     std::function<void(AudioClipPtr)> audio) {
  // The load runs on the framework's routine runner and may complete after this routine was stopped,
  // so its callback writes into a holder it shares instead of into this frame.
  const auto holder = std::make_shared<AudioClipPtr>();
  const auto cached = cache.find(resourcesPath);
  const bool wasCached = cached != cache.end();
  if (wasCached) {
    *holder = cached->second;
  } else {
    // Named before the co_await: GCC 12 destroys a temporary made inside a co_await expression twice.
    std::function<void(AudioClipPtr)> keep = [holder](AudioClipPtr clip) { *holder = std::move(clip); };
    co_await Asset::IELoadAsync<engine::audio::AudioClip>(resourcesPath, std::move(keep));
    if (!*holder) {
      Log::Error("未找到音频 {0}", resourcesPath);
    } else {
      // Two overlapping first loads of one address: the first stored clip stays, both callers get a clip.
      cache.emplace(resourcesPath, *holder);
      engine::Log::Debug("[clip] loaded " + resourcesPath);
    }
  }
  if (audio) audio(*holder);
}

engine::Routine GameUtility::PlayAndWaitAudioClip(std::string clipName) {
  return PlayClip(std::move(clipName), Channel::Single, false, true);
}
engine::Routine GameUtility::PlaySingleSoundAudioClip(std::string clipName, bool loop) {
  return PlayClip(std::move(clipName), Channel::Single, loop, false);
}
engine::Routine GameUtility::PlayMultipleSoundAudioClip(std::string clipName, bool loop) {
  return PlayClip(std::move(clipName), Channel::Multiple, loop, false);
}
engine::Routine GameUtility::PlayMultipleAndWaitAudioClip(std::string clipName) {
  return PlayClip(std::move(clipName), Channel::Multiple, false, true);
}

void GameUtility::SetUIParent(engine::ui::RectTransform* rect, engine::SceneObject* parent) {
  if (rect == nullptr) return;
  rect->object().SetParent(parent, false);
  rect->SetAnchorMax({1, 1});
  rect->SetAnchorMin({0, 0});
  rect->SetOffsetMax({0, 0});
  rect->SetOffsetMin({0, 0});
  rect->SetSizeDelta({0, 0});
  rect->SetLocalScale({1, 1, 1});
  rect->SetLocalPosition({0, 0, 0});
}

}  // namespace OrvoFramework
