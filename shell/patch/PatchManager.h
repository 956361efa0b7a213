#pragma once
// The package updater: one run brings one content package up to date through a machine of nine nodes
// (prepare, initialise, version, manifest, downloader, download, download over, cache clean-up, done),
// reporting through PatchEventDefine messages and moved on by the download page's UserEventDefine
// requests. A singleton of the singleton module, which updates it every frame; destroying it stops the
// machine and cancels the downloader.
#include <memory>
#include <string>

#include "engine/assets/ResourceDownloader.h"
#include "engine/assets/ResourcePackage.h"
#include "shell/patch/host/EventModule.h"
#include "shell/patch/host/SingletonModule.h"
#include "shell/patch/host/StateMachine.h"

namespace orvo::shell {

class PatchManager : public ISingleton {
 public:
  engine::assets::PlayMode PlayMode = engine::assets::PlayMode::EditorSimulation;
  std::string PackageName;
  std::string PackageVersion;
  std::shared_ptr<engine::assets::ResourceDownloader> Downloader;

  // Refused (no effect) while a run has been started. Otherwise starts the machine in its first node.
  void Run(engine::assets::PlayMode playMode, const std::string& packageName);
  bool IsRun() const { return isRun; }
  // The same clean-up as destruction without its log line; also forgets the downloader.
  void ResetForRun();

  // The machine of the running update (tests and the nodes); null before Run.
  StateMachine* Machine() const { return machine.get(); }

  void OnCreate() override {}
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void OnHandleEventMessage(const IEventMessage& message);
  void CleanUp();

  bool isRun = false;
  EventGroup eventGroup;
  std::unique_ptr<StateMachine> machine;
};

}  // namespace orvo::shell
