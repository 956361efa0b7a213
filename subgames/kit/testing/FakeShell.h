#pragma once
// A stand-in for the hub shell in sub-game tests. Constructing a FakeShell installs its port; destroying it
// uninstalls it. Loads are served from `assets` (address -> asset), else from the runtime's asset provider
// (the test world's content roots), and complete `delayFrames` frames later on the main thread; with
// `holdLoads` set they wait in `pending` until the test calls ReleaseLoads. Every hub call is counted.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "subgames/kit/shellapi/ShellPort.h"

namespace orvo::kit::testing {

class FakeShellPort : public IShellPort, public std::enable_shared_from_this<FakeShellPort> {
 public:
  struct PendingLoad {
    std::string location;
    AssetCallback onCompleted;
  };

  int delayFrames = 1;
  bool holdLoads = false;
  bool inited = true;
  bool adAnswer = true;
  std::map<std::string, std::shared_ptr<engine::Asset>> assets;

  std::vector<std::string> loadRequests;  // every address asked for, in order
  std::vector<PendingLoad> pending;       // held loads (holdLoads)
  std::vector<std::pair<std::string, engine::LoadSceneMode>> sceneLoads;
  std::vector<std::string> instantiations;
  std::vector<std::pair<std::string, std::string>> adRequests;
  int subTaskOverCalls = 0;
  int unloadCalls = 0;
  int clickBackHomeCalls = 0;
  int backHomeCalls = 0;

  std::shared_ptr<engine::Asset> Find(const std::string& location) {
    auto it = assets.find(location);
    if (it != assets.end()) return it->second;
    if (auto* runtime = engine::Runtime::TryCurrent()) {
      if (runtime->assetsShared()) return runtime->assets().Load(location, nullptr);
    }
    return nullptr;
  }

  // Completes the held loads, oldest first (or only the first `count`).
  void ReleaseLoads(size_t count = static_cast<size_t>(-1)) {
    while (count-- > 0 && !pending.empty()) {
      PendingLoad load = std::move(pending.front());
      pending.erase(pending.begin());
      if (load.onCompleted) load.onCompleted(Find(load.location));
    }
  }

  // Completes the oldest held load of that address; false when none is held.
  bool ReleaseLoad(const std::string& location) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->location != location) continue;
      PendingLoad load = std::move(*it);
      pending.erase(it);
      if (load.onCompleted) load.onCompleted(Find(location));
      return true;
    }
    return false;
  }

  void LoadAsync(std::string location, std::type_index, AssetCallback onCompleted) override {
    loadRequests.push_back(location);
    if (holdLoads) {
      pending.push_back({std::move(location), std::move(onCompleted)});
      return;
    }
    Deliver(delayFrames, std::move(location), std::move(onCompleted));
  }

  engine::Routine IELoadAsync(std::string location, std::type_index, AssetCallback onCompleted) override {
    loadRequests.push_back(location);
    return LoadRoutine(weak_from_this(), std::move(location), std::move(onCompleted));
  }

  void InstantiateSceneObjectAsync(std::string location, SceneObjectCallback onCompleted) override {
    instantiations.push_back(location);
    engine::MainThread::Post([weak = weak_from_this(), location = std::move(location), onCompleted = std::move(onCompleted)] {
      engine::SceneObject* object = nullptr;
      auto self = weak.lock();
      if (auto asset = self ? std::dynamic_pointer_cast<engine::TemplateAsset>(self->Find(location)) : nullptr) {
        object = engine::Instantiate(*asset, nullptr);
      }
      if (onCompleted) onCompleted(object);
    });
  }

  void LoadSceneAsync(std::string location, engine::LoadSceneMode mode) override {
    sceneLoads.emplace_back(std::move(location), mode);
  }
  engine::Routine IELoadSceneAsync(std::string location, engine::LoadSceneMode mode) override {
    sceneLoads.emplace_back(std::move(location), mode);
    co_await engine::NextFrame();
  }
  void Unload() override { ++unloadCalls; }
  void ShowRewardedAd(std::string placement, std::string parameter, AdCallback onResult) override {
    adRequests.emplace_back(std::move(placement), std::move(parameter));
    engine::MainThread::Post([answer = adAnswer, onResult = std::move(onResult)] {
      if (onResult) onResult(answer);
    });
  }
  bool IsInited() override { return inited; }
  void SubTaskOver() override { ++subTaskOverCalls; }
  void ClickBackHomeEntry() override { ++clickBackHomeCalls; }
  void BackHome() override { ++backHomeCalls; }

 private:
  // Held by weak handle: a fake that is gone by the time a load completes answers with none.
  struct LoadState {
    bool done = false;
    std::shared_ptr<engine::Asset> asset;
  };

  // The load is registered like LoadAsync's (held or delivered after the delay); the routine only waits
  // for it, or for the fake to go.
  static engine::Routine LoadRoutine(std::weak_ptr<FakeShellPort> weak, std::string location, AssetCallback onCompleted) {
    auto state = std::make_shared<LoadState>();
    AssetCallback arrive = [state](std::shared_ptr<engine::Asset> asset) {
      state->asset = std::move(asset);
      state->done = true;
    };
    if (auto self = weak.lock()) {
      if (self->holdLoads) {
        self->pending.push_back({std::move(location), std::move(arrive)});
      } else {
        self->Deliver(self->delayFrames, std::move(location), std::move(arrive));
      }
    }
    return WaitForLoad(std::move(weak), std::move(state), std::move(onCompleted));
  }

  static engine::Routine WaitForLoad(std::weak_ptr<FakeShellPort> weak, std::shared_ptr<LoadState> state,
                                     AssetCallback onCompleted) {
    // A named awaiter: g++ 12 destroys a co_await operand's temporary twice, which would release the
    // captured handles one time too many.
    auto arrived = engine::Until([state, weak] { return state->done || weak.expired(); });
    co_await arrived;
    if (onCompleted) onCompleted(state->asset);
  }

  void Deliver(int frames, std::string location, AssetCallback onCompleted) {
    engine::MainThread::Post([weak = weak_from_this(), frames, location = std::move(location),
                              onCompleted = std::move(onCompleted)]() mutable {
      auto self = weak.lock();
      if (self && frames > 1) {
        self->Deliver(frames - 1, std::move(location), std::move(onCompleted));
        return;
      }
      if (onCompleted) onCompleted(self ? self->Find(location) : nullptr);
    });
  }
};

// Installs a FakeShellPort for the scope of a test.
class FakeShell {
 public:
  FakeShell() : port_(std::make_shared<FakeShellPort>()) { ShellPort::Install(port_); }
  ~FakeShell() { ShellPort::Uninstall(port_.get()); }
  FakeShell(const FakeShell&) = delete;
  FakeShell& operator=(const FakeShell&) = delete;

  FakeShellPort& port() { return *port_; }
  FakeShellPort* operator->() { return port_.get(); }

 private:
  std::shared_ptr<FakeShellPort> port_;
};

}  // namespace orvo::kit::testing
