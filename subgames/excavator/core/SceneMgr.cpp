/*
 * Runs scene changes as routines that hold IsLoading until they end, so a request made meanwhile
 * is dropped, not queued. A change checks its target, unloads the current scene, loads the new one
 * additively and then moves the names and the address on. The name is what callers compare; the
 * address is what the loaded scene is found by.
 */
#include "subgames/excavator/core/SceneMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::excavator {

void SceneMgr::Start() {
  // A duplicate turned away by Awake must not load the first scene a second time.
  if (!IsRegistered()) return;
  StartRoutine(LoadFirstScene());
}

engine::Routine SceneMgr::LoadFirstScene() {
  IsLoading = true;
  co_await kit::OrvolandMiddleWare::IELoadSceneAsync(_firstScenePath, engine::LoadSceneMode::Additive);
  // The name is fixed, not derived from _firstScenePath, so the path has to lead to the story
  // scene for ChangeScene's comparisons to hold.
  _currentSceneName = kStorySceneName;
  currentAddress_ = _firstScenePath;
  IsLoading = false;
}

void SceneMgr::ChangeScene(const std::string& name) {
  if (IsLoading || name == _currentSceneName) return;
  // A name outside the registered list is ignored without a log entry.
  if (std::find(_ScenesNames.begin(), _ScenesNames.end(), name) == _ScenesNames.end()) return;
  StartRoutine(LoadScene(name));
}

void SceneMgr::BackLastScene() {
  if (_currentSceneName == "StartScene") return;
  if (_currentSceneName == "MainMenuScene") {
    ChangeScene("StartScene");
  } else if (_currentSceneName == "ExcessiveScene") {
    ChangeScene("MainMenuScene");
    // Refused: the change above is already loading.
    ChangeScene(_lastSceneName);
  } else {
    ChangeScene(_lastSceneName);
  }
}

void SceneMgr::SetLastSceneName(const std::string& name) {
  if (name == "StartScene") _lastSceneName = name;
}

std::string SceneMgr::SceneAddress(const std::string& name) {
  auto* runtime = engine::Runtime::TryCurrent();
  if (runtime && runtime->scenes().CanLoad(name)) return name;
  const std::string packaged = kScenesDirectory + name + ".engine";
  // Without a runtime nothing can be probed, so the packaged address is returned unchecked.
  if (runtime == nullptr || runtime->scenes().CanLoad(packaged)) return packaged;
  // The racer is shipped as "diggerRun", the name its own bootstrap loads when it runs alone.
  const std::string builtin = kBuiltinScenesDirectory + (name == "DiggerRun" ? std::string("diggerRun") : name) + ".engine";
  // When neither the bare name nor the packaged address can load, "DiggerRun" becomes
  // "Resources/ResScenes/diggerRun.engine", provided that one can.
  return runtime->scenes().CanLoad(builtin) ? builtin : packaged;
}

engine::Scene* SceneMgr::CurrentScene() const {
  if (currentAddress_.empty()) return nullptr;
  return engine::Runtime::Current().scenes().GetSceneByName(currentAddress_);
}

void SceneMgr::SetLoadingShown(bool shown) {
  if (auto* ani = _loadingAni.get()) ani->SetActive(shown);
}

engine::Routine SceneMgr::LoadScene(std::string name) {
  IsLoading = true;
  engine::Log::Info(" " + name + "  开始加载");
  co_await engine::NextFrame();
  SetLoadingShown(true);
  co_await engine::NextFrame();
  auto& scenes = engine::Runtime::Current().scenes();
  const std::string address = SceneAddress(name);
  // Checked before the current scene goes, so that a scene that cannot load leaves the child where it was
  // and later changes are still accepted.
  if (!scenes.CanLoad(address)) {
    engine::Log::Error("[excavator] scene " + name + " cannot be loaded from " + address);
    SetLoadingShown(false);
    IsLoading = false;
    co_return;
  }
  if (!_currentSceneName.empty()) {
    if (engine::Scene* old = CurrentScene()) {
      auto unloading = scenes.UnloadSceneAsync(old);
      co_await unloading;
    }
    // The touch setting belongs to the input system and not to the scene, so it is set here
    // explicitly after either of these two is left.
    if (_currentSceneName == "DiggerRun" || _currentSceneName == "garden")
      engine::Input::SetSimulateMouseWithTouches(true);
  }
  auto loading = scenes.LoadSceneAsync(address, engine::LoadSceneMode::Additive);
  co_await loading;
  SetLoadingShown(false);
  if (!loading->succeeded()) {
    engine::Log::Error("[excavator] scene " + name + " failed to load: " + loading->error());
    IsLoading = false;
    co_return;
  }
  co_await engine::NextFrame();
  // Moved on after a successful load: going from A to B leaves A as the scene that going back
  // returns to.
  _lastSceneName = _currentSceneName;
  _currentSceneName = name;
  currentAddress_ = address;
  IsLoading = false;
  kit::OrvolandMiddleWare::Unload();
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::SceneMgr, "SceneMgr") {
  using S = orvo::excavator::SceneMgr;
  t.Base<engine::Behaviour>();
  t.Field("_ScenesNames", &S::_ScenesNames);
  t.Field("_loadingAni", &S::_loadingAni);
  t.Field("_firstScenePath", &S::_firstScenePath);
  t.Method("BackLastScene", &S::BackLastScene);
}
