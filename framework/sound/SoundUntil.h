#pragma once
// Creates the sound module's audio sources: on a new object of their own, or added to a target object.
// A new source never plays on creation; pitch 1 and non-positional unless told otherwise.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace OrvoFramework {

class SoundUntil {
 public:
  static engine::audio::AudioSource* CreateAudioSource(const std::string& name, engine::SceneObject* parent = nullptr);
  static engine::audio::AudioSource* CreateAudioSource(const std::string& name, int priority, float volume, float speed,
                                                       float spatialBlend, bool mute,
                                                       engine::SceneObject* parent = nullptr);
  // Null when the target is missing.
  static engine::audio::AudioSource* AttachAudioSource(engine::SceneObject* target, int priority, float volume,
                                                       float speed, float spatialBlend, bool mute);
  static engine::audio::AudioSource* AttachAudioSource(engine::SceneObject* target);
};

}  // namespace OrvoFramework
