#pragma once
// Small steps every story chapter takes on objects that template data may leave out: each does nothing
// when its object is missing.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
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

// A chapter's world objects are held under its page in the template and put at the scene's root when
// the chapter starts, so that they stand in camera units rather than the overlay canvas's pixels.
inline void RaiseStage(const engine::Ref<engine::SceneObject>& stage) {
  if (auto* s = stage.get()) s->SetParent(nullptr, false);
}

// A chapter left by the back arrow is only hidden, while its raised stage and what of it hangs on the
// story's rig would stay on screen: they go off the screen with the page.
inline void HideStage(const engine::Ref<engine::SceneObject>& stage, const std::vector<engine::SceneObject*>& carried,
                      const engine::Transform* rig) {
  for (auto* object : carried) {
    if (object && rig && object->transform().parent() == rig) object->SetParent(stage.get(), true);
  }
  Show(stage, false);
}

// The raised stage goes with its chapter.
inline void DropStage(const engine::Ref<engine::SceneObject>& stage) {
  if (auto* s = stage.get(); s && s->transform().parent() == nullptr) engine::Object::Destroy(s);
}

}  // namespace orvo::excavator::chapter
