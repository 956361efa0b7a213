#pragma once
// The excavator's scene loader: brings the story scene in additively when it starts, then switches
// between the listed scenes one at a time (the one left is unloaded first), showing a loading animation.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine {
class Scene;
}

namespace orvo::excavator {

class SceneMgr : public Singleton<SceneMgr> {
 public:
  static constexpr std::string_view kTypeName = "SceneMgr";
  static constexpr const char* kStorySceneName = "ExcavatorStoryScene";
  static constexpr const char* kScenesDirectory = "Assets/ProjectSpace/Excavator/Scenes/";

  std::vector<std::string> _ScenesNames;
  engine::Ref<engine::SceneObject> _loadingAni;
  std::string _firstScenePath;

  std::string _currentSceneName;
  bool IsLoading = false;

  void Start() override;

  void ChangeScene(const std::string& name);
  void BackLastScene();

  const std::string& LastSceneName() const { return _lastSceneName; }
  // Only "StartScene" is kept: the older menu scenes send the child back there.
  void SetLastSceneName(const std::string& name);

  // Where a listed scene name is loaded from: the name itself when the engine knows it, the scene of that
  // name in the package's scene folder, else the side-mode scene the app ships under that name (an unknown
  // name gives the package address, which the load then reports).
  static std::string SceneAddress(const std::string& name);
  static constexpr const char* kBuiltinScenesDirectory = "Resources/ResScenes/";

 private:
  engine::Routine LoadFirstScene();
  engine::Routine LoadScene(std::string name);
  void SetLoadingShown(bool shown);
  // The scene to unload on the next change (the first scene's, or the last changed-to).
  engine::Scene* CurrentScene() const;

  std::string _lastSceneName;
  std::string currentAddress_;
};

}  // namespace orvo::excavator
