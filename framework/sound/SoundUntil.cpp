/*
 * Builds audio sources in two ways: on a new object, or as a component added to an object the
 * caller already has. The short overloads give pitch 1 and spatial blend 0, and the long ones
 * write the caller's settings through Configure. The returned raw pointer refers to a component
 * that lives on its object.
 */
#include "framework/sound/SoundUntil.h"

#include "engine/core/Transform.h"

namespace OrvoFramework {
namespace {

void Configure(engine::audio::AudioSource& source, int priority, float volume, float speed, float spatialBlend,
               bool mute) {
  source.SetPriority(priority);
  source.SetVolume(volume);
  source.SetPitch(speed);
  source.SetSpatialBlend(spatialBlend);
  source.SetMute(mute);
}

// Priority, volume and mute keep the component's own defaults.
engine::audio::AudioSource* AddSilentSource(engine::SceneObject& target) {
  auto* source = target.AddComponent<engine::audio::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetPitch(1.0f);
  source->SetSpatialBlend(0.0f);
  return source;
}

}  // namespace

engine::audio::AudioSource* SoundUntil::CreateAudioSource(const std::string& name, engine::SceneObject* parent) {
  engine::SceneObject* object = engine::SceneObject::Create(name, parent);
  engine::Transform& transform = object->transform();
  // The pose is local, so the source sits at its parent's origin.
  transform.SetLocalPosition({0, 0, 0});
  transform.SetLocalRotation(engine::Quat(1, 0, 0, 0));
  transform.SetLocalScale({1, 1, 1});
  return AddSilentSource(*object);
}

engine::audio::AudioSource* SoundUntil::CreateAudioSource(const std::string& name, int priority, float volume,
                                                          float speed, float spatialBlend, bool mute,
                                                          engine::SceneObject* parent) {
  auto* source = CreateAudioSource(name, parent);
  // Overwrites the pitch and blend that the short overload has just set.
  Configure(*source, priority, volume, speed, spatialBlend, mute);
  return source;
}

// Adds another component on each call, so a caller that wants one source per target has to look
// for it first, as SoundManager does.
engine::audio::AudioSource* SoundUntil::AttachAudioSource(engine::SceneObject* target, int priority, float volume,
                                                          float speed, float spatialBlend, bool mute) {
  if (target == nullptr) return nullptr;
  auto* source = target->AddComponent<engine::audio::AudioSource>();
  source->SetPlayOnAwake(false);
  Configure(*source, priority, volume, speed, spatialBlend, mute);
  return source;
}

engine::audio::AudioSource* SoundUntil::AttachAudioSource(engine::SceneObject* target) {
  return target != nullptr ? AddSilentSource(*target) : nullptr;
}

}  // namespace OrvoFramework
