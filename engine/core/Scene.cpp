/*
 * Keeps the list of loaded scenes and carries out queued loads and unloads. LoadSceneAsync and
 * UnloadSceneAsync only append a request. ProcessPending takes the queue, and Perform hands each
 * request that is due to LoadNow or UnloadNow and settles its operation. Content comes from a
 * registered builder first, then the scene source, then the runtime's assets. The persistent scene
 * lives outside the list, so counts, name lookups and single loads pass it by. UnloadNow and
 * UnloadAll act at once, without the queue.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <optional>

#include "engine/core/Asset.h"
#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace engine {

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

SceneObject* Scene::AdoptRoot(std::unique_ptr<SceneObject> obj) { return SceneObject::Attach(std::move(obj), nullptr, this); }

void Scene::AdoptRoots(std::vector<std::unique_ptr<SceneObject>> objs) {
  SceneObject::AttachRoots(std::move(objs), *this);
}

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

// The new scene counts as loaded straight away but does not become active. The returned pointer
// stays valid while the list grows, because the list holds scenes by unique_ptr.
Scene* SceneManager::CreateScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->handle_ = nextHandle_++;
  s->loaded_ = true;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  return raw;
}

// Created on first use. It draws its handle from the same counter as the other scenes, so handles
// stay unique across both.
Scene* SceneManager::persistentScene() {
  if (!persistent_) {
    persistent_ = std::make_unique<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->handle_ = nextHandle_++;
    persistent_->loaded_ = true;
    persistent_->persistent_ = true;
  }
  return persistent_.get();
}

// Refuses null and the persistent scene. Choosing the scene that is already active succeeds
// without raising the event.
bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || scene->persistent_) return false;
  Scene* old = active_;
  active_ = scene;
  if (old != scene) activeSceneChanged.Invoke(old, scene);
  return true;
}

// Matches either the scene's name or the name it was loaded under, which LoadNow stores as the
// path. With duplicates the earliest scene in the list wins.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name_ == name || s->path_ == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  if (persistent_) out.push_back(persistent_.get());
  return out;
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

// Asks in the same order as LoadNow, so keep the two in step. It only checks that a source knows
// the name; the content is not parsed or built here.
bool SceneManager::CanLoad(const std::string& name) const {
  if (builders_.count(name)) return true;
  std::string json, file;
  if (source_ && source_(name, json, file)) return true;
  auto* rt = Runtime::TryCurrent();
  return rt && rt->assets().Exists(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({false, name, mode, nullptr, op});
  return op;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

// A null scene is accepted: it matches no loaded scene later, so Perform completes the operation
// with an error.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({true, scene ? scene->name_ : "", LoadSceneMode::Additive, scene, op});
  return op;
}

// Takes the whole queue out first, because hooks and builders run by Perform may queue more
// requests; those wait for the next call. With A held back and B ready, where B's load queues C,
// the queue ends as A, C.
bool SceneManager::ProcessPending() {
  if (pending_.empty()) return false;
  const size_t n = pending_.size();
  std::vector<Pending> now(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.begin() + n));
  pending_.erase(pending_.begin(), pending_.begin() + n);
  std::vector<Pending> waiting;
  bool switched = false;
  for (auto& p : now) {
    // A load whose activation is held back stays at 0.9 and is looked at again on the next call.
    // Unloads ignore the flag.
    if (!p.unload && !p.op->allowSceneActivation) {
      p.op->SetProgress(0.9f);
      waiting.push_back(std::move(p));
      continue;
    }
    switched |= Perform(p);
  }
  // Held loads go back in front of newer requests, which keeps the request order.
  pending_.insert(pending_.begin(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
  return switched;
}

bool SceneManager::Perform(Pending& p) {
  if (p.unload) {
    // The scene may have gone since the request was made, so the pointer is only compared with the
    // list until a match is found.
    Scene* s = p.target;
    bool exists = false;
    for (auto& sc : scenes_)
      if (sc.get() == s) exists = true;
    if (!exists) {
      p.op->Complete("scene is not loaded");
      return false;
    }
    // At least one listed scene has to remain. The persistent scene does not count towards this.
    if (scenes_.size() == 1) {
      Log::Error("cannot unload the last loaded scene '" + s->name_ + "'");
      p.op->Complete("cannot unload the last loaded scene");
      return false;
    }
    UnloadNow(s);
    p.op->Complete();
    return true;
  }
  std::string error;
  Scene* s = LoadNow(p.name, p.mode, error);
  if (!s) {
    Log::Error("scene load failed: " + error);
    p.op->Complete(error);
    return false;
  }
  p.op->Complete();
  return true;
}

Scene* SceneManager::LoadNow(const std::string& name, LoadSceneMode mode, std::string& error) {
  std::string json, file;
  Builder builder;
  // Works on a copy of the builder, so a change to the registry while scenes unload or the builder
  // runs cannot affect this load.
  if (auto it = builders_.find(name); it != builders_.end()) builder = it->second;
  bool fromSource = !builder && source_ && source_(name, json, file);
  std::shared_ptr<SceneAsset> asset;
  std::optional<nlohmann::json> parsed;
  const nlohmann::json* root = nullptr;
  if (fromSource) {
    // The file name serves error messages; the requested name stands in when the source gave none.
    parsed = ParseContentJson(json, file.empty() ? name : file, error);
    if (!parsed) return nullptr;
    root = &*parsed;
  } else if (!builder) {
    std::string err;
    asset = Runtime::Current().assets().LoadAs<SceneAsset>(name, &err);
    if (!asset) {
      error = "scene '" + name + "' not loaded" + (err.empty() ? "" : " (" + err + ")");
      return nullptr;
    }
    root = &asset->root;
    file = asset->file;
  }
  // Content is built and checked before anything is unloaded: a scene that fails to build leaves the
  // loaded scenes as they are.
  std::vector<std::unique_ptr<SceneObject>> roots;
  std::string sceneName = name;
  if (root) {
    try {
      roots = BuildSceneRoots(*root, file.empty() ? name : file);
    } catch (const std::exception& e) {
      error = e.what();
      return nullptr;
    }
    // A string "name" in the content decides the scene's name; otherwise it is derived from the
    // address. Builder scenes keep the requested name.
    if (auto it = root->find("name"); it != root->end() && it->is_string()) sceneName = it->get<std::string>();
    else sceneName = AssetNameFromAddress(name);
  }
  if (mode == LoadSceneMode::Single) {
    // Everything but the persistent scene goes.
    std::vector<Scene*> old;
    for (auto& s : scenes_) old.push_back(s.get());
    // The placeholder goes in before the old scenes leave, so hooks that run during the unload
    // still find an active scene. It is not thrown away: it becomes the loaded scene and gets its
    // real name below.
    Scene* keep = CreateScene("__loading");
    active_ = keep;
    for (Scene* s : old) UnloadNow(s);
  }
  Scene* scene = (mode == LoadSceneMode::Single) ? active_ : CreateScene(sceneName);
  scene->name_ = sceneName;
  scene->path_ = name;
  Scene* previousActive = active_;
  // Objects created without a parent go to the active scene, so the new scene must be active while
  // the builder or the Awake hooks run. An additive load restores the previous one afterwards.
  active_ = scene;
  if (builder) {
    try {
      builder(*scene);
    } catch (const std::exception& e) {
      error = e.what();
      if (mode == LoadSceneMode::Additive) {
        active_ = previousActive;
        UnloadNow(scene);
      }
      return nullptr;
    }
  } else {
    scene->AdoptRoots(std::move(roots));
  }
  if (mode == LoadSceneMode::Additive) active_ = previousActive;
  else activeSceneChanged.Invoke(previousActive, scene);
  // Raised once the content is in place, so handlers can look up the scene's objects.
  sceneLoaded.Invoke(*scene, mode);
  return scene;
}

// Listeners and systems are told while the objects still exist; then the roots go, and the Scene
// itself is freed last. The pointer is dead when this returns.
void SceneManager::UnloadNow(Scene* scene) {
  if (!scene) return;
  sceneUnloaded.Invoke(*scene);
  if (auto* rt = Runtime::TryCurrent())
    for (auto& sys : rt->systems()) sys->OnSceneUnloaded(*scene);
  // Roots may be destroyed in any order; handlers check what they talk to.
  while (!scene->roots_.empty()) {
    SceneObject* r = scene->roots_.back().get();
    if (auto* rt = Runtime::TryCurrent()) rt->DestroyNow(r);
    // DestroyNow may already have taken the root out of the list. Removing it here if it is still
    // last guarantees progress, also when no runtime is current. Roots added by destroy hooks are
    // picked up by the loop's next test.
    if (!scene->roots_.empty() && scene->roots_.back().get() == r) scene->roots_.pop_back();
  }
  scene->loaded_ = false;
  if (scene == persistent_.get()) {
    persistent_.reset();
    return;
  }
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() == scene) {
      scenes_.erase(it);
      break;
    }
  }
  // Only the address is compared, since the scene has been freed by now. The first remaining scene
  // takes over as active, without an event.
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

// Unloads from the back until the list is empty, so scenes created by hooks on the way go too. The
// queue is cleared last because those hooks may also have queued requests.
void SceneManager::UnloadAll() {
  while (!scenes_.empty()) UnloadNow(scenes_.back().get());
  if (persistent_) UnloadNow(persistent_.get());
  pending_.clear();
  active_ = nullptr;
}

}  // namespace engine
