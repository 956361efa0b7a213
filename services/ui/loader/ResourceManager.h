#pragma once
// The page-template loader: loads an asset by address from the main content package, keeps the load
// handle per address (the template stays loaded until released) and answers a request for a loaded
// address at once. While an address is loading, every further request for it joins that one load and
// is answered when it completes, in the order the requests came.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Asset.h"

namespace UI::Framework {

class ResourceManager {
 public:
  enum class LoadResourceStatus : uint8_t {
    Success = 0,
    NotExist = 1,
    NotReady = 2,
    DependencyError = 3,
    TypeError = 4,
    AssetError = 5
  };
  static const char* StatusName(LoadResourceStatus status);

  using SuccessCallback =
      std::function<void(const std::string& path, const std::shared_ptr<engine::Asset>& asset, float duration,
                         const std::any& userData)>;
  using FailureCallback = std::function<void(const std::string& path, LoadResourceStatus status,
                                             const std::string& errorMessage, const std::any& userData)>;
  using UpdateCallback = std::function<void(const std::string& path, float progress, const std::any& userData)>;
  using DependencyCallback =
      std::function<void(const std::string& path, const std::string& dependencyPath, int loadedCount,
                         int totalCount, const std::any& userData)>;

  struct LoadAssetCallbacks {
    LoadAssetCallbacks(SuccessCallback success, FailureCallback failure, UpdateCallback update = {},
                       DependencyCallback dependency = {});
    LoadAssetCallbacks(SuccessCallback success, UpdateCallback update);
    LoadAssetCallbacks(SuccessCallback success, DependencyCallback dependency);
    LoadAssetCallbacks(SuccessCallback success, FailureCallback failure, DependencyCallback dependency);

    SuccessCallback LoadAssetSuccessCallback;
    FailureCallback LoadAssetFailureCallback;
    UpdateCallback LoadAssetUpdateCallback;
    DependencyCallback LoadAssetDependencyAssetCallback;
  };

  static constexpr const char* PackageName = "MainPackage";

  // `templateAsset` is the page entry's template; a missing one is refused. Loads the asset of type T
  // stored at `path`.
  template <class T>
  static void LoadAsset(const std::shared_ptr<engine::Asset>& templateAsset, const std::string& path,
                        const LoadAssetCallbacks& callbacks, const std::any& userData) {
    LoadAsset(templateAsset, path, engine::assets::AssetType::Of<T>(), callbacks, userData);
  }
  static void LoadAsset(const std::shared_ptr<engine::Asset>& templateAsset, const std::string& path,
                        const engine::assets::AssetType& type, const LoadAssetCallbacks& callbacks,
                        const std::any& userData);
  static void ReleaseAsset(const std::string& path);
  static void ReleaseAllAssets();
  // True while a load of `path` is in flight.
  static bool IsLoading(const std::string& path);

 private:
  struct Request {
    LoadAssetCallbacks callbacks;
    std::any userData;
  };
  struct Entry {
    std::shared_ptr<engine::assets::AssetHandle> handle;
    std::vector<Request> waiting;
    float startTime = 0;
  };
  static std::map<std::string, Entry>& Handles();
  static void OnLoaded(const std::string& path, const std::shared_ptr<engine::assets::AssetHandle>& handle);
};

}  // namespace UI::Framework
