#pragma once
// The four states of the loading element. Each state's work runs as a job of the element; the state ends
// by setting its progress (speed Middle) and entering the next state.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/ResourcePackage.h"
#include "engine/core/Routine.h"
#include "foundation/elements/SKStateMachine.h"
#include "shell/loading/GameLoadingProcess.h"

namespace orvo::shell {

using GameLoadingState = Dox44::StateKit::SKState<GameLoadingProcess>;

// "{0}B", "{0:F1}KB", "{0:F1}MB" or "{0:F1}GB", by the size.
std::string FormatFileSize(int64_t bytes);

class GameLoadingSDKInitLoginState : public GameLoadingState {
 public:
  static constexpr float StateProgress = 0.3f;
  void begin() override;

 private:
  engine::Routine Run();
};

class GameLoadingLoadMetadataAOTState : public GameLoadingState {
 public:
  static constexpr float StateProgress = 0.4f;
  void begin() override;

 private:
  engine::Routine Run();
  engine::Routine LoadMetadataForAOTAssemblies();
};

class GameLoadingHotfixState : public GameLoadingState {
 public:
  static constexpr float StateProgress = 0.8f;
  static constexpr float INITIAL_PROGRESS = 0.4f;
  static constexpr float VERSION_CHECK_WEIGHT = 0.04f;
  static constexpr float MANIFEST_WEIGHT = 0.04f;
  static constexpr float DOWNLOAD_WEIGHT = 0.1f;
  static constexpr float HOTFIX_WEIGHT = 0.02f;
  static constexpr const char* PackageName = "MainPackage";
  // Waits of the flow, in scaled seconds.
  static constexpr double VersionFailedWait = 10.0;

  std::shared_ptr<engine::assets::ResourcePackage> GamePackage;
  float currentProgress = 0.6f;
  std::string packageVersion;
  int64_t totalDownloadBytes = 0;
  int64_t downloadedBytes = 0;
  float downloadSpeed = 0.0f;  // KB per second
  float lastUpdateTime = 0.0f;
  int64_t lastDownloadedBytes = 0;

  void begin() override;

  // The downloader's notices (also for tests that drive them directly).
  void OnStartDownloadFile(const std::string& name, uint64_t size);
  void OnDownloadProgress(int totalCount, int currentCount, int64_t totalBytes, int64_t currentBytes);
  void OnDownloadFinish(bool succeeded);
  void OnDownloadError(const std::string& name, const std::string& error);

 private:
  engine::Routine Run();
  engine::Routine UpdatePackageVersion();
  engine::Routine UpdatePackageManifest();
  engine::Routine Download();
  engine::Routine LoadHotfixDlls();
  engine::Routine LoadHotfixDll(const std::string& name);
  void SetProgress(float progress, ProgressSpeed speed);
};

class GameLoadingCompletedState : public GameLoadingState {
 public:
  static constexpr double CompletionDelay = 0.5;
  void begin() override;

 private:
  engine::Routine Run();
};

}  // namespace orvo::shell
