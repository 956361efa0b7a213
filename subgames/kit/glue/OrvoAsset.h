#pragma once
// The framework's asset helper for sub-games: every load goes to the hub middleware (through the shell
// port), from the current default content package.
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Reflected.h"
#include "framework/kernel/GameFrameworkAsset.h"

namespace orvo::kit {

class OrvoAsset : public engine::Reflected, public OrvoFramework::GameFrameworkAsset::IAssetHelper {
 public:
  using AssetCallback = OrvoFramework::GameFrameworkAsset::AssetCallback;
  using InstanceCallback = OrvoFramework::GameFrameworkAsset::InstanceCallback;

  OrvoAsset() = default;

  // Always true: nothing is looked up.
  bool HasAsset(const std::string& assetName) override;
  // Runs the middleware's load routine on the framework's routine runner and waits for it.
  engine::Routine IELoadAsync(std::string location, std::type_index type, AssetCallback onCompleted) override;
  void LoadAssetAsync(std::string assetName, std::type_index type, AssetCallback onCompleted) override;
  // Replaces the open scenes.
  void LoadSceneAsync(std::string sceneName) override;
  // The middleware instantiates without a parent; `parent` is not passed on.
  void InstantiateAsync(std::string templateName, InstanceCallback onCompleted, engine::SceneObject* parent) override;
  // Releases the unused assets of the hub's main package.
  void UnloadUnusedAssets() override;
};

}  // namespace orvo::kit
