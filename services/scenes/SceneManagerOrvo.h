#pragma once
// The process-wide record of the current and the previous scene, and scene loads by address from the
// default package. A load that fails is logged and reported to the caller (the handle's status, and the
// `onDone(false)` of the progress form).
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace orvo::services {

class SceneManagerOrvo {
 public:
  static constexpr const char* HomeScene = "Assets/ProjectSpace/0Main_Orvoland/Scenes/Home.engine";
  static constexpr int kLoadPriority = 100;

  // Made by the app object: the active scene is the current one, no previous one.
  explicit SceneManagerOrvo(std::string activeScene);

  static std::string CurrentScene;
  static std::string PreviousScene;

  // Bookkeeping, then the load; the caller waits on the handle (a failed one when there is no default
  // package). A failure is logged when the load ends.
  static std::shared_ptr<engine::assets::SceneHandle> LoadScene(const std::string& sceneName,
                                                                 engine::LoadSceneMode mode);
  // Bookkeeping; with `isOpen` the transition cover loads the scene with its progress bar, otherwise
  // nothing is loaded (the caller loads it). `onDone` gets whether the load succeeded.
  static void LoadSceneSolider(const std::string& sceneName, engine::LoadSceneMode mode, bool isOpen,
                               std::function<void(bool)> onDone = nullptr);
  // Loads while showing the raw load progress on the transition bar.
  static engine::Routine LoadTargetSceneAsync(std::string sceneName, engine::LoadSceneMode mode);
  static bool PreviousIsHome() { return PreviousScene == HomeScene; }

  // Starts the load itself (no bookkeeping), at priority 100, and logs its failure.
  static std::shared_ptr<engine::assets::SceneHandle> StartLoad(const std::string& sceneName,
                                                                 engine::LoadSceneMode mode);
};

}  // namespace orvo::services
