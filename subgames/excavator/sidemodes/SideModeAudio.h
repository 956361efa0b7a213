#pragma once
// What the racer's and the garden's sound services share: a cache of built-in clips by path, and named
// channels with a rotating pool of sources for sounds that overlap. Clips load from "ResAudio/" + name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace orvo::excavator {

class ClipCache {
 public:
  // Built-in clips by path (without the ".clip" of their file).
  std::map<std::string, std::shared_ptr<engine::audio::AudioClip>> adDic;

  // The cached clip, else the built-in one at the path (kept when `cache`); null and logged when none.
  std::shared_ptr<engine::audio::AudioClip> LoadAudio(const std::string& path, bool cache);
};

class AudioChannels {
 public:
  static constexpr std::string_view kAudioFolder = "ResAudio/";
  static constexpr std::string_view kWordsFolder = "ResAudio/WordsAudio/";

  virtual ~AudioChannels() = default;

  engine::Ref<engine::audio::AudioSource> bgAudio;
  engine::Ref<engine::audio::AudioSource> uiAudio;
  engine::Ref<engine::audio::AudioSource> wordAudio;
  engine::Ref<engine::audio::AudioSource> diggerAudio;
  std::vector<engine::Ref<engine::audio::AudioSource>> OverlapAudioArr;
  int overlap = 0;

  // Music: a clip already on the channel keeps playing instead of starting again.
  void PlayBGMusic(const std::string& name, bool loop) { PlayMusic(bgAudio, name, loop); }
  void StopBGMusic(const std::string& name, bool loop) { StopMusic(bgAudio, name, loop); }
  void PlayDiggerMusic(const std::string& name, bool loop) { PlayMusic(diggerAudio, name, loop); }
  void StopDiggerMusic(const std::string& name, bool loop) { StopMusic(diggerAudio, name, loop); }
  void PlayUIAudio(const std::string& name) { PlayOn(uiAudio, std::string(kAudioFolder) + name); }
  void StopUIAudio(const std::string& name);
  void PlayJudgeAudio(const std::string& name) { PlayUIAudio(name); }
  void PlayWordsAudio(const std::string& name) { PlayOn(wordAudio, std::string(kWordsFolder) + name); }
  // On the next source of the pool, in turn.
  void PlayOverlapAudioAudio(const std::string& name);

 protected:
  // The cache the clips come through; null when the scene has none.
  virtual ClipCache* Clips() const = 0;
  // Names the service in log lines.
  virtual std::string_view ServiceName() const = 0;

 private:
  std::shared_ptr<engine::audio::AudioClip> Load(const std::string& path) const;
  void PlayOn(const engine::Ref<engine::audio::AudioSource>& channel, const std::string& path) const;
  void PlayMusic(const engine::Ref<engine::audio::AudioSource>& channel, const std::string& name, bool loop) const;
  void StopMusic(const engine::Ref<engine::audio::AudioSource>& channel, const std::string& name, bool loop) const;
};

// Registers the channel fields on a service's type.
template <class Builder>
void RegisterAudioChannelFields(Builder& t) {
  t.Field("bgAudio", &AudioChannels::bgAudio);
  t.Field("uiAudio", &AudioChannels::uiAudio);
  t.Field("wordAudio", &AudioChannels::wordAudio);
  t.Field("diggerAudio", &AudioChannels::diggerAudio);
  t.Field("OverlapAudioArr", &AudioChannels::OverlapAudioArr);
  t.Field("overlap", &AudioChannels::overlap);
}

}  // namespace orvo::excavator
