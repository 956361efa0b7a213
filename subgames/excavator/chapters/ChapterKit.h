#pragma once
// Small steps every story chapter takes on objects that template data may leave out: each does nothing
// when its object is missing.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/CanvasMgr.h"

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

// A building site's opening: its world objects raised, its screen posted, the bar and the rig shown as it
// wants them (the rig on the left), and its music started.
inline void OpenSite(const engine::Ref<engine::SceneObject>& stage, const char* screen, bool barShown, bool rigShown,
                     const char* music) {
  RaiseStage(stage);
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode(screen);
  if (auto* canvas = CanvasMgr::Instance()) canvas->SetPlayerActive(barShown, rigShown, true);
  if (auto* audio = AudioManager::Instance()) audio->PlayBGM(music, 0.8f, true);
}

// A chapter left by the back arrow is only hidden, while its raised stage and what of it hangs on the
// story's rig would stay on screen: they go off the screen with the page.
inline void HideStage(const engine::Ref<engine::SceneObject>& stage,
                      const std::vector<engine::Ref<engine::SceneObject>>& carried = {}) {
  auto* player = Player::Instance();
  const engine::Transform* rig = player ? &player->transform() : nullptr;
  for (const auto& object : carried) {
    if (auto* o = object.get(); o && rig && o->transform().parent() == rig) o->SetParent(stage.get(), true);
  }
  Show(stage, false);
}

// The raised stage goes with its chapter.
inline void DropStage(const engine::Ref<engine::SceneObject>& stage) {
  if (auto* s = stage.get(); s && s->transform().parent() == nullptr) engine::Object::Destroy(s);
}

// The pointer's world point under the camera (the screen point itself without a camera).
inline engine::Vec2 PointerWorld(engine::Camera* camera) {
  const engine::Vec2 screen = engine::Input::mousePosition();
  if (camera == nullptr) return screen;
  const engine::Vec3 at = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
  return {at.x, at.y};
}

}  // namespace orvo::excavator::chapter
