#pragma once
// The runtime's asset system: named content packages (one of them the default), built-in resources by
// path, and the driver of every asset operation. Each frame (in the input phase, so that a routine
// awaiting a finished operation resumes in the same frame) it gives the running operations one step
// each, in turn, until the frame budget (default 30 ms of the runtime's clock) is spent; the rest go
// on next frame, first in line.
//
// Setting a default package installs on the runtime an AssetProvider that serves the default
// package's assets synchronously (nested templates, asset-typed fields, scene assets), falling back
// to the built-in resources and then to the provider that was installed before.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/BackgroundLoads.h"
#include "engine/assets/Delivery.h"
#include "engine/assets/ResourcePackage.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {
class DirectoryAssetProvider;
}

namespace engine::assets {

class AssetSystem : public RuntimeSystem {
 public:
  AssetSystem();
  ~AssetSystem() override;

  // The current runtime's system.
  static AssetSystem& Current();

  // Null (and a log line) when the name is not a plain name or already taken. The first package
  // created becomes the default one.
  std::shared_ptr<ResourcePackage> CreatePackage(const std::string& name);
  std::shared_ptr<ResourcePackage> GetPackage(const std::string& name) const;
  void SetDefaultPackage(const std::shared_ptr<ResourcePackage>& package);
  const std::shared_ptr<ResourcePackage>& defaultPackage() const { return default_; }

  // Loads through the default package (a failed handle when there is none).
  template <class T>
  std::shared_ptr<AssetHandle> LoadAssetAsync(const std::string& address) {
    return LoadAssetAsync(address, AssetType::Of<T>());
  }
  std::shared_ptr<AssetHandle> LoadAssetAsync(const std::string& address, AssetType type = {});
  std::shared_ptr<SceneHandle> LoadSceneAsync(const std::string& address,
                                              LoadSceneMode mode = LoadSceneMode::Single);

  // Built-in resources: files under <content root>/builtin, by their path below it.
  void SetContentRoot(std::filesystem::path root);
  const std::filesystem::path& contentRoot() const { return contentRoot_; }
  std::shared_ptr<Asset> LoadBuiltin(const std::string& path, std::string* error = nullptr);
  template <class T>
  std::shared_ptr<T> LoadBuiltin(const std::string& path, std::string* error = nullptr) {
    auto asset = LoadBuiltin(path, error);
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (asset && !typed && error) *error = "built-in resource '" + path + "' is not of the requested type";
    return typed;
  }
  std::shared_ptr<AssetHandle> LoadBuiltinAsync(const std::string& path, AssetType type = {});
  template <class T>
  std::shared_ptr<AssetHandle> LoadBuiltinAsync(const std::string& path) {
    return LoadBuiltinAsync(path, AssetType::Of<T>());
  }

  // The per-frame budget, in seconds of `budgetClock` (default: the runtime's clock).
  void SetFrameBudget(double seconds) { budget_ = seconds; }
  double frameBudget() const { return budget_; }
  void SetBudgetClock(std::function<double()> now) { budgetClock_ = std::move(now); }
  // How requests and downloads hand results to the main thread (default MainThread::Post).
  void SetPoster(PostToMain post) { post_ = std::move(post); }
  const PostToMain& poster() const { return post_; }

  // Starts advancing an operation from the next frame on. Done operations are ignored.
  void Enqueue(std::shared_ptr<AssetOperation> operation);
  size_t RunningCount() const { return running_.size(); }
  // One frame's pass (the input phase calls it).
  void Advance();

  // Scene text handed to the scene manager for a package scene load; the scene source serves it.
  void StageScene(const std::string& address, std::string json, std::string file);
  void UnstageScene(const std::string& address);

  void OnInput() override { Advance(); }

  // Where loaders that may leave the main thread run (pictures a template names, decoded before it is
  // handed over). Unset: at once on the manual clock, so that headless runs and tests do not depend on
  // thread timing, else on a few worker threads of this system.
  void SetBackgroundExecutor(BackgroundExecutor executor) { executor_ = std::move(executor); }
  // Runs them on this system's worker threads, whatever the clock.
  void UseWorkerThreads();
  const BackgroundExecutor& backgroundExecutor();

 private:
  struct StagedScene {
    std::string json;
    std::string file;
    int count = 0;
  };
  using StagedScenes = std::map<std::string, StagedScene>;
  void InstallProvider();
  DirectoryAssetProvider& Builtin();

  std::map<std::string, std::shared_ptr<ResourcePackage>> packages_;
  std::shared_ptr<ResourcePackage> default_;
  std::filesystem::path contentRoot_;
  std::shared_ptr<DirectoryAssetProvider> builtin_;
  class Provider;
  std::shared_ptr<Provider> provider_;
  std::shared_ptr<StagedScenes> staged_;
  bool sourceInstalled_ = false;
  std::deque<std::shared_ptr<AssetOperation>> running_;
  double budget_ = 0.030;
  std::function<double()> budgetClock_;
  PostToMain post_;
  BackgroundExecutor executor_;
  std::unique_ptr<WorkerPool> workers_;
};

}  // namespace engine::assets
