#pragma once
// The racer's services on its root object: the clip cache (ResSvc), the audio channels (AudioSvc) and the
// race clock (TimeSvc). Other racer objects reach them through their Instance.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

class ResSvc : public Singleton<ResSvc> {
 public:
  static constexpr std::string_view kTypeName = "ResSvc";

  // Built-in clips by path (without the ".clip" of their file).
  std::map<std::string, std::shared_ptr<engine::audio::AudioClip>> adDic;

  void InitSvc();
  std::shared_ptr<engine::audio::AudioClip> LoadAudio(const std::string& path, bool cache);
};

class AudioSvc : public Singleton<AudioSvc> {
 public:
  static constexpr std::string_view kTypeName = "AudioSvc";
  static constexpr std::string_view kAudioFolder = "ResAudio/";
  static constexpr std::string_view kWordsFolder = "ResAudio/WordsAudio/";

  engine::Ref<engine::audio::AudioSource> bgAudio;
  engine::Ref<engine::audio::AudioSource> uiAudio;
  engine::Ref<engine::audio::AudioSource> wordAudio;
  engine::Ref<engine::audio::AudioSource> diggerAudio;
  std::vector<engine::Ref<engine::audio::AudioSource>> OverlapAudioArr;
  int overlap = 0;

  void InitSrc();

  void PlayBGMusic(const std::string& name, bool loop) { PlayMusic(bgAudio, name, loop); }
  void StopBGMusic(const std::string& name, bool loop) { StopMusic(bgAudio, name, loop); }
  void PlayDiggerMusic(const std::string& name, bool loop) { PlayMusic(diggerAudio, name, loop); }
  void StopDiggerMusic(const std::string& name, bool loop) { StopMusic(diggerAudio, name, loop); }
  void PlayUIAudio(const std::string& name) { PlayOn(uiAudio, std::string(kAudioFolder) + name); }
  void StopUIAudio(const std::string& name);
  void PlayJudgeAudio(const std::string& name) { PlayUIAudio(name); }
  void PlayWordsAudio(const std::string& name) { PlayOn(wordAudio, std::string(kWordsFolder) + name); }
  void PlayOverlapAudioAudio(const std::string& name);

 private:
  static std::shared_ptr<engine::audio::AudioClip> Load(const std::string& path);
  static void PlayOn(const engine::Ref<engine::audio::AudioSource>& channel, const std::string& path);
  static void PlayMusic(const engine::Ref<engine::audio::AudioSource>& channel, const std::string& name, bool loop);
  static void StopMusic(const engine::Ref<engine::audio::AudioSource>& channel, const std::string& name, bool loop);
};

// Times in real seconds since the application started.
class TimeSvc : public Singleton<TimeSvc> {
 public:
  static constexpr std::string_view kTypeName = "TimeSvc";

  double gameReadyToStart = 0;
  double gameStart = 0;
  double gameGetEndLine = 0;

  void InitSrc();

  void SetGameReadyToStart() { gameReadyToStart = GetRealtimeSinceStartup(); }
  void SetGameStart() { gameStart = GetRealtimeSinceStartup(); }
  void SetGameGetEndLine() { gameGetEndLine = GetRealtimeSinceStartup(); }
  double GetGameReadyToStart() const { return gameReadyToStart; }
  double GetGameStart() const { return gameStart; }
  double GetTimeFromStart() const { return GetRealtimeSinceStartup() - gameStart; }
  double GetTimeFromEndLine() const { return GetRealtimeSinceStartup() - gameGetEndLine; }
  static double GetRealtimeSinceStartup();
};

}  // namespace orvo::excavator
