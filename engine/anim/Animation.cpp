/*
 * Plays named clips on a component's object by joining a player, which keeps clips and time, to a
 * binder, which writes the sampled values. The clip fields are handed to the player once, on Awake
 * or on the first call that needs them. After that each Animate step advances the player into the
 * binder. State views hold only a handle and a clip name and ask the component afresh on each
 * query.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace engine::anim {

// Runs once, so later changes to the clip fields do not reach the player; AddClip does. The list
// goes in first, and the default clip is added only if its name is still free. On a clash the
// list's clip is the one played by default.
void Animation::Gather() {
  if (gathered_) return;
  gathered_ = true;
  binder_.SetRoot(sceneObject());
  for (const auto& asset : clips)
    if (asset && asset->clip) player_.AddClip(asset->clip);
  if (clip && clip->clip) {
    if (!player_.GetClip(clip->clip->name)) player_.AddClip(clip->clip);
    player_.SetDefaultClip(clip->clip->name);
  }
}

void Animation::AddClip(std::shared_ptr<AnimationClipAsset> asset, std::string name) {
  Gather();
  if (asset && asset->clip) player_.AddClip(asset->clip, std::move(name));
}

void Animation::RemoveClip(std::string_view name) {
  Gather();
  player_.RemoveClip(name);
}

int Animation::clipCount() {
  Gather();
  return player_.clipCount();
}

bool Animation::Play() {
  Gather();
  return player_.Play();
}

bool Animation::Play(std::string_view name) {
  Gather();
  return player_.Play(name);
}

void Animation::Stop() { player_.Stop(); }
void Animation::Stop(std::string_view name) { player_.Stop(name); }

bool Animation::SampleAndStop(std::string_view name, float time) {
  Gather();
  const std::shared_ptr<const AnimationClip> found = player_.GetClip(name);
  // Checked before stopping, so an unknown name leaves the current clip running.
  if (!found) return false;
  player_.Stop();
  // With a clip of length 1, a time of 2 samples the frame at 1.
  found->Sample(std::clamp(time, 0.0f, found->length), binder_);
  return true;
}

float Animation::GetClipLength(std::string_view name) {
  Gather();
  return player_.GetClipLength(name);
}

bool Animation::HasClip(std::string_view name) {
  Gather();
  return player_.GetClip(name) != nullptr;
}

AnimationClipState Animation::GetState(std::string_view name) {
  return AnimationClipState(*this, std::string(name));
}

AnimationClipState::AnimationClipState(Animation& owner, std::string name)
    : owner_(&owner), name_(std::move(name)) {}

AnimationClipState::operator bool() const {
  Animation* owner = owner_.get();
  return owner && owner->HasClip(name_);
}

float AnimationClipState::length() const {
  Animation* owner = owner_.get();
  return owner ? owner->GetClipLength(name_) : 0.0f;
}

bool AnimationClipState::isPlaying() const {
  const Animation* owner = owner_.get();
  return owner && owner->IsPlaying(name_);
}

float AnimationClipState::time() const {
  const Animation* owner = owner_.get();
  // The owner's time belongs to whichever clip is playing, so it is used only when that is this
  // one.
  return owner && owner->IsPlaying(name_) ? owner->time() : 0.0f;
}

float AnimationClipState::normalizedTime() const {
  const float clipLength = length();
  // Not wrapped: time 5 on a clip of length 2 gives 2.5. A missing or zero-length clip gives 0
  // instead of a division by zero.
  return clipLength > 0.0f ? time() / clipLength : 0.0f;
}

void Animation::Awake() { Gather(); }

void Animation::OnEnable() {
  AnimatedBehaviour::OnEnable();
  // Relies on Awake having gathered the clips, since the count would otherwise be 0. A clip
  // already playing is not restarted.
  if (playAutomatically && !player_.IsPlaying() && player_.clipCount() > 0) player_.Play();
}

void Animation::Animate(float dt) {
  // Copied on each step so that a change to the field takes effect while a clip plays.
  player_.speed = speed;
  player_.Update(dt, &binder_, &binder_);
}

ENGINE_REGISTER_TYPE(Animation, "Animation") {
  t.Base<AnimatedBehaviour>();
  t.Field("clip", &Animation::clip);
  t.Field("clips", &Animation::clips);
  t.Field("playAutomatically", &Animation::playAutomatically);
  t.Field("speed", &Animation::speed);
  t.Method("Play", &Animation::BoundPlay);
  // The cast picks the overload without parameters, as Stop alone would be ambiguous.
  t.Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

}  // namespace engine::anim
