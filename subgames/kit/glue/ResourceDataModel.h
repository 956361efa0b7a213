#pragma once
// A data model caching built-in engine resources by object name, emptied at shutdown.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Asset.h"
#include "engine/core/Runtime.h"
#include "framework/kernel/GlobalControlBase.h"
#include "framework/kernel/Log.h"

namespace orvo::kit {

class ResourceDataModel : public OrvoFramework::GlobalControlBase {
 public:
  std::map<std::string, std::shared_ptr<engine::Asset>> ResourceCaches;

  // Caches the built-in resource at `path` under its name; a name already cached logs "重复加载资源{0}"
  // and keeps the first. A path that holds no T is skipped.
  template <class T>
  void AddResourceCache(const std::string& path) {
    auto* assets = Assets();
    if (assets == nullptr) return;
    std::shared_ptr<T> resource = assets->LoadBuiltin<T>(path);
    if (!resource) return;
    Cache(resource->name.empty() ? engine::AssetNameFromAddress(path) : resource->name, resource);
  }

  // Every built-in T directly in the folder, in listing order.
  template <class T>
  void AddResourceCaches(const std::string& folder) {
    for (const auto& path : BuiltinFilesIn(folder)) AddResourceCache<T>(path);
  }

  void OnShutdown() override {
    GlobalControlBase::OnShutdown();
    // Dropping the cache releases the resources that nothing else holds.
    ResourceCaches.clear();
  }

 private:
  static engine::assets::AssetSystem* Assets();
  std::vector<std::string> BuiltinFilesIn(const std::string& folder) const;
  void Cache(const std::string& name, std::shared_ptr<engine::Asset> resource);
};

}  // namespace orvo::kit
