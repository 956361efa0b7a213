/*
 * Records scene names in static strings and starts loads through the asset system. LoadScene and
 * LoadSceneSolider update the names before any load begins, so the names stay changed even if the
 * load fails. LoadSceneSolider hands the work to the transition manager, which comes back to
 * StartLoad, while LoadTargetSceneAsync polls the handle itself and leaves the names alone.
 */
#include "services/scenes/SceneManagerOrvo.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "services/scenes/TransitionManager.h"

namespace orvo::services {

std::string SceneManagerOrvo::CurrentScene;
std::string SceneManagerOrvo::PreviousScene;

SceneManagerOrvo::SceneManagerOrvo(std::string activeScene) {
  // The names are static, so constructing another object resets the record for the whole process.
  CurrentScene = std::move(activeScene);
  PreviousScene.clear();
}

std::shared_ptr<engine::assets::SceneHandle> SceneManagerOrvo::StartLoad(const std::string& sceneName,
                                                                          engine::LoadSceneMode mode) {
  auto handle = engine::assets::AssetSystem::Current().LoadSceneAsync(sceneName, mode);
  handle->priority = kLoadPriority;
  // The name is captured by copy because the load can end after this call has returned.
  handle->OnCompleted([sceneName](engine::AsyncOperation& op) {
    if (!op.succeeded()) engine::Log::Error("场景加载失败 " + sceneName + ": " + op.error());
  });
  return handle;
}

std::shared_ptr<engine::assets::SceneHandle> SceneManagerOrvo::LoadScene(const std::string& sceneName,
                                                                          engine::LoadSceneMode mode) {
  // The old name must be saved before it is overwritten. Loading the current scene again makes
  // both names equal.
  PreviousScene = CurrentScene;
  CurrentScene = sceneName;
  return StartLoad(sceneName, mode);
}

void SceneManagerOrvo::LoadSceneSolider(const std::string& sceneName, engine::LoadSceneMode mode, bool isOpen,
                                        std::function<void(bool)> onDone) {
  PreviousScene = CurrentScene;
  CurrentScene = sceneName;
  // `onDone` is not called on this path.
  if (!isOpen) return;
  auto* transition = Orvoland::TransitionManager::Instance();
  if (!transition) {
    engine::Log::Error("场景加载失败 " + sceneName + ": no transition manager");
    if (onDone) onDone(false);
    return;
  }
  transition->LoadSceneWithProgress(sceneName, mode, std::move(onDone));
}

engine::Routine SceneManagerOrvo::LoadTargetSceneAsync(std::string sceneName, engine::LoadSceneMode mode) {
  auto* transition = Orvoland::TransitionManager::Instance();
  if (transition) transition->ShowLoadingProgress(0);
  auto handle = StartLoad(sceneName, mode);
  while (true) {
    // Fetched again after each wait, so that a manager that was replaced or removed meanwhile is
    // not used through an old pointer.
    transition = Orvoland::TransitionManager::Instance();
    // Done covers failure too, so the bar is hidden either way.
    if (handle->isDone()) {
      if (handle->succeeded()) engine::Log::Info(sceneName + " scene load completed.");
      if (transition) transition->HideLoadingProgress();
      co_return;
    }
    if (transition) transition->ShowLoadingProgress(handle->progress());
    co_await engine::NextFrame();
  }
}

}  // namespace orvo::services
