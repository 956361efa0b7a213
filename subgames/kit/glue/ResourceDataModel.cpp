/*
 * Finds built-in resource files and stores loaded resources by name. AddResourceCaches takes its
 * paths from BuiltinFilesIn and loads them one by one, each ending in Cache, where the first
 * resource of a name wins.
 */
#include "subgames/kit/glue/ResourceDataModel.h"

#include <algorithm>
#include <system_error>

#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

namespace orvo::kit {

engine::assets::AssetSystem* ResourceDataModel::Assets() {
  // Null when no runtime is current; the callers then do nothing.
  auto* runtime = engine::Runtime::TryCurrent();
  return runtime == nullptr ? nullptr : runtime->GetSystem<engine::assets::AssetSystem>();
}

std::vector<std::string> ResourceDataModel::BuiltinFilesIn(const std::string& folder) const {
  std::vector<std::string> paths;
  auto* assets = Assets();
  if (assets == nullptr) return paths;
  const std::filesystem::path dir = assets->contentRoot() / "builtin" / folder;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file()) paths.push_back(folder + "/" + entry.path().filename().string());
  }
  // Directory order is unspecified; sorting makes it repeatable which of two resources with the
  // same name is kept.
  std::sort(paths.begin(), paths.end());
  return paths;
}

void ResourceDataModel::Cache(const std::string& name, std::shared_ptr<engine::Asset> resource) {
  if (ResourceCaches.count(name) != 0) {
    OrvoFramework::Log::Error("重复加载资源{0}", name);
    return;
  }
  ResourceCaches.emplace(name, std::move(resource));
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::ResourceDataModel, "ResourceDataModel") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<OrvoFramework::GlobalControlBase>();
}
