/*
 * Keeps a video's clock and makes the backend's picture and the mixer's voice follow it. Play
 * opens the source through Prepare when needed; Update then moves time_ on, has PresentFrame show
 * the frame and lets SyncSound bring the voice in line. Stop closes the backend, so the next Play
 * opens the source again. State changes before an event is raised, so a handler sees the new
 * state.
 */
#include "engine/video/VideoPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::video {
namespace {

// A video this close to its end has reached it; keeps float sums of frame times from adding a frame.
constexpr double kEndTolerance = 1e-9;

}  // namespace

VideoPlayback::VideoPlayback(std::unique_ptr<VideoBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullVideoBackend>()) {}

VideoPlayback::~VideoPlayback() {
  StopSound();
  backend_->Close();
}

// The voice belongs to the old mixer, so it is stopped before mixer_ is replaced; SyncSound then
// starts one on the new mixer at the picture's present time.
void VideoPlayback::SetMixer(std::shared_ptr<audio::Mixer> mixer) {
  if (mixer == mixer_) return;
  StopSound();
  mixer_ = std::move(mixer);
  soundSource_ = mixer_ ? mixer_->NewSourceId() : 0;
  SyncSound();
}

void VideoPlayback::SetSource(VideoSource source) {
  if (source == source_) return;
  Stop();
  source_ = source;
}

void VideoPlayback::SetClip(std::shared_ptr<const VideoClip> clip) {
  Stop();
  source_ = VideoSource::Clip;
  clip_ = std::move(clip);
}

void VideoPlayback::SetUrl(std::string url) {
  Stop();
  source_ = VideoSource::Url;
  url_ = std::move(url);
}

// A speed of 12 becomes 10, -1 becomes 0 and NaN becomes 1. At 0 the video still counts as playing
// while its time stands still.
void VideoPlayback::SetPlaybackSpeed(float speed) {
  speed_ = std::isfinite(speed) ? std::clamp(speed, 0.0f, kMaxPlaybackSpeed) : 1.0f;
  SyncSound();
}

bool VideoPlayback::Prepare() {
  if (prepared_) return true;
  const VideoClip* clip = source_ == VideoSource::Clip ? clip_.get() : nullptr;
  static const std::string kNoUrl;
  VideoOpenResult result = backend_->Open(clip, source_ == VideoSource::Url ? url_ : kNoUrl);
  if (!result.ok) {
    std::string message = result.error.empty() ? "cannot open " + SourceName() : result.error;
    Log::Warning("Video " + SourceName() + ": " + message);
    errorReceived.Raise(*this, message);
    return false;
  }
  prepared_ = true;
  length_ = std::isfinite(result.length) ? std::max(0.0, result.length) : 0.0;
  // A Seek before opening could not know the length: Seek(30) on a 12 second video comes down to
  // 12 here, and Play then starts it from 0.
  time_ = std::min(time_, length_);
  prepareCompleted.Raise(*this);
  return true;
}

void VideoPlayback::Play() {
  if (playing_) return;
  if (!Prepare()) return;
  if (time_ + kEndTolerance >= length_ && !paused_) time_ = 0.0;
  playing_ = true;
  paused_ = false;
  // SyncSound leaves a stolen or refused voice alone, so the handle has to go first for a new
  // voice to start.
  ForgetLostSound();
  SyncSound();
  started.Raise(*this);
}

void VideoPlayback::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  SyncSound();
}

void VideoPlayback::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0;
  StopSound();
  Unprepare();
}

void VideoPlayback::Seek(double seconds) {
  double t = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
  time_ = prepared_ ? std::min(t, length_) : t;
  ForgetLostSound();
  // SyncSound corrects only gaps above kSoundDrift, so without this a jump of 0.1 seconds would
  // leave the sound behind.
  if (voice_ && mixer_) mixer_->Seek(voice_, time_);
  SyncSound();
  seekCompleted.Raise(*this);
}

void VideoPlayback::Update(double dt) {
  if (!playing_ || !std::isfinite(dt) || dt <= 0.0) return;
  time_ += dt * speed_;
  if (time_ + kEndTolerance >= length_) {
    if (looping_ && length_ > 0.0) {
      // With a length of 2, a step from 1.9 to 2.15 goes on at 0.15; a step over several lengths
      // still raises loopPointReached once. A remainder just short of the end becomes 0, or the
      // next update would count the same end again.
      time_ = std::fmod(time_, length_);
      if (length_ - time_ <= kEndTolerance) time_ = 0.0;
    } else {
      time_ = length_;
      playing_ = false;
    }
    if (!PresentFrame()) return;
    SyncSound();
    loopPointReached.Raise(*this);
    return;
  }
  if (PresentFrame()) SyncSound();
}

// A backend error leaves prepared_ and time_ as they are, so a later Play does not open the source
// again.
bool VideoPlayback::PresentFrame() {
  backend_->Present(time_, targetTexture_);
  std::string error = backend_->TakeError();
  if (error.empty()) return true;
  Log::Warning("Video " + SourceName() + ": " + error);
  playing_ = false;
  paused_ = false;
  StopSound();
  errorReceived.Raise(*this, error);
  return false;
}

std::string VideoPlayback::SourceName() const {
  if (source_ == VideoSource::Url) return url_.empty() ? "(no URL)" : "'" + url_ + "'";
  return clip_ ? "'" + clip_->name() + "'" : "(no clip)";
}

void VideoPlayback::StopSound() {
  if (voice_ && mixer_) mixer_->Stop(voice_);
  voice_.reset();
}

void VideoPlayback::ForgetLostSound() {
  if (!voice_ || !mixer_) return;
  const audio::VoiceState state = mixer_->StateOf(voice_);
  if (state == audio::VoiceState::Stolen || state == audio::VoiceState::Refused) voice_.reset();
}

audio::VoiceMix VideoPlayback::SoundMix() const {
  audio::VoiceMix mix;
  mix.pitch = speed_;
  return mix;
}

void VideoPlayback::SyncSound() {
  using audio::VoiceState;
  std::shared_ptr<const audio::AudioClip> sound = prepared_ ? backend_->sound() : nullptr;
  if (!mixer_ || !sound || (!playing_ && !paused_)) {
    StopSound();
    return;
  }
  if (voice_ && voice_->clip() != sound) StopSound();
  const double at = time_;
  const bool soundLeft = at + kEndTolerance < sound->length();
  const VoiceState state = mixer_->StateOf(voice_);  // read once: Stopped when there is no voice
  // The handle is kept so that the next frames do not try to start a voice again.
  if (state == VoiceState::Stolen || state == VoiceState::Refused) return;
  if (state == VoiceState::Ended || state == VoiceState::Stopped) voice_.reset();  // a loop starts it again
  if (!voice_) {
    // A track of 3 seconds under a picture of 5 stays silent from 3 to 5 and starts again after
    // the loop.
    if (!playing_ || !soundLeft) return;
    audio::VoiceParams params;
    params.clip = sound;
    params.source = soundSource_;
    params.startTime = at;
    params.mix = SoundMix();
    voicePitch_ = params.mix.pitch;
    voice_ = mixer_->Start(std::move(params));
    return;
  }
  if (!soundLeft) {
    StopSound();
    return;
  }
  if (std::fabs(mixer_->TimeOf(voice_) - at) > kSoundDrift) mixer_->Seek(voice_, at);
  if (!playing_) {
    if (state == VoiceState::Playing) mixer_->Pause(voice_);
    return;
  }
  if (state == VoiceState::Paused) mixer_->Resume(voice_);
  const audio::VoiceMix mix = SoundMix();
  if (mix.pitch != voicePitch_) {
    mixer_->SetMix(voice_, mix);
    voicePitch_ = mix.pitch;
  }
}

void VideoPlayback::Unprepare() {
  if (!prepared_) return;
  prepared_ = false;
  length_ = 0.0;
  backend_->Close();
}

}  // namespace engine::video
