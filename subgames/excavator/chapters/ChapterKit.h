#pragma once
// Small steps every story chapter takes on objects that template data may leave out: each does nothing
// when its object is missing.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "subgames/excavator/story/AudioManager.h"

namespace orvo::excavator::chapter {

inline void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

inline void PlaySound(const std::string& clip, float volume) {
  if (auto* audio = AudioManager::Instance()) audio->PlaySound(clip, volume, false);
}

inline void PlayVoice(const std::string& clip, AudioManager::Action endCallback = {}) {
  if (auto* audio = AudioManager::Instance()) {
    audio->PlayVoice(clip, 1, false, false, {}, std::move(endCallback));
  } else if (endCallback) {
    endCallback();
  }
}

inline void SetVolume(const engine::Ref<engine::audio::AudioSource>& source, float volume) {
  if (auto* s = source.get()) s->SetVolume(volume);
}

}  // namespace orvo::excavator::chapter
