#pragma once
// The one seam between a sub-game and the hub shell.
//
// Sub-games and the kit call the static facades of this folder (OrvolandMiddleWare,
// OrvolandMiddleWareSceneObject, OrvoGameManager, SubTaskUI, GameBox); every call forwards to the port that
// is installed here. The shell implements IShellPort and installs it once when its middleware host starts:
//
//     orvo::kit::ShellPort::Install(std::make_shared<MyShellPort>(...));   // replaces any earlier port
//     ...
//     orvo::kit::ShellPort::Uninstall(port.get());                         // when the host goes away
//
// Uninstall only clears the slot when it still holds that same port, so a late uninstall of an old port
// never removes a newer one. Tests install orvo::kit::testing::FakeShell (subgames/kit/testing/FakeShell.h).
//
// With no port installed nothing crashes: a load logs an error and calls back with none on a later frame,
// an advert answers false on a later frame, IsInited is false, and the hub calls only log.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Asset.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace orvo::kit {

class IShellPort {
 public:
  using AssetCallback = std::function<void(std::shared_ptr<engine::Asset>)>;
  using SceneObjectCallback = std::function<void(engine::SceneObject*)>;
  using AdCallback = std::function<void(bool)>;

  virtual ~IShellPort() = default;

  // Starts, on the middleware's persistent host, the load of the asset at `location` from the current
  // default content package; `onCompleted` runs exactly once, on the main thread in a later frame, with
  // the asset, or with none when nothing of `type` can be loaded from there.
  virtual void LoadAsync(std::string location, std::type_index type, AssetCallback onCompleted) = 0;
  // The same load as a routine the caller runs; it ends right after `onCompleted` has run.
  virtual engine::Routine IELoadAsync(std::string location, std::type_index type, AssetCallback onCompleted) = 0;
  // Loads the template at `location`, instantiates it without a parent, then calls `onCompleted` with the
  // new object (none when the template cannot be loaded), on a later frame, even when the caller is gone.
  virtual void InstantiateSceneObjectAsync(std::string location, SceneObjectCallback onCompleted) = 0;
  // Starts loading the scene at `location` in `mode` (not suspended, priority 100); no completion notice.
  virtual void LoadSceneAsync(std::string location, engine::LoadSceneMode mode) = 0;
  // The same scene load as a routine that ends when the load has finished.
  virtual engine::Routine IELoadSceneAsync(std::string location, engine::LoadSceneMode mode) = 0;
  // Releases the unused assets of the package registered as "MainPackage".
  virtual void Unload() = 0;
  // Hands the request to the installed advert service, which answers `onResult` with true or false.
  virtual void ShowRewardedAd(std::string placement, std::string parameter, AdCallback onResult) = 0;
  // True while the middleware's persistent host object exists (the hub has started it).
  virtual bool IsInited() = 0;
  // Ends the current sub-game visit from the hub's side (closes "subTaskMain" when open, opens "result").
  virtual void SubTaskOver() = 0;
  // The home button of the hub's in-game overlay.
  virtual void ClickBackHomeEntry() = 0;
  // Back to the hub scene; unloads the sub-game scene.
  virtual void BackHome() = 0;
};

class ShellPort {
 public:
  static void Install(std::shared_ptr<IShellPort> port);
  // Clears the slot when it holds `port`; does nothing otherwise.
  static void Uninstall(const IShellPort* port);
  // The installed port, or none.
  static std::shared_ptr<IShellPort> Current();
};

}  // namespace orvo::kit
