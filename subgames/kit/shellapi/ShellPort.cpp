/*
 * Routes the static facade calls of the sub-games to one process-wide port slot, which Install
 * fills and Uninstall empties. Each facade call looks the slot up afresh, so a port exchanged
 * between two calls takes effect at the next one. With the slot empty, the call logs an error, and
 * a request that carries a callback is still answered, with null or false, so that waiting callers
 * go on.
 */
#include "subgames/kit/shellapi/ShellPort.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "subgames/kit/shellapi/HubNavigation.h"
#include "subgames/kit/shellapi/OrvoGameManager.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::kit {
namespace {

// A function-local static is built on first use, so a port can be installed even while other
// files' statics are being initialised.
std::shared_ptr<IShellPort>& Slot() {
  static std::shared_ptr<IShellPort> port;
  return port;
}

void LogMissing(const char* call, const std::string& detail = {}) {
  std::string line = std::string("No shell is installed: ") + call;
  if (!detail.empty()) line += " " + detail;
  engine::Log::Error(line);
}

// Both parameters are taken by value: they live in the coroutine's frame and so outlast the wait
// for the next frame.
engine::Routine MissingAssetLoad(std::string location, IShellPort::AssetCallback onCompleted) {
  LogMissing("IELoadAsync", location);
  co_await engine::NextFrame();
  if (onCompleted) onCompleted(nullptr);
}

// The co_return makes this a coroutine; it ends without waiting for a frame, as there is no
// callback to answer.
engine::Routine MissingSceneLoad(std::string location) {
  LogMissing("IELoadSceneAsync", location);
  co_return;
}

}  // namespace

void ShellPort::Install(std::shared_ptr<IShellPort> port) { Slot() = std::move(port); }

void ShellPort::Uninstall(const IShellPort* port) {
  if (Slot().get() == port) Slot().reset();
}

std::shared_ptr<IShellPort> ShellPort::Current() { return Slot(); }

void OrvolandMiddleWare::LoadAsync(std::string location, std::type_index type, AssetCallback onCompleted) {
  // The local copy shares ownership, so a port that gets uninstalled during its own call lives
  // until the call returns.
  if (auto port = Slot()) {
    port->LoadAsync(std::move(location), type, std::move(onCompleted));
    return;
  }
  // `location` is still intact here, because only the branch with a port moves from it.
  LogMissing("LoadAsync", location);
  engine::MainThread::Post([onCompleted = std::move(onCompleted)] {
    if (onCompleted) onCompleted(nullptr);
  });
}

// A plain function, not a coroutine: the port is chosen at the call, not when the routine runs.
// Its local handle ends on return, so the routine must not rely on it to keep the port alive.
engine::Routine OrvolandMiddleWare::IELoadAsync(std::string location, std::type_index type,
                                                AssetCallback onCompleted) {
  if (auto port = Slot()) return port->IELoadAsync(std::move(location), type, std::move(onCompleted));
  return MissingAssetLoad(std::move(location), std::move(onCompleted));
}

void OrvolandMiddleWare::InstantiateSceneObjectAsync(std::string location, SceneObjectCallback onCompleted) {
  if (auto port = Slot()) {
    port->InstantiateSceneObjectAsync(std::move(location), std::move(onCompleted));
    return;
  }
  LogMissing("InstantiateSceneObjectAsync", location);
  engine::MainThread::Post([onCompleted = std::move(onCompleted)] {
    if (onCompleted) onCompleted(nullptr);
  });
}

void OrvolandMiddleWare::LoadSceneAsync(std::string location, engine::LoadSceneMode mode) {
  if (auto port = Slot()) {
    port->LoadSceneAsync(std::move(location), mode);
    return;
  }
  LogMissing("LoadSceneAsync", location);
}

engine::Routine OrvolandMiddleWare::IELoadSceneAsync(std::string location, engine::LoadSceneMode mode) {
  if (auto port = Slot()) return port->IELoadSceneAsync(std::move(location), mode);
  return MissingSceneLoad(std::move(location));
}

void OrvolandMiddleWare::Unload() {
  if (auto port = Slot()) {
    port->Unload();
    return;
  }
  LogMissing("Unload");
}

void OrvolandMiddleWare::ShowRewardedAd(std::string placement, std::string parameter,
                                        std::function<void(bool)> onResult) {
  if (auto port = Slot()) {
    port->ShowRewardedAd(std::move(placement), std::move(parameter), std::move(onResult));
    return;
  }
  LogMissing("ShowRewardedAd", placement);
  engine::MainThread::Post([onResult = std::move(onResult)] {
    if (onResult) onResult(false);
  });
}

bool OrvolandMiddleWareSceneObject::IsInited() {
  auto port = Slot();
  return port && port->IsInited();
}

// The instance holds no port, so a kept reference stays usable when the port is replaced.
OrvoGameManager& OrvoGameManager::Instance() {
  static OrvoGameManager instance;
  return instance;
}

void OrvoGameManager::SubTaskOver() {
  if (auto port = Slot()) {
    port->SubTaskOver();
    return;
  }
  LogMissing("SubTaskOver");
}

void SubTaskUI::ClickBackHomeEntry() {
  if (auto port = Slot()) {
    port->ClickBackHomeEntry();
    return;
  }
  LogMissing("ClickBackHomeEntry");
}

void GameBox::BackHome() {
  if (auto port = Slot()) {
    port->BackHome();
    return;
  }
  LogMissing("BackHome");
}

}  // namespace orvo::kit
