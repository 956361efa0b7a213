/*
 * Declares the module that keeps the sound settings and the handles to the sources: one mute flag
 * for all channels, and a priority and a volume for each. The settings don't depend on a source
 * being there, so they can be changed before InitSoundManager and are applied to sources as these
 * appear. Play calls fill or reuse the handles, and the private helpers prune dead ones. A gradual
 * pause finishes after its call has returned, so its completion uses life_ to learn whether the
 * module still exists.
 */
#pragma once
// The sound module. The three fixed sources and the pooled ones sit on child objects of the sound
// component's object; a world source is added to its target object. The module refers to all of them
// by weak handle, so a source that went with its object is passed over.
#include <memory>
#include <vector>

#include "framework/kernel/GameFrameworkModule.h"
#include "framework/sound/ISoundManager.h"

namespace OrvoFramework {

class SoundComponent;

class SoundManager : public GameFrameworkModule, public ISoundManager {
 public:
  // The length of every gradual pause and resume.
  static constexpr float kFadeSeconds = 2.0f;

  SoundManager();
  ~SoundManager() override;

  void Update(float elapseSeconds, float realElapseSeconds) override;
  void Shutdown() override {}

  // Null before InitSoundManager and again once the source has been destroyed, as with the other
  // two fixed-source getters.
  engine::audio::AudioSource* BackgroundSource() const override { return _background.get(); }
  engine::audio::AudioSource* SingleSource() const override { return _single.get(); }
  std::vector<engine::audio::AudioSource*> MultipleSources() const override;
  std::vector<WorldSoundEntry> WorldSources() const override;
  engine::audio::AudioSource* OneShootSource() const override { return _oneShoot.get(); }

  bool Mute() const override { return _isMute; }
  void SetMute(bool value) override;
  bool IsBackgroundPlaying() const override;
  bool IsSinglePlaying() const override;

  int BackgroundPriority() const override { return _backgroundPriority; }
  void SetBackgroundPriority(int value) override;
  int SinglePriority() const override { return _singlePriority; }
  void SetSinglePriority(int value) override;
  int MultiplePriority() const override { return _multiplePriority; }
  void SetMultiplePriority(int value) override;
  int WorldPriority() const override { return _worldPriority; }
  void SetWorldPriority(int value) override;
  int OneShootPriority() const override { return _oneShootPriority; }
  void SetOneShootPriority(int value) override;

  float BackgroundVolume() const override { return _backgroundVolume; }
  void SetBackgroundVolume(float value) override;
  float SingleVolume() const override { return _singleVolume; }
  void SetSingleVolume(float value) override;
  float MultipleVolume() const override { return _multipleVolume; }
  void SetMultipleVolume(float value) override;
  float WorldVolume() const override { return _worldVolume; }
  void SetWorldVolume(float value) override;
  float OneShootVolume() const override { return _oneShootVolume; }
  void SetOneShootVolume(float value) override;

  void AddSingleSoundEndOfPlayListener(SoundEndCallback callback, engine::Ref<engine::Object> owner = {}) override;
  void RemoveSingleSoundEndOfPlayListener(const SoundEndCallback& callback) override;

  // Default arguments come from the static type used for the call, so calls through ISoundManager
  // use that interface's own; keep the two sets the same.
  void PlayBackgroundMusic(AudioClipPtr clip, bool isLoop = true, float speed = 1.0f) override;
  void PauseBackgroundMusic(bool isGradual = true) override;
  void ResumeBackgroundMusic(bool isGradual = true) override;
  void StopBackgroundMusic() override;
  void PlaySingleSound(AudioClipPtr clip, bool isLoop = false, float speed = 1.0f) override;
  void PauseSingleSound(bool isGradual = true) override;
  void ResumeSingleSound(bool isGradual = true) override;
  void StopSingleSound() override;
  void PlayMultipleSound(AudioClipPtr clip, bool isLoop = false, float speed = 1.0f) override;
  void StopMultipleSound(const AudioClipPtr& clip) override;
  void StopAllMultipleSound() override;
  void ClearIdleMultipleAudioSource() override;
  void PlayWorldSound(engine::SceneObject* attachTarget, AudioClipPtr clip, bool isLoop = false,
                      float speed = 1.0f) override;
  void PauseWorldSound(engine::SceneObject* attachTarget, bool isGradual = true) override;
  void ResumeWorldSound(engine::SceneObject* attachTarget, bool isGradual = true) override;
  void StopWorldSound(engine::SceneObject* attachTarget) override;
  void StopAllWorldSound() override;
  void ClearIdleWorldAudioSource() override;
  void PlayOneShoot(AudioClipPtr clip, float volumeScale = 1.0f) override;
  void InitSoundManager() override;

 private:
  using SourceRef = engine::Ref<engine::audio::AudioSource>;
  struct Listener {
    SoundEndCallback callback;
    // A listener is dropped when its owner was set and has since been destroyed. An owner that was
    // never set doesn't count as destroyed, so such a listener stays until removed.
    engine::Ref<engine::Object> owner;
  };
  // Which stored volume a source returns to after a fade.
  enum class Channel { Background, Single, Multiple, World, OneShoot };

  float VolumeOf(Channel channel) const;
  // Takes a live source and a clip that isn't null; the callers check both.
  void PlayOn(engine::audio::AudioSource& source, AudioClipPtr clip, bool isLoop, float speed, float volume);
  void Pause(engine::audio::AudioSource* source, Channel channel, bool isGradual);
  void Resume(engine::audio::AudioSource* source, Channel channel, bool isGradual);
  void Stop(engine::audio::AudioSource* source);
  WorldSoundEntry* FindWorld(engine::SceneObject* target);
  void PurgeWorld();
  void PurgeMultiple();
  void RaiseEndOfPlay(const std::string& clipName);

  bool _isMute = false;
  int _backgroundPriority = 0;
  int _singlePriority = 10;
  int _multiplePriority = 20;
  int _worldPriority = 30;
  int _oneShootPriority = 40;
  float _backgroundVolume = 0.6f;
  float _singleVolume = 1.0f;
  float _multipleVolume = 1.0f;
  float _worldVolume = 1.0f;
  float _oneShootVolume = 1.0f;
  // True from PlaySingleSound until Update finds the source no longer playing, so each start leads
  // to at most one end notice.
  bool _singlePlayDetector = false;
  // Its object is the parent of the fixed and pooled sources. Empty until InitSoundManager and
  // again if the component is destroyed, in which case new pooled sources get a null parent.
  engine::Ref<SoundComponent> soundComponent;
  SourceRef _background;
  SourceRef _single;
  // May hold dead handles between purges, so check each one or call PurgeMultiple first.
  std::vector<SourceRef> _multiple;
  // At most one entry per live target, because PlayWorldSound looks for one before it adds.
  std::vector<WorldSoundEntry> _world;
  SourceRef _oneShoot;
  // In order of subscription with duplicates kept; removal takes the latest equal one.
  std::vector<Listener> _endOfPlay;
  // Fade completions hold this weakly: a fade that ends after the module went does nothing.
  std::shared_ptr<char> life_;
};

}  // namespace OrvoFramework
