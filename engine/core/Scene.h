#pragma once
// Scenes and the scene manager: create, load (single or additive) and unload, from registered builders
// or scene assets, with progress as an async operation. Loads and unloads switch at the end of a frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Delegate.h"

namespace engine {

class SceneObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  bool IsPersistent() const { return persistent_; }
  std::vector<SceneObject*> GetRootGameObjects() const;
  size_t rootCount() const { return roots_.size(); }
  // Adds a root object that belongs to no scene yet and activates it.
  SceneObject* AdoptRoot(std::unique_ptr<SceneObject> obj);
  // Adds several: all of them are in the scene and active in hierarchy before the first Awake runs.
  void AdoptRoots(std::vector<std::unique_ptr<SceneObject>> objs);

 private:
  friend class SceneManager;
  friend class SceneObject;
  friend class Runtime;
  friend class Object;
  std::string name_;
  std::string path_;
  int handle_ = 0;
  bool loaded_ = false;
  bool persistent_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  // Supplies the JSON text of a scene asset for a name or address; nullopt when unknown.
  using SceneSource = std::function<bool(const std::string& nameOrAddress, std::string& json, std::string& file)>;

  SceneManager();
  ~SceneManager();

  Scene* activeScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene* CreateScene(const std::string& name);
  Scene* persistentScene();
  size_t sceneCount() const { return scenes_.size(); }
  Scene* GetSceneAt(size_t i) const { return i < scenes_.size() ? scenes_[i].get() : nullptr; }
  Scene* GetSceneByName(const std::string& name) const;
  std::vector<Scene*> LoadedScenes() const;  // persistent scene included when it exists

  void RegisterBuilder(const std::string& name, Builder builder);
  // The build list: the app's scenes in order, the first scene at index 0 (set by the app at start).
  void SetBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  void SetSceneSource(SceneSource source) { source_ = std::move(source); }
  bool CanLoad(const std::string& nameOrAddress) const;

  // Switches at the end of the frame; failures are logged and reported on the operation.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrAddress,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(const std::string& nameOrAddress, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

  // Raised after a scene loaded / before a scene's objects go.
  MulticastDelegate<void(Scene&, LoadSceneMode)> sceneLoaded;
  MulticastDelegate<void(Scene&)> sceneUnloaded;
  MulticastDelegate<void(Scene*, Scene*)> activeSceneChanged;

  // Runs pending loads and unloads (phase 10). Returns true when something switched.
  bool ProcessPending();
  // Destroys every scene, the persistent one included (runtime shutdown).
  void UnloadAll();
  void UnloadNow(Scene* scene);

 private:
  struct Pending {
    bool unload = false;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* target = nullptr;
    std::shared_ptr<AsyncOperation> op;
  };
  bool Perform(Pending& p);
  Scene* LoadNow(const std::string& name, LoadSceneMode mode, std::string& error);

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::map<std::string, Builder> builders_;
  std::vector<std::string> buildList_;
  SceneSource source_;
  std::vector<Pending> pending_;
  int nextHandle_ = 1;
};

}  // namespace engine
