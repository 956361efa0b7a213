#pragma once
// The "VideoPlayer" component: a video clip asset or a URL played through a VideoPlayback.
//
// - `source` picks what plays (0 = clip, 1 = URL), as content sets it; SetClip/SetUrl in code also pick.
//   A clip is a video file's bytes or a descriptor; a URL is a local video file (decoded), a local path
//   with only its ".video" descriptor beside it, or an asset address.
// - The sound of a video file plays through the runtime's mixer, in step with the picture.
// - `targetTexture` is a render texture asset ("*.renderTexture"): the player streams its frames into it,
//   so every RawImage (or other user) of that address shows the video.
// - Timing: the runtime's VideoSystem moves every playing player on once a frame in phase 7 (after
//   LateUpdate) by the UNSCALED frame time; loopPointReached is raised there. An application pause
//   holds every video.
// - playOnAwake plays at the first frame advance after the player became enabled (not inside OnEnable),
//   so handlers added right after the player was created or instantiated still see every event.
// - Disabling the player or deactivating its object stops it; destroying it does too. Play on a player
//   that is not active and enabled does nothing but log a warning.
// - A source that cannot be opened raises errorReceived on every Prepare or Play and never reaches its
//   loop point; waiting on such a video with PlayAndWait ends at once.
// Handlers run inside the player's calls: destroy a player from one with Object::Destroy (deferred).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/camera/RenderTexture.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayback.h"

namespace engine::video {

class VideoPlayer : public Behaviour {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  VideoSource source() const { return playback_->source(); }
  void SetSource(VideoSource source) { playback_->SetSource(source); }
  const std::shared_ptr<VideoClip>& clip() const { return clip_; }
  // Selects the clip as the source; a new source stops what plays.
  void SetClip(std::shared_ptr<VideoClip> clip);
  const std::string& url() const { return playback_->url(); }
  // Selects the URL as the source.
  void SetUrl(std::string url) { playback_->SetUrl(std::move(url)); }

  // The render texture the frames are streamed into; null for none.
  const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture);
  bool isLooping() const { return playback_->isLooping(); }
  void SetLooping(bool looping) { playback_->SetLooping(looping); }
  float playbackSpeed() const { return playback_->playbackSpeed(); }
  void SetPlaybackSpeed(float speed) { playback_->SetPlaybackSpeed(speed); }
  bool playOnAwake() const { return playback_->playOnAwake(); }
  void SetPlayOnAwake(bool play) { playback_->SetPlayOnAwake(play); }

  void Prepare();
  void Play();
  void Pause();
  // Back to the start, unprepared.
  void Stop();
  // Moves to `seconds` (clamped to the length once known); raises seekCompleted.
  void Seek(double seconds) { playback_->Seek(seconds); }

  bool isPrepared() const { return playback_->isPrepared(); }
  bool isPlaying() const { return playback_->isPlaying(); }
  bool isPaused() const { return playback_->isPaused(); }
  double time() const { return playback_->time(); }
  void SetTime(double seconds) { Seek(seconds); }
  // 0 until prepared.
  double length() const { return playback_->length(); }
  // The texture the decoded pictures of a video file are shown on (give it to a RawImage); it stays
  // the same texture for the player's life and is empty until a file's first frame.
  std::shared_ptr<ui::Texture2D> frameTexture() const { return playback_->frameTexture(); }
  const VideoPlayback& playback() const { return *playback_; }
  // How many times the loop point was reached.
  uint64_t loopCount() const { return loopCount_; }

  MulticastDelegate<void(VideoPlayer&)> prepareCompleted;
  MulticastDelegate<void(VideoPlayer&)> started;
  MulticastDelegate<void(VideoPlayer&)> loopPointReached;
  MulticastDelegate<void(VideoPlayer&)> seekCompleted;
  MulticastDelegate<void(VideoPlayer&, const std::string&)> errorReceived;

  // Once a frame from the VideoSystem: a pending play on awake, then `dt` seconds of playing.
  void Advance(double dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Field setters for content, which leave the selected source alone (fields arrive in any order).
  void SetClipField(std::shared_ptr<VideoClip> clip);
  void SetUrlField(std::string url);

 private:
  // Unbinds from the target texture, if any (recorded under `owner`), and takes our frames off it unless
  // another player's show there by now.
  void LeaveTarget(const std::string& owner);

  std::unique_ptr<VideoPlayback> playback_;
  std::shared_ptr<VideoClip> clip_;
  std::shared_ptr<RenderTexture> targetTexture_;
  bool autoPlayPending_ = false;
  uint64_t loopCount_ = 0;
};

// Plays `player` and returns an awaitable that resumes once the video ended (a looping one: reached its
// loop point), was stopped, could not be opened, or the player is gone. A pause holds the wait.
WaitAwaiter PlayAndWait(VideoPlayer& player);

}  // namespace engine::video
