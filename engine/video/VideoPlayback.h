#pragma once
// The state of a video player: a clip or a URL, prepared through a backend, played on by frame time.
// A VideoPlayer component is a thin wrapper over this and calls Update once a frame.
//
// A source that cannot be opened raises errorReceived (and logs) on every Prepare or Play and never reaches
// its loop point; one that turns out damaged while playing stops and raises errorReceived. A clip that does not loop stops at its end, raising loopPointReached once; looping ones
// raise it at every pass.
//
// Sound: given a mixer, a video with a sound track plays it as one voice that follows the picture: it
// starts, pauses, resumes, seeks, loops and stops with it, at the playback speed as its pitch, and is
// moved back to the picture's time when the two drift apart by more than kSoundDrift. A voice the mixer
// steals or refuses stays silent until the next Play or Seek.
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/video/HandlerList.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoClip.h"

namespace engine::video {

enum class VideoSource { Clip, Url };

class VideoPlayback {
 public:
  static constexpr float kMaxPlaybackSpeed = 10.0f;
  static constexpr double kSoundDrift = 0.2;

  // No backend means a NullVideoBackend.
  explicit VideoPlayback(std::unique_ptr<VideoBackend> backend = nullptr);
  ~VideoPlayback();
  VideoPlayback(const VideoPlayback&) = delete;
  VideoPlayback& operator=(const VideoPlayback&) = delete;

  VideoSource source() const { return source_; }
  void SetSource(VideoSource source);
  const std::shared_ptr<const VideoClip>& clip() const { return clip_; }
  // Also selects the clip as the source; a new source stops what plays.
  void SetClip(std::shared_ptr<const VideoClip> clip);
  const std::string& url() const { return url_; }
  void SetUrl(std::string url);

  // Opaque texture handle the frames go to.
  const std::string& targetTexture() const { return targetTexture_; }
  void SetTargetTexture(std::string texture) { targetTexture_ = std::move(texture); }
  bool isLooping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }
  float playbackSpeed() const { return speed_; }
  void SetPlaybackSpeed(float speed);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Opens the source; raises prepareCompleted or errorReceived. Returns whether it is ready.
  bool Prepare();
  // Prepares when needed, then plays from time() (from the start after reaching the end).
  void Play();
  void Pause();
  // Back to the start, unprepared.
  void Stop();
  // Moves to `seconds`, clamped to the length once known; raises seekCompleted.
  void Seek(double seconds);

  // Moves a playing video on by `dt` seconds of frame time.
  void Update(double dt);

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  double time() const { return time_; }
  // 0 until prepared.
  double length() const { return length_; }
  // The texture the backend shows frames on (a decoded file's pictures); null when it draws none.
  std::shared_ptr<ui::Texture2D> frameTexture() const { return backend_->frameTexture(); }
  const VideoBackend& backend() const { return *backend_; }

  // The mixer the sound plays through; none plays the video silently.
  void SetMixer(std::shared_ptr<audio::Mixer> mixer);
  // The voice of the sound now, or null; for tests and the audio log.
  const audio::VoiceHandle& soundVoice() const { return voice_; }

  HandlerList<VideoPlayback&> prepareCompleted;
  HandlerList<VideoPlayback&> started;
  HandlerList<VideoPlayback&> loopPointReached;
  HandlerList<VideoPlayback&> seekCompleted;
  HandlerList<VideoPlayback&, const std::string&> errorReceived;

 private:
  std::string SourceName() const;
  // Shows the frame at time(); false (playing stopped, error raised) when the backend failed.
  bool PresentFrame();
  void Unprepare();
  // How the sound's voice is mixed at the present speed.
  audio::VoiceMix SoundMix() const;
  // Brings the sound's voice in line with the picture's state and time; its mix only when that changed.
  void SyncSound();
  void StopSound();
  // Play and Seek try a voice again that the mixer took away.
  void ForgetLostSound();

  std::unique_ptr<VideoBackend> backend_;
  VideoSource source_ = VideoSource::Clip;
  std::shared_ptr<const VideoClip> clip_;
  std::string url_;
  std::string targetTexture_;
  bool looping_ = false;
  float speed_ = 1.0f;
  bool playOnAwake_ = true;
  bool prepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0.0;
  double length_ = 0.0;
  std::shared_ptr<audio::Mixer> mixer_;
  int soundSource_ = 0;
  audio::VoiceHandle voice_;
  float voicePitch_ = 1.0f;  // the pitch voice_ was last given
};

}  // namespace engine::video
