#pragma once
// The static asset facade that pages and game code call; each member forwards to GameFrameworkAsset.
#include <functional>
#include <memory>
#include <string>

#include "framework/kernel/GameFrameworkAsset.h"
#include "framework/services/OrvoCoroutine.h"

namespace OrvoFramework {

class Asset {
 public:
  static bool HasAsset(const std::string& assetName) { return GameFrameworkAsset::HasAsset(assetName); }
  template <class T>
  static void LoadAssetAsync(std::string assetName, std::function<void(std::shared_ptr<T>)> onCompleted) {
    GameFrameworkAsset::LoadAssetAsync<T>(std::move(assetName), std::move(onCompleted));
  }
  static void LoadSceneAsync(std::string sceneName) { GameFrameworkAsset::LoadSceneAsync(std::move(sceneName)); }
  static void InstantiateAsync(std::string templateName, GameFrameworkAsset::InstanceCallback onCompleted,
                               engine::SceneObject* parent = nullptr) {
    GameFrameworkAsset::InstantiateAsync(std::move(templateName), std::move(onCompleted), parent);
  }
  static void UnloadUnusedAssets() { GameFrameworkAsset::UnloadUnusedAssets(); }

  // Starts GameFrameworkAsset's load routine on the framework's routine runner and waits for it: the
  // helper's load runs two levels below the caller, so it completes even if the caller is stopped.
  template <class T>
  static engine::Routine IELoadAsync(std::string resourcesPath, std::function<void(std::shared_ptr<T>)> action) {
    engine::RoutineHandle load =
        OrvoCoroutine::StartCoroutine(GameFrameworkAsset::IELoadAsync<T>(std::move(resourcesPath), std::move(action)));
    co_await load;
  }
};

}  // namespace OrvoFramework
