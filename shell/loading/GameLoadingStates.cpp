/*
 * Carries out the start-up work of the loading scene as a chain of states: a sign-in placeholder,
 * supplementary metadata, the content update and completion. The first three start a routine
 * through RunJob, which ends by entering the next state; the last waits briefly and calls
 * LoadingCompleted. The content update obtains its package first, then goes through version,
 * manifest, files, code modules and tables. That order matters, as the manifest request takes the
 * version and the modules are read from the package. A failed version, manifest, download or
 * module step is logged, and the routine goes on to the next.
 */
#include "shell/loading/GameLoadingStates.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/kernel/UtilityText.h"
#include "services/config/BaseConfigToolRes.h"
#include "services/packages/BundleAssetInitializer.h"
#include "services/packages/HostProvider.h"
#include "services/packages/StreamingAssetsConfig.h"
#include "shell/config/tables/TableConfigManager.h"
#include "shell/loading/CodeModules.h"

namespace orvo::shell {

namespace {

using OrvoFramework::Utility::Text;
using S = GameLoadingProcessState;

}  // namespace

// Units change at powers of 1024: 1023 gives "1023B", 1536 gives "1.5KB" and 5242880 gives
// "5.0MB". Just below a limit the rounding shows in the smaller unit, so 1048575 gives "1024.0KB".
std::string FormatFileSize(int64_t bytes) {
  if (bytes < 1024) return Text::Format("{0}B", bytes);
  if (bytes < 1024 * 1024) return Text::Format("{0:F1}KB", static_cast<float>(bytes) / 1024.0f);
  if (bytes < 1024LL * 1024 * 1024) return Text::Format("{0:F1}MB", static_cast<float>(bytes) / 1048576.0f);
  return Text::Format("{0:F1}GB", static_cast<float>(bytes) / 1073741824.0f);
}

// --- SDKInitLogin ---------------------------------------------------------------------------------------

void GameLoadingSDKInitLoginState::begin() { _context->RunJob(Run()); }

engine::Routine GameLoadingSDKInitLoginState::Run() {
  GameLoadingProcess* element = _context;
  element->Model->SetLoadProgress(0.1f, ProgressSpeed::Slow);
  element->DebugLog(Green("开始SDK 初始化 State"));
  co_await engine::NextFixedStep();
  // Replaced by 0.3 before the routine yields again, so 0.2 stays behind as PreviousProgress, the
  // point up to which the bar moves at Fast.
  element->Model->SetLoadProgress(0.2f, ProgressSpeed::Slow);
  element->DebugLog(Green("SDK 初始化和登录 全部成功"));
  element->Model->SetLoadProgress(StateProgress, ProgressSpeed::Middle);
  element->StateModel().SetCurrentState(S::LoadMetadataAOT);
}

// --- LoadMetadataAOT ------------------------------------------------------------------------------------

void GameLoadingLoadMetadataAOTState::begin() { _context->RunJob(Run()); }

engine::Routine GameLoadingLoadMetadataAOTState::Run() {
  GameLoadingProcess* element = _context;
  element->DebugLog("正在初始化，请耐心等待", true);
  element->Model->SetLoadProgress(0.2f, ProgressSpeed::Slow);
  element->DebugLog(Green("开始补充元数据 State"));
  co_await engine::Seconds(0.5);
  element->DebugLog("补充元数据开始");
  element->Model->SetLoadProgress(0.5f, ProgressSpeed::Middle);
  co_await LoadMetadataForAOTAssemblies();
  // Reached also when there is no configuration or a metadata file was missing, since the step
  // above returns no result.
  services::BundleResourcesHelper::SetInitialized();
  element->DebugLog(Green("补充元数据 全部成功"));
  element->Model->SetLoadProgress(StateProgress, ProgressSpeed::Middle);
  element->StateModel().SetCurrentState(S::Hotfix);
}

// Loads the listed files one at a time from the built-in assets and passes their bytes to the
// module runtime. Without a configuration it returns at once and the state carries on.
engine::Routine GameLoadingLoadMetadataAOTState::LoadMetadataForAOTAssemblies() {
  const auto* config = services::HotfixDllConfig::Instance();
  if (!config) co_return;
  // A copy, so the loop does not depend on the configuration object staying unchanged during the
  // waits.
  const std::vector<std::string> names = config->AotPatchDLLNames;
  for (const auto& name : names) {
    const std::string path = "AOTMetadata/" + name;
    _context->DebugLog("Load " + path);
    auto handle = engine::assets::AssetSystem::Current().LoadBuiltinAsync<engine::TextAsset>(path);
    co_await handle;
    auto text = handle->GetAsset<engine::TextAsset>();
    if (!text) continue;  // no such metadata: passed over
    const auto mode = engine::platform::MetadataMode::SuperSet;
    const int result = CodeModules::Runtime().LoadMetadata(text->bytes, mode);
    _context->DebugLog(Text::Format("Load {0} 成功 mode:{1} ret:{2}", name, "SuperSet", result));
  }
}

// --- Hotfix -----------------------------------------------------------------------------------------------

void GameLoadingHotfixState::SetProgress(float progress, ProgressSpeed speed) {
  _context->Model->SetLoadProgress(progress, speed);
}

void GameLoadingHotfixState::begin() {
  // Replaces the member's default of 0.6, or the value left by an earlier run, before the job
  // takes its first step on the next frame.
  currentProgress = INITIAL_PROGRESS;
  SetProgress(INITIAL_PROGRESS, ProgressSpeed::Slow);
  _context->RunJob(Run());
}

// The progress starts at 0.4 and reaches 0.44 after the version step, 0.48 after the manifest,
// 0.58 with the last download, 0.6 with the last module and 0.8 once the table step has ended.
engine::Routine GameLoadingHotfixState::Run() {
  GameLoadingProcess* element = _context;
  auto& system = engine::assets::AssetSystem::Current();
  // Reuses a package that already exists under this name. Should creation give none either,
  // GamePackage stays null, and the steps below each check for that.
  GamePackage = system.GetPackage(PackageName);
  if (!GamePackage) GamePackage = system.CreatePackage(PackageName);
  if (GamePackage) system.SetDefaultPackage(GamePackage);
  co_await engine::Seconds(0.1);

  const auto* build = services::BaseConfigToolRes::Instance();
  // A missing build configuration counts as offline. Within this routine the flag only decides
  // what is logged; the same steps follow in both modes.
  const bool offline = !build || build->IsOfflineMode();
  element->DebugLog(std::string("当前模式") + (offline ? "离线" : "联网"));
  if (!offline) element->DebugLog("Host:" + services::HostProvider::GetServerHost());
  // Skipped when the package is ready or its initialisation is under way, so that it is not
  // started twice.
  if (GamePackage && !GamePackage->isInitialized() && !GamePackage->isInitializing())
    co_await services::BundleAssetInitializer::InitializeBundleAsset(GamePackage);
  co_await engine::Seconds(0.5);

  co_await UpdatePackageVersion();
  currentProgress = INITIAL_PROGRESS + VERSION_CHECK_WEIGHT;
  SetProgress(currentProgress, ProgressSpeed::Slow);
  co_await UpdatePackageManifest();
  currentProgress = INITIAL_PROGRESS + VERSION_CHECK_WEIGHT + MANIFEST_WEIGHT;
  SetProgress(currentProgress, ProgressSpeed::Slow);
  co_await Download();

  element->DebugLog(Green("更新 bundle 流程完成"));
  co_await LoadHotfixDlls();

  element->DebugLog("加载配置文件开始");
  // Awaited before the state ends, so the completion action cannot run until this step is over.
  co_await TableConfigManager::Instance().Init();

  element->DebugLog(Green("热更流程完成"));
  currentProgress = StateProgress;
  SetProgress(StateProgress, ProgressSpeed::Middle);
  element->StateModel().SetCurrentState(S::Completed);
  element->DebugLog(Text::Format("热更阶段完成，当前进度: {0:F1}%", currentProgress * 100.0f));
}

// On failure packageVersion keeps its former value, which is empty on a first run, and the
// manifest step is then given that value.
engine::Routine GameLoadingHotfixState::UpdatePackageVersion() {
  if (!GamePackage) {
    _context->DebugLog(Red("获取版本失败: no package"), true, true);
    co_await engine::Seconds(VersionFailedWait);
    co_return;
  }
  const auto& clock = engine::Runtime::Current().wallClock();
  auto operation = GamePackage->RequestPackageVersion(60'000, std::to_string(clock.UnixMillis()));
  co_await operation;
  if (operation->succeeded()) {
    packageVersion = operation->packageVersion();
    _context->DebugLog("远端最新版本为: " + packageVersion);
    _context->DebugLog("获取资源版本: " + packageVersion);
    co_await engine::Seconds(0.5);
  } else {
    _context->DebugLog(Red("获取版本失败: " + operation->error()), true, true);
    // Leaves the red text on the info line for ten seconds before the manifest step can replace
    // it.
    co_await engine::Seconds(VersionFailedWait);
  }
}

// Makes the manifest for packageVersion the package's current one, so it has to follow the version
// step. A failure is shown without the long wait that a failed version request gets.
engine::Routine GameLoadingHotfixState::UpdatePackageManifest() {
  if (!GamePackage) co_return;
  auto operation = GamePackage->UpdatePackageManifest(packageVersion, 60'000);
  co_await operation;
  if (operation->succeeded()) {
    _context->DebugLog("正在解析，请耐心等待", true);
    co_await engine::Seconds(0.5);
  } else {
    _context->DebugLog(Red("清单更新失败: " + operation->error()), true, true);
  }
}

engine::Routine GameLoadingHotfixState::Download() {
  if (!GamePackage) {
    _context->DebugLog("没有需要下载的资源");
    co_return;
  }
  auto downloader = GamePackage->CreateResourceDownloader(10, 3, 60'000);
  // With nothing to fetch, no callback is registered and the progress stays at 0.48 until the
  // first module is loaded.
  if (downloader->totalDownloadCount() == 0) {
    _context->DebugLog("没有需要下载的资源");
    co_return;
  }
  totalDownloadBytes = static_cast<int64_t>(downloader->totalDownloadBytes());
  downloadedBytes = 0;
  downloadSpeed = 0.0f;
  lastDownloadedBytes = 0;
  // The speed measurement starts here; with the default of 0 the first interval would reach back
  // to the start of the app.
  lastUpdateTime = engine::Time::realtimeSinceStartup();
  _context->DebugLog(Text::Format("待下载资源: {0}个 ({1})", downloader->totalDownloadCount(),
                                  FormatFileSize(totalDownloadBytes)));
  // The callbacks are registered before Begin() so that no notice is missed. They capture this, so
  // the state object must stay alive while the download runs.
  downloader->OnStartFile([this](const std::string& name, uint64_t size) { OnStartDownloadFile(name, size); });
  downloader->OnProgress([this](const engine::assets::DownloadProgress& p) {
    OnDownloadProgress(p.totalCount, p.doneCount, static_cast<int64_t>(p.totalBytes),
                       static_cast<int64_t>(p.receivedBytes));
  });
  downloader->OnFinish([this](bool succeeded) { OnDownloadFinish(succeeded); });
  downloader->OnError([this](const std::string& name, const std::string& error) { OnDownloadError(name, error); });
  downloader->Begin();
  co_await downloader;
  if (downloader->succeeded())
    _context->DebugLog("正在解析，请耐心等待", true);
  else
    _context->DebugLog(Red("资源下载失败"), true, true);
}

void GameLoadingHotfixState::OnStartDownloadFile(const std::string& name, uint64_t size) {
  _context->DebugLog("开始下载: " + name + " (" + FormatFileSize(static_cast<int64_t>(size)) + ")");
}

// Progress counts files, not bytes: 5 of 20 files done gives 5/20 * 0.1 + 0.48 = 0.505. The
// received bytes serve only the speed and the text on the info line.
void GameLoadingHotfixState::OnDownloadProgress(int totalCount, int currentCount, int64_t totalBytes,
                                                int64_t currentBytes) {
  (void)totalBytes;
  // Keeps the division by totalCount below from dividing by zero.
  if (totalCount == 0) return;
  const float now = engine::Time::realtimeSinceStartup();
  const float elapsed = now - lastUpdateTime;
  // The speed is measured anew only after more than half a second; notices in between show the
  // last value again. For example, 512000 further bytes in one second give 500.0 KB/s.
  if (elapsed > 0.5f) {
    downloadSpeed = static_cast<float>(currentBytes - lastDownloadedBytes) / elapsed / 1024.0f;
    lastDownloadedBytes = currentBytes;
    lastUpdateTime = now;
  }
  downloadedBytes = currentBytes;
  currentProgress = static_cast<float>(currentCount) / static_cast<float>(totalCount) * DOWNLOAD_WEIGHT +
                    INITIAL_PROGRESS + VERSION_CHECK_WEIGHT + MANIFEST_WEIGHT;
  SetProgress(currentProgress, ProgressSpeed::Slow);
  _context->DebugLog("下载进度:" + FormatFileSize(downloadedBytes) + "/" + FormatFileSize(totalDownloadBytes) + " " +
                         Text::Format("{0:F1}KB/s ", downloadSpeed),
                     true);
}

void GameLoadingHotfixState::OnDownloadFinish(bool succeeded) {
  _context->DebugLog("正在解析，请耐心等待", true);
  _context->DebugLog(succeeded ? "所有下载完成" : "下载终止");
}

// An error of a single file goes to the error log but not to the info line; Download() shows the
// overall failure there.
void GameLoadingHotfixState::OnDownloadError(const std::string& name, const std::string& error) {
  _context->DebugLog(Red("下载出错: " + name + " - " + error), false, true);
}

// Loads the modules one after another in the configured order. One that fails still counts towards
// the progress and does not stop the rest.
engine::Routine GameLoadingHotfixState::LoadHotfixDlls() {
  const auto* config = services::HotfixDllConfig::Instance();
  if (!config) co_return;
  const std::vector<std::string> names = config->HotfixDLLNames;
  const int count = static_cast<int>(names.size());
  for (int i = 0; i < count; ++i) {
    co_await LoadHotfixDll(names[static_cast<size_t>(i)]);
    // The 0.58 is where the downloads end: 0.4 + 0.04 + 0.04 + 0.1, so it must change along with
    // those constants. With two modules the values are 0.59 and 0.6; an empty list never gets
    // here, so count is not zero.
    currentProgress = static_cast<float>(i + 1) / static_cast<float>(count) * HOTFIX_WEIGHT + 0.58f;
    SetProgress(currentProgress, ProgressSpeed::Slow);
    _context->DebugLog(Text::Format("热更DLL进度: {0}/{1} (总进度:{2:F1}%)", i + 1, count, currentProgress * 100.0f));
  }
}

// The name is held by reference across the waits, so the string must outlive this routine; it
// does, as the caller keeps its own copy of the list while it waits.
engine::Routine GameLoadingHotfixState::LoadHotfixDll(const std::string& name) {
  _context->DebugLog("加载程序集 " + name + "...");
  // Collects the reason for a failure; if it is still empty at the end, the module counts as
  // loaded.
  std::string error;
  const std::string address = Dox44::Framework::BundlePathHelper::GetHotfixDllPath(name);
  if (GamePackage) {
    auto handle = GamePackage->LoadRawFileAsync(address);
    co_await handle;
    if (!handle->succeeded()) {
      error = handle->error();
    } else {
      // The bytes came through the active manifest, whose digest the package checked for their bundle.
      const auto* manifest = GamePackage->activeManifest();
      const auto* bundle = manifest ? manifest->BundleOf(address) : nullptr;
      if (!bundle || bundle->sha256.empty()) {
        error = "the manifest lists no digest for " + address;
      } else {
        const auto result = CodeModules::Runtime().LoadModule(
            handle->bytes(), engine::platform::ModuleRuntime::Sha256Hex(handle->bytes()));
        if (!result.ok) error = result.error;
      }
    }
  } else {
    error = "no package";
  }
  if (error.empty()) {
    _context->DebugLog("热更 " + name + " 成功");
  } else {
    _context->DebugLog(Red("加载程序集失败: " + name + "，请检查Collection资源是否包含该程序集"), true, true);
    // The detailed reason goes only to the error log, while the message before it also appears on
    // the info line.
    _context->DebugLog(error, false, true);
  }
}

// --- Completed --------------------------------------------------------------------------------------------

void GameLoadingCompletedState::begin() {
  _context->DebugLog("正在解析，请耐心等待");
  _context->Model->SetLoadProgress(1.0f, ProgressSpeed::Fast);
  // The interval counts from the state's start.
  _context->StartRoutine(Run());
}

// The delay gives the bar half a second to run towards 1.0 at Fast before the completion action is
// called.
engine::Routine GameLoadingCompletedState::Run() {
  co_await engine::Seconds(CompletionDelay);
  _context->LoadingCompleted();
}

}  // namespace orvo::shell
