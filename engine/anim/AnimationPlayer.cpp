/*
 * Plays one named clip at a time and drives both sinks from a single clock. Play picks the clip by
 * name and rewinds, then each Update moves the time, fires the events passed and samples the
 * curves, in that order. Event handlers may call back into the player, so Update checks its state
 * again after firing.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::anim {

void AnimationPlayer::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  if (!clip) return;
  if (name.empty()) name = clip->name;
  if (defaultClip_.empty()) defaultClip_ = name;
  for (Entry& e : clips_) {
    if (e.name == name) {
      // The time is left alone, so replacing the clip that is playing carries on from the same
      // position in the new one.
      e.clip = std::move(clip);
      return;
    }
  }
  clips_.push_back({std::move(name), std::move(clip)});
}

void AnimationPlayer::RemoveClip(std::string_view name) {
  if (current_ == name) Stop();
  std::erase_if(clips_, [&](const Entry& e) { return e.name == name; });
}

const AnimationPlayer::Entry* AnimationPlayer::Find(std::string_view name) const {
  for (const Entry& e : clips_)
    if (e.name == name) return &e;
  return nullptr;
}

std::shared_ptr<const AnimationClip> AnimationPlayer::GetClip(std::string_view name) const {
  const Entry* e = Find(name);
  return e ? e->clip : nullptr;
}

float AnimationPlayer::GetClipLength(std::string_view name) const {
  const Entry* e = Find(name);
  // The clip pointer is not null here because AddClip refuses null clips.
  return e ? e->clip->length : 0.0f;
}

bool AnimationPlayer::Play() { return Play(defaultClip_); }

bool AnimationPlayer::Play(std::string_view name) {
  if (!Find(name)) {
    Log::Warning("Animation: no clip named '" + std::string(name) + "'");
    return false;
  }
  if (playing_ && current_ == name) return true;
  current_ = name;
  time_ = 0;
  playing_ = true;
  started_ = true;
  return true;
}

void AnimationPlayer::Stop() {
  playing_ = false;
  time_ = 0;
}

void AnimationPlayer::Stop(std::string_view name) {
  if (current_ == name) Stop();
}

void AnimationPlayer::Update(float dt, IPropertySink* properties, IEventSink* events) {
  if (!playing_) return;
  const Entry* e = Find(current_);
  if (!e) {
    playing_ = false;
    return;
  }
  // Held here so that an event handler removing the clip cannot free it under us.
  const std::shared_ptr<const AnimationClip> clip = e->clip;
  const float prev = time_;
  time_ += dt * speed;
  bool finished = false;
  // Clamped before firing, so events at the very end fall inside the window and the last pose is
  // sampled: at length 1, a step from 0.95 to 1.05 ends at 1.
  if (clip->wrapMode == ClipWrapMode::Once && time_ >= clip->length) {
    time_ = clip->length;
    finished = true;
  }
  const bool includeStart = started_;
  // Cleared before firing, so that finding it set again afterwards means a handler called Play.
  started_ = false;
  if (events) {
    clip->FireEvents(prev, time_, *events, includeStart);
    // A handler that played, stopped or restarted something decides what happens next.
    if (!playing_ || started_ || GetClip(current_) != clip) return;
  }
  if (properties) clip->Sample(time_, *properties);
  if (finished) {
    playing_ = false;
    time_ = 0;
  }
}

}  // namespace engine::anim
