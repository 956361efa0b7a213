/*
 * Puts a VideoPlayback on a scene object: its events are passed on with the player as the
 * argument, and its frames are streamed into a render texture. OnEnable arms autoPlayPending_ and
 * joins the VideoSystem, whose Advance call starts a pending play and then moves the playback on.
 * OnDisable stops the video and leaves the system. The registration at the end opens the settings
 * and the main controls to content.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/video/VideoSystem.h"

namespace engine::video {
namespace {

// A URL names a local file (with its descriptor beside it) or, failing that, an asset address.
std::shared_ptr<const VideoClip> ResolveUrl(const std::string& url) {
  if (auto clip = VideoClip::FromLocalUrl(url)) return clip;
  // An address with a scheme that did not resolve to a local file is not tried as an asset
  // address; the caller gets null.
  if (url.find("://") != std::string::npos) return nullptr;
  Runtime* runtime = Runtime::TryCurrent();
  return runtime ? runtime->assets().LoadAs<VideoClip>(url) : nullptr;
}

}  // namespace

VideoPlayer::VideoPlayer()
    : playback_(std::make_unique<VideoPlayback>(std::make_unique<DecodingVideoBackend>(&ResolveUrl))) {
  playback_->prepareCompleted.Add([this](VideoPlayback&) { prepareCompleted.Invoke(*this); });
  playback_->started.Add([this](VideoPlayback&) { started.Invoke(*this); });
  playback_->seekCompleted.Add([this](VideoPlayback&) { seekCompleted.Invoke(*this); });
  playback_->loopPointReached.Add([this](VideoPlayback&) {
    // Counted before the handlers run, so they and PlayAndWait see the new number.
    ++loopCount_;
    loopPointReached.Invoke(*this);
  });
  playback_->errorReceived.Add(
      [this](VideoPlayback&, const std::string& message) { errorReceived.Invoke(*this, message); });
  // The mixer is looked up once, here; a player built while there is no AudioSystem plays without
  // sound.
  if (audio::AudioSystem* audio = audio::AudioSystem::Current()) playback_->SetMixer(audio->sharedMixer());
}

// Runs while playback_ still exists, since LeaveTarget compares its frame texture with the one on
// the target.
VideoPlayer::~VideoPlayer() { LeaveTarget(""); }  // the object may be gone by now: no name

void VideoPlayer::LeaveTarget(const std::string& owner) {
  if (!targetTexture_) return;
  // Another player may have taken the target over since.
  const std::shared_ptr<ui::Texture2D> frames = playback_->frameTexture();
  if (frames && targetTexture_->streamedPicture() == frames) targetTexture_->SetStreamedPicture(nullptr);
  targetTexture_->RecordBinding("VideoPlayer", owner, false);
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
  if (texture == targetTexture_) return;
  const std::string owner = sceneObject() ? objectName() : std::string();
  // LeaveTarget works on targetTexture_, so the old target is released before the pointer is
  // replaced.
  LeaveTarget(owner);
  targetTexture_ = std::move(texture);
  playback_->SetTargetTexture(targetTexture_ ? targetTexture_->name : std::string());
  if (targetTexture_) {
    if (auto frames = playback_->frameTexture()) targetTexture_->SetStreamedPicture(frames);
    targetTexture_->RecordBinding("VideoPlayer", owner, true);
  }
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
  // The playback gets a copy of the pointer before clip_ takes it over; clip_ keeps the non-const
  // clip that clip() returns.
  playback_->SetClip(clip);
  clip_ = std::move(clip);
}

void VideoPlayer::SetClipField(std::shared_ptr<VideoClip> clip) {
  // SetClip switches the source to Clip, so the earlier choice is put back afterwards. If content
  // sets source to Url and then a clip, the player ends on Url with the clip stored. Setting the
  // field still stops a playing video.
  VideoSource keep = playback_->source();
  SetClip(std::move(clip));
  playback_->SetSource(keep);
}

void VideoPlayer::SetUrlField(std::string url) {
  VideoSource keep = playback_->source();
  playback_->SetUrl(std::move(url));
  playback_->SetSource(keep);
}

void VideoPlayer::Prepare() {
  // An explicit call takes the place of play on awake: a player prepared before its first frame
  // advance waits for Play.
  autoPlayPending_ = false;
  playback_->Prepare();
}

void VideoPlayer::Play() {
  autoPlayPending_ = false;
  if (!isActiveAndEnabled()) {
    // Nothing would move it on, so it would never end.
    Log::Warning("VideoPlayer on '" + (sceneObject() ? sceneObject()->Path() : std::string()) +
                 "': Play ignored, the player is not active and enabled");
    return;
  }
  playback_->Play();
}

void VideoPlayer::Pause() {
  autoPlayPending_ = false;
  playback_->Pause();
}

void VideoPlayer::Stop() {
  autoPlayPending_ = false;
  playback_->Stop();
}

void VideoPlayer::Advance(double dt) {
  // Play clears the flag, so this happens once per enabling. The Update below runs in the same
  // call, so the first picture shown is already dt times the speed into the video. If opening
  // failed, Update does nothing.
  if (autoPlayPending_) Play();
  playback_->Update(dt);
}

void VideoPlayer::OnEnable() {
  autoPlayPending_ = playOnAwake();
  if (VideoSystem* system = VideoSystem::Current()) system->Add(this);
}

void VideoPlayer::OnDisable() {
  // Stop also clears a pending play and rewinds, so a player enabled again starts from the
  // beginning.
  Stop();
  if (VideoSystem* system = VideoSystem::Current()) system->Remove(this);
}

void VideoPlayer::OnDestroy() { Stop(); }

// The wait ends when the count differs from the one read after Play, say 4 instead of 3, because a
// looping player keeps playing past its loop point. A failed open leaves the player neither
// playing nor paused, which ends the wait at the first check. The Ref turns null when the player
// is destroyed.
WaitAwaiter PlayAndWait(VideoPlayer& player) {
  player.Play();
  Ref<VideoPlayer> ref(&player);
  const uint64_t loops = player.loopCount();
  return Until([ref, loops] {
    VideoPlayer* p = ref.get();
    return p == nullptr || p->loopCount() != loops || (!p->isPlaying() && !p->isPaused());
  });
}

ENGINE_REGISTER_TYPE(VideoPlayer, "VideoPlayer") {
  t.Base<Behaviour>();
  t.FieldAccessor(
      "source", [](VideoPlayer& p, VideoSource s) { p.SetSource(s); },
      [](const VideoPlayer& p) { return p.source(); });
  t.FieldAccessor(
      "clip", [](VideoPlayer& p, std::shared_ptr<VideoClip> c) { p.SetClipField(std::move(c)); },
      [](const VideoPlayer& p) { return p.clip(); });
  t.FieldAccessor(
      "url", [](VideoPlayer& p, std::string u) { p.SetUrlField(std::move(u)); },
      [](const VideoPlayer& p) { return p.url(); });
  t.FieldAccessor(
      "targetTexture", [](VideoPlayer& p, std::shared_ptr<RenderTexture> t) { p.SetTargetTexture(std::move(t)); },
      [](const VideoPlayer& p) { return p.targetTexture(); });
  t.FieldAccessor(
      "isLooping", [](VideoPlayer& p, bool v) { p.SetLooping(v); },
      [](const VideoPlayer& p) { return p.isLooping(); });
  t.FieldAccessor(
      "playOnAwake", [](VideoPlayer& p, bool v) { p.SetPlayOnAwake(v); },
      [](const VideoPlayer& p) { return p.playOnAwake(); });
  t.FieldAccessor(
      "playbackSpeed", [](VideoPlayer& p, float v) { p.SetPlaybackSpeed(v); },
      [](const VideoPlayer& p) { return p.playbackSpeed(); });
  t.Method("Prepare", &VideoPlayer::Prepare);
  t.Method("Play", &VideoPlayer::Play);
  t.Method("Pause", &VideoPlayer::Pause);
  t.Method("Stop", &VideoPlayer::Stop);
}

}  // namespace engine::video
