/*
 * Holds the voices that occupy slots, decides which one gives way when slots run out, and produces
 * their mixed samples. State changes happen under mutex_ and queue events in pending_; FlushEvents
 * hands them to the device and the listener after the lock is released, so handlers may call back
 * into the mixer. Play time moves through AdvanceVoice, reached from Advance for frame-driven
 * devices or from Render for sample-driven ones. Render can run on an audio thread, so it only
 * queues its events, and the next main-thread flush delivers them.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NullDevice.h"

namespace engine::audio {
namespace {

// A paused voice still counts toward the limit and can be stolen.
bool HoldsSlot(VoiceState state) { return state == VoiceState::Playing || state == VoiceState::Paused; }

// The finite check comes first because std::clamp lets NaN through.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// A limit of 0 or less becomes 1. Start relies on this: a full list then has at least one voice
// for LeastImportant to return.
Mixer::Mixer(std::unique_ptr<MixerDevice> device, int voiceLimit)
    : device_(device ? std::move(device) : std::make_unique<NullDevice>()),
      voiceLimit_(std::max(1, voiceLimit)) {
  device_->Attach(*this);
}

// Detaching here, while the members still exist, matters because a device's audio thread may be
// inside Render using the mutex and the voice list.
Mixer::~Mixer() { device_->Detach(*this); }

void Mixer::SetDevice(std::unique_ptr<MixerDevice> device) {
  FlushEvents();  // what happened so far belongs to the old device
  // The old device must let go of this mixer before the assignment below destroys it. The voice
  // list is untouched, so positions carry over.
  device_->Detach(*this);
  device_ = device ? std::move(device) : std::make_unique<NullDevice>();
  device_->Attach(*this);
}

// A negative or non-finite time becomes 0, but the device still gets its call and events queued by
// Render still go out.
void Mixer::Update(double unscaledDt) {
  device_->Update(*this, std::isfinite(unscaledDt) ? std::max(0.0, unscaledDt) : 0.0);
  FlushEvents();
}

int Mixer::voiceLimit() const {
  std::lock_guard lock(mutex_);
  return voiceLimit_;
}

void Mixer::SetVoiceLimit(int limit) {
  {
    std::lock_guard lock(mutex_);
    voiceLimit_ = std::max(1, limit);
    StealDownTo(static_cast<size_t>(voiceLimit_));
  }
  FlushEvents();
}

float Mixer::volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

void Mixer::SetVolume(float volume) {
  std::lock_guard lock(mutex_);
  volume_ = Clamp01(volume);
}

bool Mixer::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

void Mixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

VoiceMix Mixer::Clamped(VoiceMix mix) {
  mix.volume = Clamp01(mix.volume);
  mix.pitch = std::isfinite(mix.pitch) ? std::clamp(mix.pitch, 0.0f, 3.0f) : 1.0f;
  mix.priority = std::clamp(mix.priority, 0, 256);
  mix.spatialBlend = Clamp01(mix.spatialBlend);
  return mix;
}

// A start time past the end is clamped to the clip's length, so a voice that does not loop starts
// and then ends on its next advance. Without a clip the length is 0.
VoiceHandle Mixer::Start(VoiceParams params) {
  params.mix = Clamped(params.mix);
  double length = params.clip ? params.clip->length() : 0.0;
  params.startTime = std::isfinite(params.startTime) ? std::clamp(params.startTime, 0.0, length) : 0.0;
  VoiceHandle voice;
  {
    std::lock_guard lock(mutex_);
    voice = std::make_shared<Voice>(std::move(params), nextSerial_++);
    if (active_.size() >= static_cast<size_t>(voiceLimit_)) {
      // The least important voice, the oldest among equals, gives way to a sound at least as important.
      auto victim = LeastImportant();
      // With a full list of priorities 10, 128 and 200, a new sound at 200 or below takes the slot
      // of the 200 voice, while one at 201 is refused.
      if ((*victim)->mix_.priority >= voice->mix_.priority) {
        Release(*victim, VoiceState::Stolen, MixerEventKind::Stolen);
      } else {
        voice->state_ = VoiceState::Refused;
        Post(MixerEventKind::Refused, *voice);
      }
    }
    if (voice->state_ == VoiceState::Playing) {
      active_.push_back(voice);
      Post(MixerEventKind::Started, *voice);
    }
  }
  // The lock must be released by now, since FlushEvents takes it again and handlers may start
  // voices.
  FlushEvents();
  return voice;
}

void Mixer::Stop(const VoiceHandle& voice) {
  {
    std::lock_guard lock(mutex_);
    if (voice && HoldsSlot(voice->state_)) Release(voice, VoiceState::Stopped, MixerEventKind::Stopped);
  }
  FlushEvents();
}

void Mixer::Pause(const VoiceHandle& voice) {
  {
    std::lock_guard lock(mutex_);
    if (voice && voice->state_ == VoiceState::Playing) {
      voice->state_ = VoiceState::Paused;
      Post(MixerEventKind::Paused, *voice);
    }
  }
  FlushEvents();
}

// Only a paused voice resumes; one that stopped, ended or was stolen has lost its slot and stays
// as it is.
void Mixer::Resume(const VoiceHandle& voice) {
  {
    std::lock_guard lock(mutex_);
    if (voice && voice->state_ == VoiceState::Paused) {
      voice->state_ = VoiceState::Playing;
      Post(MixerEventKind::Resumed, *voice);
    }
  }
  FlushEvents();
}

// Moves the position without touching the state, so seeking an ended voice does not restart it.
// The clip is immutable, which allows reading its length before locking.
void Mixer::Seek(const VoiceHandle& voice, double time) {
  if (!voice) return;
  double length = voice->clip() ? voice->clip()->length() : 0.0;
  std::lock_guard lock(mutex_);
  voice->time_ = std::isfinite(time) ? std::clamp(time, 0.0, length) : 0.0;
}

// A changed priority takes effect at the next contest for a slot; nothing is stolen here.
void Mixer::SetMix(const VoiceHandle& voice, const VoiceMix& mix) {
  if (!voice) return;
  VoiceMix clamped = Clamped(mix);
  std::lock_guard lock(mutex_);
  voice->mix_ = clamped;
}

VoiceState Mixer::StateOf(const VoiceHandle& voice) const {
  if (!voice) return VoiceState::Stopped;
  std::lock_guard lock(mutex_);
  return voice->state_;
}

double Mixer::TimeOf(const VoiceHandle& voice) const {
  if (!voice) return 0.0;
  std::lock_guard lock(mutex_);
  return voice->time_;
}

std::vector<Mixer::VoiceInfo> Mixer::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  std::vector<VoiceInfo> infos;
  infos.reserve(active_.size());
  for (const VoiceHandle& v : active_) {
    infos.push_back({v->clip_ ? v->clip_->name() : std::string(), v->source_, v->oneShot_, v->state_,
                     v->time_, v->mix_.priority});
  }
  return infos;
}

void Mixer::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return;
  std::lock_guard lock(mutex_);
  if (paused_) return;
  for (const VoiceHandle& v : active_) {
    // Half a second at pitch 2 moves the clip by one second. Ended voices are only marked here,
    // because erasing them would invalidate the loop.
    if (v->state_ == VoiceState::Playing) AdvanceVoice(*v, seconds * v->mix_.pitch);
  }
  RemoveFinished();
}

void Mixer::Render(float* out, int frames, int channels, int frequency) {
  if (out == nullptr || frames <= 0 || channels <= 0) return;
  // Silence is written before the frequency and pause checks, so those early returns still leave a
  // defined buffer.
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
  if (frequency <= 0) return;
  std::lock_guard lock(mutex_);
  if (paused_) return;
  for (const VoiceHandle& handle : active_) {
    Voice& v = *handle;
    if (v.state_ != VoiceState::Playing) continue;
    const double step = v.mix_.pitch / static_cast<double>(frequency);  // clip seconds per output frame
    const float gain = v.mix_.mute ? 0.0f : v.mix_.volume * volume_;
    const AudioClip* clip = v.clip_.get();
    if (gain == 0.0f || clip == nullptr || clip->frames() == 0) {
      // One step covers the whole buffer: 1024 frames at 48000 Hz and pitch 1 move the clip by
      // about 0.0213 s.
      AdvanceVoice(v, step * frames);  // silent, but time still passes
      continue;
    }
    const float* samples = clip->samples().data();
    const int clipChannels = clip->channels();
    const int64_t clipFrames = clip->frames();
    const double rate = clip->frequency();
    // Maps clip channels to output channels. A mono clip feeds each output, a mono output gets the
    // average of the clip's channels, and otherwise extra outputs repeat the last clip channel:
    // outputs 2 to 5 of six play channel 1 of a stereo clip.
    auto at = [&](int64_t frame, int outChannel) -> float {
      const float* f = samples + frame * clipChannels;
      if (clipChannels == 1) return f[0];
      if (channels == 1) {
        float sum = 0.0f;
        for (int c = 0; c < clipChannels; ++c) sum += f[c];
        return sum / static_cast<float>(clipChannels);
      }
      return f[std::min(outChannel, clipChannels - 1)];
    };
    for (int i = 0; i < frames; ++i) {
      // Linear interpolation between neighbouring clip frames resamples for pitch and rate at once.
      double position = v.time_ * rate;
      auto i0 = std::clamp<int64_t>(static_cast<int64_t>(position), 0, clipFrames - 1);
      // After the last frame a loop blends into frame 0 to keep the seam smooth; otherwise the
      // last frame is held, which also avoids reading past the samples.
      int64_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (v.mix_.loop ? 0 : i0);
      // Position 10.25 gives i0 = 10 and a fraction of 0.25, so the output is three quarters of
      // frame 10 and one quarter of frame 11.
      auto fraction = static_cast<float>(position - static_cast<double>(i0));
      float* frameOut = out + static_cast<size_t>(i) * channels;
      for (int c = 0; c < channels; ++c) {
        float a = at(i0, c);
        frameOut[c] += gain * (a + (at(i1, c) - a) * fraction);
      }
      // A voice that ends mid-buffer adds nothing to the remaining frames.
      if (AdvanceVoice(v, step)) break;
    }
  }
  RemoveFinished();
  // Clamping waits until the voices are summed: two at 0.8 reach 1.6 and are cut to 1.0.
  for (size_t i = 0, n = static_cast<size_t>(frames) * channels; i < n; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Marks an ended voice but leaves it in active_, since callers are iterating over that list; they
// run RemoveFinished afterwards.
bool Mixer::AdvanceVoice(Voice& voice, double clipSeconds) {
  double length = voice.clip_ ? voice.clip_->length() : 0.0;
  voice.time_ += clipSeconds;
  if (voice.mix_.loop) {
    if (length > 0.0 && voice.time_ + kEndTolerance >= length) {
      // Same tolerance as the end of a clip that does not loop, so a pass takes as many frames.
      voice.time_ = std::fmod(voice.time_, length);
      // A 2 s loop standing at 2 - 1e-10 passes the test above but is unchanged by fmod, so it is
      // wrapped to 0 here.
      if (length - voice.time_ <= kEndTolerance) voice.time_ = 0.0;
    }
    // A loop without length stays at 0 and never ends by itself.
    if (length <= 0.0) voice.time_ = 0.0;
    return false;
  }
  if (voice.time_ + kEndTolerance < length) return false;
  // Drops the overshoot, so TimeOf reports exactly the clip's length.
  voice.time_ = length;
  voice.state_ = VoiceState::Ended;
  Post(MixerEventKind::Ended, voice);
  return true;
}

// Callers hold the lock. The name is copied, so the event does not depend on the voice living
// until delivery.
void Mixer::Post(MixerEventKind kind, const Voice& voice) {
  pending_.push_back(
      {kind, voice.clip_ ? voice.clip_->name() : std::string(), voice.source_, voice.oneShot_});
}

// The handle may refer to an element of active_ itself, so it must not be used after
// RemoveFinished erases that element.
void Mixer::Release(const VoiceHandle& voice, VoiceState state, MixerEventKind kind) {
  voice->state_ = state;
  Post(kind, *voice);
  RemoveFinished();
}

void Mixer::StealDownTo(size_t count) {
  while (active_.size() > count) {
    auto victim = LeastImportant();
    Release(*victim, VoiceState::Stolen, MixerEventKind::Stolen);
  }
}

std::vector<VoiceHandle>::iterator Mixer::LeastImportant() {
  // The largest element is the victim: a higher priority number wins, then a lower serial. Of
  // serials 3 and 5 at equal priority, 3 is chosen.
  return std::max_element(active_.begin(), active_.end(), [](const VoiceHandle& a, const VoiceHandle& b) {
    if (a->mix_.priority != b->mix_.priority) return a->mix_.priority < b->mix_.priority;
    return a->serial_ > b->serial_;
  });
}

// Erasing keeps the order of the rest, which is what keeps ActiveVoices in start order.
void Mixer::RemoveFinished() {
  std::erase_if(active_, [](const VoiceHandle& v) { return !HoldsSlot(v->state_); });
}

void Mixer::FlushEvents() {
  // A device reacting to an event may start or stop voices; the outer loop delivers what that adds.
  if (flushing_) return;
  flushing_ = true;
  for (;;) {
    std::deque<MixerEvent> batch;
    {
      std::lock_guard lock(mutex_);
      // Swapping keeps the lock short and lets handlers queue new events while this batch is
      // delivered.
      batch.swap(pending_);
    }
    if (batch.empty()) break;
    for (const MixerEvent& event : batch) {
      device_->OnEvent(event);
      if (listener_) listener_(event);
    }
  }
  flushing_ = false;
}

}  // namespace engine::audio
