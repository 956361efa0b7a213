/*
 * Brings one content package up to date as a chain of states, from opening the download page to
 * announcing that the game can start. An OnEnter with work that takes time sends a tip and starts
 * a routine, which moves the machine on once its operation succeeds. On failure the routine sends
 * an event and the machine stays in its state, except in cache clean-up, which goes on regardless.
 * The version and the downloader pass from state to state through the updater, so the order of the
 * states matters. When there are files to fetch, the chain pauses until a request enters the
 * download state.
 */
#include "shell/patch/PatchNodes.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/kernel/UtilityText.h"
#include "services/packages/BundleAssetInitializer.h"
#include "services/packages/HostProvider.h"
#include "shell/gamebox/HubActions.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/patch/PatchEvents.h"
#include "shell/patch/PatchManager.h"
#include "shell/patch/SubTaskOpenManager.h"

namespace orvo::shell {
namespace {

namespace assets = engine::assets;
using P = PatchEventDefine;

// Read from the opener at the time of the call, so the name must not change while the nodes run;
// OpenSubTask refuses a second request for that reason. Empty when there is no opener.
std::string PackageName() {
  SubTaskOpenManager* opener = PatchOpener();
  return opener ? opener->LoadSubTaskPackageName : std::string();
}

assets::PlayMode Mode() {
  SubTaskOpenManager* opener = PatchOpener();
  return opener ? opener->ContentPlayMode() : assets::PlayMode::EditorSimulation;
}

std::shared_ptr<assets::ResourcePackage> FindPackage() {
  return assets::AssetSystem::Current().GetPackage(PackageName());
}

// The services each play mode starts a package with. Nothing is delivered with the app by other means,
// so no mode needs a delivery query beyond "none".
assets::InitializeParameters ParametersFor(assets::PlayMode mode, const std::string& packageName) {
  using services::BundleAssetInitializer;
  // Simulation needs nothing but its mode. The other modes take a whole parameter set from the
  // initializer, which replaces this default one.
  assets::InitializeParameters parameters;
  switch (mode) {
    case assets::PlayMode::EditorSimulation:
      parameters.mode = assets::PlayMode::EditorSimulation;
      break;
    case assets::PlayMode::Offline:
      parameters = BundleAssetInitializer::OfflineParameters();
      break;
    case assets::PlayMode::Host:
    case assets::PlayMode::Web:
      // A missing server is only logged here; the parameters are still built and the outcome is
      // left to the package's initialisation.
      if (services::HostProvider::GetServerHost().empty())
        engine::Log::Warning("No content server is configured for the package " + packageName);
      parameters = BundleAssetInitializer::HostParameters(packageName);
      // Host and web share one parameter set, so the requested mode is written over whatever the
      // set carries.
      parameters.mode = mode;
      break;
  }
  return parameters;
}

// The tip of a node's step, for the download page and the log.
void Tips(const std::string& tips) {
  engine::Log::Info(tips);
  P::PatchStatesChange::SendEventMessage(tips);
}

// For routines, which resume frames after they started: the machine is asked for again at that
// moment, and a node without one does nothing.
void Change(StateNode& node, std::type_index type) {
  if (StateMachine* machine = node.Machine()) machine->ChangeState(type);
}

}  // namespace

// The manager's reference wins over the process-wide instance. The result can be null when neither
// exists, which is why the helpers above test it.
SubTaskOpenManager* PatchOpener() {
  if (OrvoGameManager::IsInited()) {
    if (OrvoGameManager* manager = OrvoGameManager::Instance(); manager && manager->subTaskOpenManager)
      return manager->subTaskOpenManager.get();
  }
  return SubTaskOpenManager::Instance();
}

// Null before a request has created the updater and again once it is destroyed, so callers ask
// after their wait instead of keeping a pointer across it.
PatchManager* CurrentPatchManager() { return SingletonModule::GetSingleton<PatchManager>(); }

// ---- prepare ----

void FsmPatchPrepare::OnEnter() {
  // The page is opened before the first tip goes out, since the bus keeps no message for listeners
  // that join later.
  HubActions::Current().openPage("download", "");
  Machine()->ChangeState<FsmInitialize>();
}

// ---- initialise ----

void FsmInitialize::OnEnter() {
  Tips("初始化资源包！");
  StartRoutine(InitPackage());
}

engine::Routine FsmInitialize::InitPackage() {
  co_await engine::Seconds(WaitSeconds);
  auto& system = assets::AssetSystem::Current();
  const std::string name = PackageName();
  auto package = system.GetPackage(name);
  // A project opened before still has its package in the asset system, so one is created only when
  // the name is unknown.
  if (!package) package = system.CreatePackage(name);
  if (!package) {
    engine::Log::Warning("The package \"" + name + "\" cannot be created");
    P::InitializeFailed::SendEventMessage();
    co_return;
  }
  // Must come before the early exit below, because the downloader state and the scene load use the
  // default package. After opening A, then B, then A again, A is already initialised but B is
  // still the default until this line.
  system.SetDefaultPackage(package);
  if (package->isInitialized()) {
    Change(*this, typeid(FsmUpdateVersion));
    co_return;
  }
  auto operation = package->Initialize(ParametersFor(Mode(), name));
  co_await operation;
  if (operation->succeeded()) {
    Change(*this, typeid(FsmUpdateVersion));
  } else {
    engine::Log::Warning(operation->error());
    P::InitializeFailed::SendEventMessage();
  }
}

// ---- version ----

void FsmUpdateVersion::OnEnter() {
  Tips("获取最新的资源版本 !");
  StartRoutine(UpdatePackageVersion());
}

engine::Routine FsmUpdateVersion::UpdatePackageVersion() {
  co_await engine::RealSeconds(WaitRealSeconds);
  auto package = FindPackage();
  if (!package) {
    engine::Log::Warning("The package \"" + PackageName() + "\" does not exist");
    P::PackageVersionUpdateFailed::SendEventMessage();
    co_return;
  }
  const auto& clock = engine::Runtime::Current().wallClock();
  // The second argument is the current time in milliseconds as text, so requests made at different
  // times carry different values.
  auto operation = package->RequestPackageVersion(TimeoutMs, std::to_string(clock.UnixMillis()));
  co_await operation;
  if (operation->succeeded()) {
    // Stored before the state change because UpdateManifest reads it from the updater. With no
    // updater the version is lost, and the next state then reports the failure.
    if (PatchManager* updater = CurrentPatchManager()) updater->PackageVersion = operation->packageVersion();
    engine::Log::Info("远端最新版本为: " + operation->packageVersion());
    Change(*this, typeid(FsmUpdateManifest));
  } else {
    engine::Log::Warning(operation->error());
    P::PackageVersionUpdateFailed::SendEventMessage();
  }
}

// ---- manifest ----

void FsmUpdateManifest::OnEnter() {
  Tips("更新资源清单！");
  StartRoutine(UpdateManifest());
}

engine::Routine FsmUpdateManifest::UpdateManifest() {
  co_await engine::RealSeconds(WaitRealSeconds);
  auto package = FindPackage();
  PatchManager* updater = CurrentPatchManager();
  // Both are needed: the package to update and the updater that holds the version to update it to.
  if (!package || !updater) {
    engine::Log::Warning("The package \"" + PackageName() + "\" has no update running");
    P::PatchManifestUpdateFailed::SendEventMessage();
    co_return;
  }
  auto operation = package->UpdatePackageManifest(updater->PackageVersion, TimeoutMs);
  co_await operation;
  if (operation->succeeded()) {
    Change(*this, typeid(FsmCreateDownloader));
  } else {
    engine::Log::Warning(operation->error());
    P::PatchManifestUpdateFailed::SendEventMessage();
  }
}

// ---- downloader ----

void FsmCreateDownloader::OnEnter() {
  Tips("创建补丁下载器！");
  StartRoutine(CreateDownloader());
}

engine::Routine FsmCreateDownloader::CreateDownloader() {
  co_await engine::RealSeconds(WaitRealSeconds);
  // This is the package InitPackage made the default, so it is the same one the earlier states
  // found by name.
  auto package = assets::AssetSystem::Current().defaultPackage();
  PatchManager* updater = CurrentPatchManager();
  if (!package || !updater) {
    engine::Log::Warning("No package to download files for");
    P::WebFileDownloadFailed::SendEventMessage("", "no package");
    co_return;
  }
  auto downloader = package->CreateResourceDownloader(DownloadingMaxNum, FailedTryAgain, TimeoutMs);
  // Kept on the updater because BeginDownload runs in another node and picks it up there. It is
  // stored even when there is nothing to download.
  updater->Downloader = downloader;
  // With a count of 0 no download is needed and the machine goes on through FsmDownloadOver to the
  // cache clean-up. With a count of, say, 12 it stays in this state after the event below.
  if (downloader->totalDownloadCount() == 0) {
    engine::Log::Info("Not found any download files !");
    Change(*this, typeid(FsmDownloadOver));
    co_return;
  }
  engine::Log::Info(OrvoFramework::Utility::Text::Format("Found total {0} files that need download ！",
                                                            downloader->totalDownloadCount()));
  // The download page answers at once with the request that moves the machine on.
  P::FoundUpdateFiles::SendEventMessage(downloader->totalDownloadCount(),
                                        static_cast<int64_t>(downloader->totalDownloadBytes()));
}

// ---- download ----

void FsmDownloadFiles::OnEnter() {
  Tips("开始下载补丁文件！");
  StartRoutine(BeginDownload());
}

engine::Routine FsmDownloadFiles::BeginDownload() {
  PatchManager* updater = CurrentPatchManager();
  // The routine holds its own share of the downloader, so the object outlives the wait even if the
  // updater is destroyed meanwhile.
  std::shared_ptr<assets::ResourceDownloader> downloader = updater ? updater->Downloader : nullptr;
  if (!downloader) {
    engine::Log::Warning("No downloader has been created");
    P::WebFileDownloadFailed::SendEventMessage("", "no downloader");
    co_return;
  }
  // Both callbacks are set before Begin so that no early report is missed. They capture nothing
  // and only forward to the bus, so they do not depend on this node being alive.
  downloader->OnError([](const std::string& name, const std::string& error) {
    P::WebFileDownloadFailed::SendEventMessage(name, error);
  });
  downloader->OnProgress([](const assets::DownloadProgress& p) {
    // The totals come before the progress in both pairs: with 4 of 10 files done the event starts
    // with 10, 4.
    P::DownloadProgressUpdate::SendEventMessage(p.totalCount, p.doneCount, static_cast<int64_t>(p.totalBytes),
                                                static_cast<int64_t>(p.receivedBytes));
  });
  downloader->Begin();
  co_await downloader;
  // A failure stays here: the page has shown the failed files and offers the retry.
  if (downloader->succeeded()) Change(*this, typeid(FsmPatchDone));
}

// ---- download over, cache clean-up, done ----

void FsmDownloadOver::OnEnter() { Machine()->ChangeState<FsmClearCache>(); }

void FsmClearCache::OnEnter() {
  Tips("清理未使用的缓存文件！");
  StartRoutine(ClearCache());
}

engine::Routine FsmClearCache::ClearCache() {
  auto package = FindPackage();
  if (package) {
    auto operation = package->ClearUnusedCacheFiles();
    co_await operation;
    // A failed clean-up leaves old files behind but does not stop the game from starting, so it is
    // logged without a failure event.
    if (!operation->succeeded()) engine::Log::Warning(operation->error());
  }
  Change(*this, typeid(FsmPatchDone));
}

void FsmPatchDone::OnEnter() {
  engine::Log::Info("FsmPatchDone 下载完成啦，开始游戏");
  // Delivered inside this call: the opener's listener starts loading the sub-game scene before the
  // tip below is sent. This state makes no further change, so the chain ends here.
  P::FoundUpdateFilesOver::SendEventMessage("下载完成啦，开始游戏");
  Tips("开始游戏！");
  engine::Log::Info("FsmPatchDone 下载完成啦，开始游戏11");
}

}  // namespace orvo::shell
