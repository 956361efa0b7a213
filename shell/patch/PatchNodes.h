#pragma once
// The nine nodes of the package updater's machine. Each reaches the package name, the play mode and
// the updater through the hub's opener; their waits are routines of the singleton module and end when
// the machine leaves the node.
#include "engine/core/Routine.h"
#include "shell/patch/host/StateMachine.h"

namespace orvo::shell {

class PatchManager;
class SubTaskOpenManager;

// The opener the nodes serve: the game manager's reference when set, else the opener of the process.
SubTaskOpenManager* PatchOpener();
// The running updater (the singleton module holds it).
PatchManager* CurrentPatchManager();

// Opens the download page and goes on to initialise.
class FsmPatchPrepare : public StateNode {
 public:
  void OnEnter() override;
};

class FsmInitialize : public StateNode {
 public:
  static constexpr double WaitSeconds = 1.0;  // scaled
  void OnEnter() override;

 private:
  engine::Routine InitPackage();
};

class FsmUpdateVersion : public StateNode {
 public:
  static constexpr double WaitRealSeconds = 0.5;
  static constexpr int TimeoutMs = 60'000;
  void OnEnter() override;

 private:
  engine::Routine UpdatePackageVersion();
};

class FsmUpdateManifest : public StateNode {
 public:
  static constexpr double WaitRealSeconds = 0.5;
  static constexpr int TimeoutMs = 60'000;
  void OnEnter() override;

 private:
  engine::Routine UpdateManifest();
};

class FsmCreateDownloader : public StateNode {
 public:
  static constexpr double WaitRealSeconds = 0.5;
  static constexpr int DownloadingMaxNum = 10;
  static constexpr int FailedTryAgain = 3;
  static constexpr int TimeoutMs = 60'000;
  void OnEnter() override;

 private:
  engine::Routine CreateDownloader();
};

class FsmDownloadFiles : public StateNode {
 public:
  void OnEnter() override;

 private:
  engine::Routine BeginDownload();
};

class FsmDownloadOver : public StateNode {
 public:
  void OnEnter() override;
};

class FsmClearCache : public StateNode {
 public:
  void OnEnter() override;

 private:
  engine::Routine ClearCache();
};

class FsmPatchDone : public StateNode {
 public:
  void OnEnter() override;
};

}  // namespace orvo::shell
