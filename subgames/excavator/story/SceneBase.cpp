/*
 * Teardown silences the audio manager and empties its list of used clips before the scene's own
 * ExitScene runs, and the story scene's ExitScene destroys the story the canvas manager currently
 * holds. Every manager is looked up and tested first, so a missing one skips its step.
 */
#include "subgames/excavator/story/SceneBase.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/CanvasMgr.h"

namespace orvo::excavator {

void SceneBase::OnDestroy() {
  try {
    if (auto* audio = AudioManager::Instance()) {
      audio->StopAll();
      audio->UnloadAllUsedAudioClip();
    }
    ExitScene();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[excavator] scene script ") + objectName() + ": " + e.what());
  }
}

void StoryScene::InitScene() {
  if (auto* overlay = TotalMgr::Instance()) overlay->HidePublicButton();
}

void StoryScene::ExitScene() {
  if (auto* canvas = CanvasMgr::Instance(); canvas && canvas->CurStory) {
    engine::Object::Destroy(canvas->CurStory.get());
    // Emptying the reference makes a second ExitScene skip the destroy.
    canvas->CurStory = {};
  }
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::StoryScene, "StoryScene") { t.Base<engine::Behaviour>(); }
