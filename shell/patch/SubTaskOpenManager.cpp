/*
 * Serves requests to open a sub-game: records what is wanted, runs the updater for its package and
 * loads the scene when the update reports that it is over. The two halves are joined by the bus,
 * since the listener added in Start launches LoadSubTaskScene when FoundUpdateFilesOver arrives.
 * The updater singleton also marks the opener as busy, so a finished or failed scene load destroys
 * it to let the next request in. Reset does the same on the way back to the hub.
 */
#include "shell/patch/SubTaskOpenManager.h"

#include <algorithm>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "services/config/BaseConfigToolRes.h"
#include "shell/gamebox/GameBox.h"
#include "shell/patch/PatchEvents.h"
#include "shell/patch/PatchManager.h"
#include "shell/patch/host/SingletonModule.h"

namespace orvo::shell {
namespace {

namespace assets = engine::assets;

engine::Ref<SubTaskOpenManager>& Current() {
  static engine::Ref<SubTaskOpenManager> current;
  return current;
}

}  // namespace

SubTaskOpenManager* SubTaskOpenManager::Instance() { return Current().get(); }

void SubTaskOpenManager::Awake() {
  if (auto* other = Current().get(); other && other != this) {
    // The later copy leaves before isInstance_ is set, so its Start does nothing and adds no
    // second listener.
    Destroy(sceneObject());
    return;
  }
  Current() = this;
  isInstance_ = true;
  DontDestroyOnLoad(sceneObject());
}

// Runs from the engine and from OpenSubTask, so repeating it must be harmless: the two Initialize
// calls are idempotent and the listener is added only while the group is empty.
void SubTaskOpenManager::Start() {
  if (!isInstance_) return;
  // The bus refuses listeners until it is initialised, so this precedes AddListener.
  EventModule::Initialize();
  SingletonModule::Initialize();
  assets::AssetSystem::Current().SetFrameBudget(AsyncFrameBudgetSeconds);
  if (!eventGroup_.Empty()) return;
  // The listener holds a reference it can test instead of a bare this, and reads the path when the
  // message arrives, not when it subscribes.
  engine::Ref<SubTaskOpenManager> self(this);
  eventGroup_.AddListener<PatchEventDefine::FoundUpdateFilesOver>([self](const IEventMessage&) {
    if (SubTaskOpenManager* opener = self.get()) opener->StartRoutine(opener->LoadSubTaskScene(opener->DoweloadSubTaskPath));
  });
}

void SubTaskOpenManager::OnDestroy() {
  eventGroup_.RemoveAllListener();
  // A duplicate is destroyed too, and must not clear the reference to the living instance.
  if (Current().get() == this) Current() = nullptr;
}

bool SubTaskOpenManager::IsUpdating() const {
  const PatchManager* updater = SingletonModule::GetSingleton<PatchManager>();
  return updater && updater->IsRun();
}

bool SubTaskOpenManager::OpenSubTask(const std::string& taskName, const std::string& subTaskPath) {
  // A request while an update runs would change what the running nodes read and which scene loads at
  // the end, so it is refused before anything is recorded.
  if (IsUpdating()) {
    engine::Log::Warning("OpenSubTask " + taskName + " refused: the update of " + LoadSubTaskPackageName +
                         " is still running");
    return false;
  }
  // The opener may be asked before its own Start ran (same frame as its creation).
  Start();
  DoweloadSubTaskName = taskName;
  DoweloadSubTaskPath = subTaskPath;
  // The task "Foo" gives the package "FooPackage". The names are set before Run because the nodes
  // read the package name through the opener.
  LoadSubTaskPackageName = taskName + PackageSuffix;
  PatchManager* updater = SingletonModule::GetSingleton<PatchManager>();
  // An updater left from an earlier request that is no longer running is used again.
  if (!updater) updater = SingletonModule::CreateSingleton<PatchManager>(0);
  patchManager = updater;
  if (!updater) {
    engine::Log::Error("OpenSubTask " + taskName + ": the updater cannot be created");
    return false;
  }
  updater->Run(ContentPlayMode(), LoadSubTaskPackageName);
  return true;
}

engine::assets::PlayMode SubTaskOpenManager::ContentPlayMode() const {
  const services::BaseConfigToolRes* build = services::BaseConfigToolRes::Instance();
  // Here PlayMode is the scene-data field, which hides the type of the same name. It applies when
  // there is no build configuration or the build is offline.
  return build && !build->IsOfflineMode() ? assets::PlayMode::Host : PlayMode;
}

bool SubTaskOpenManager::IsSceneHandleValid() const {
  if (!currentSceneHandle) return false;
  engine::Scene* scene = currentSceneHandle->scene();
  return scene && scene->isLoaded();
}

void SubTaskOpenManager::ReportSceneNotUnloaded() const {
  // Before the first visit there is nothing to unload, which is no fault.
  if (!currentSceneHandle) {
    engine::Log::Debug("no sub-game scene loaded, nothing to unload");
    return;
  }
  engine::Log::Warning("场景句柄已失效，无法卸载！");
}

void SubTaskOpenManager::Reset() {
  if (IsSceneHandleValid()) {
    // The unload is started and not awaited, unlike in LoadSubTaskScene.
    engine::Runtime::Current().scenes().UnloadSceneAsync(currentSceneHandle->scene());
  } else {
    ReportSceneNotUnloaded();
  }
  if (!LoadSubTaskPackageName.empty()) {
    if (auto package = assets::AssetSystem::Current().GetPackage(LoadSubTaskPackageName))
      package->UnloadUnusedAssets();
  }
  // With the updater gone IsUpdating is false, so this also ends a request still in progress. The
  // pointer is cleared because the module owned the object.
  SingletonModule::DestroySingleton<PatchManager>();
  patchManager = nullptr;
}

// The path is taken by value: the routine outlives its caller's statement, and a reference to the
// member could change under it.
engine::Routine SubTaskOpenManager::LoadSubTaskScene(std::string path) {
  float shown = 0;
  if (IsSceneHandleValid()) {
    auto unload = engine::Runtime::Current().scenes().UnloadSceneAsync(currentSceneHandle->scene());
    if (unload) co_await unload;
  } else {
    ReportSceneNotUnloaded();
  }
  auto package = assets::AssetSystem::Current().defaultPackage();
  std::shared_ptr<assets::SceneHandle> handle;
  if (package) {
    handle = package->LoadSceneAsync(path, engine::LoadSceneMode::Single);
    handle->priority = 100;
    handle->allowSceneActivation = true;
  }
  currentSceneHandle = handle;
  while (handle && !handle->isDone()) {
    // The shown value closes part of the gap each frame. At 0.02 s the step is 0.1, so 0 moves to
    // 0.05 when the real progress is 0.5; from 0.2 s upward the step is capped at 1 and the shown
    // value jumps to the real one.
    const float step = std::min(1.0f, std::max(0.0f, engine::Time::deltaTime() * SceneProgressFollowRate));
    shown = shown + (handle->progress() - shown) * step;
    PatchEventDefine::OpenSceneProgressUpdate::SendEventMessage(shown);
    co_await engine::NextFrame();
  }
  // Reached at once when there is no default package, as the loop above is skipped for a null
  // handle.
  if (!handle || !handle->succeeded()) {
    // The visit cannot go on: the updater goes (so that the next request is served) and the child is
    // taken back to the hub instead of waiting under a page that never ends.
    engine::Log::Error("子游戏场景加载失败: " + path + (handle ? " " + handle->error() : std::string(" (no package)")));
    SingletonModule::DestroySingleton<PatchManager>();
    patchManager = nullptr;
    GameBox::Instance().BackHome();
    co_return;
  }
  engine::Log::Info("子游戏场景加载完成: " + path);
  // The loop can end with the shown value short of the end, so the full value is sent explicitly.
  PatchEventDefine::OpenSceneProgressUpdate::SendEventMessage(1.0f);
  SingletonModule::DestroySingleton<PatchManager>();
  patchManager = nullptr;
  co_await engine::Seconds(AfterSceneLoadWaitSeconds);
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::SubTaskOpenManager, "SubTaskOpenManager") {
  using orvo::shell::SubTaskOpenManager;
  t.Base<engine::Behaviour>();
  // The field the scene data can set; the request names and handles are run-time state and are not
  // registered.
  t.Field("PlayMode", &SubTaskOpenManager::PlayMode);
}
