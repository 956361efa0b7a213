#pragma once
// The opener of sub-games. OpenSubTask has the package updater bring the project's content package
// ("<English name>Package") up to date, with the download page showing it, and when the update is over
// loads the project's entrance scene from that package as the only scene. One instance per process,
// kept across scene loads; a later copy removes its object.
//
// Callers (hub entrances, the game list, the result page) call OpenSubTask and then
// GameBox::EnterGame, and skip EnterGame when OpenSubTask refuses: while an update runs, a second request
// is refused (with a log line) before it records anything.
#include <memory>
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/ResourcePackage.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "shell/patch/host/EventModule.h"

namespace orvo::shell {

class PatchManager;

class SubTaskOpenManager : public engine::Behaviour {
 public:
  static constexpr const char* PackageSuffix = "Package";
  // The package system's share of each frame while the opener runs.
  static constexpr double AsyncFrameBudgetSeconds = 0.030;
  // How fast the shown scene-load progress follows the real one, per second of frame time.
  static constexpr float SceneProgressFollowRate = 5.0f;
  static constexpr float AfterSceneLoadWaitSeconds = 0.2f;

  // Scene data: editor simulation, offline (the packages shipped with the app) or host (a content server).
  engine::assets::PlayMode PlayMode = engine::assets::PlayMode::EditorSimulation;
  // The mode the updates run in: host whenever the app takes its content from a content server (as the
  // main package does), so that sub-game updates reach the device; else PlayMode.
  engine::assets::PlayMode ContentPlayMode() const;

  // The request being served ("" until the first one); the names are spelled so.
  std::string DoweloadSubTaskName;
  std::string DoweloadSubTaskPath;
  std::string LoadSubTaskPackageName;

  // The last sub-game scene loaded; valid while that scene is loaded.
  std::shared_ptr<engine::assets::SceneHandle> currentSceneHandle;
  // The updater of the current request (owned by the singleton module).
  PatchManager* patchManager = nullptr;

  // The instance of this process, or null.
  static SubTaskOpenManager* Instance();

  // Starts bringing "<taskName>Package" up to date and then loads `subTaskPath` from it. False, with a
  // log line and nothing recorded, while an earlier request's update still runs.
  bool OpenSubTask(const std::string& taskName, const std::string& subTaskPath);
  // True from an accepted OpenSubTask until its scene has loaded (or Reset).
  bool IsUpdating() const;
  // Back at the hub: unloads the last sub-game scene when still loaded, releases the unused assets of
  // the last package and destroys the updater.
  void Reset();
  // Whether the last scene handle's scene is still loaded.
  bool IsSceneHandleValid() const;
  // Logs why no sub-game scene was unloaded: a warning only when a loaded scene's handle went bad.
  void ReportSceneNotUnloaded() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadSubTaskScene(std::string path);

  EventGroup eventGroup_;
  bool isInstance_ = false;
};

}  // namespace orvo::shell
