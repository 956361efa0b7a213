#pragma once
// An asset helper over a map of addresses, standing in for the kit's helper: every load completes from
// a routine on the framework's routine runner `delayFrames` frames later, with the asset or none, and
// is counted per address.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Routine.h"
#include "framework/kernel/GameFrameworkAsset.h"
#include "framework/services/OrvoCoroutine.h"

namespace OrvoFramework::Tests {

class FakeAssetHelper : public GameFrameworkAsset::IAssetHelper {
 public:
  int delayFrames = 2;
  std::map<std::string, std::shared_ptr<engine::Asset>> assets;
  std::map<std::string, int> loads;

  bool HasAsset(const std::string& assetName) override { return assets.count(assetName) != 0; }

  engine::Routine IELoadAsync(std::string location, std::type_index, GameFrameworkAsset::AssetCallback onCompleted) override {
    ++loads[location];
    for (int i = 0; i < delayFrames; ++i) co_await engine::NextFrame();
    auto it = assets.find(location);
    std::shared_ptr<engine::Asset> asset = it == assets.end() ? nullptr : it->second;
    if (onCompleted) onCompleted(asset);
  }

  void LoadAssetAsync(std::string assetName, std::type_index type, GameFrameworkAsset::AssetCallback onCompleted) override {
    if (delayFrames == 0) {
      // Completes inside the call.
      ++loads[assetName];
      auto it = assets.find(assetName);
      if (onCompleted) onCompleted(it == assets.end() ? nullptr : it->second);
      return;
    }
    OrvoCoroutine::StartCoroutine(IELoadAsync(std::move(assetName), type, std::move(onCompleted)));
  }

  void LoadSceneAsync(std::string) override {}
  void InstantiateAsync(std::string, GameFrameworkAsset::InstanceCallback onCompleted, engine::SceneObject*) override {
    if (onCompleted) onCompleted(nullptr);
  }
  void UnloadUnusedAssets() override {}
};

}  // namespace OrvoFramework::Tests
