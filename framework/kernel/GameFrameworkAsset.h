#pragma once
// The framework's asset facade: the one asset helper that the framework root installs from its settings
// (and removes when the framework scene ends), and forwarding of every loading request to it. The
// framework loads nothing itself. Asset types travel as type values, so that one helper serves every
// kind; the typed forms below cast what the helper delivers (none when it is of another kind).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Asset.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace OrvoFramework {

class GameFrameworkAsset {
 public:
  using AssetCallback = std::function<void(std::shared_ptr<engine::Asset>)>;
  using InstanceCallback = std::function<void(engine::SceneObject*)>;

  class IAssetHelper {
   public:
    virtual ~IAssetHelper() = default;
    virtual bool HasAsset(const std::string& assetName) = 0;
    // A routine that loads the asset at `location`, calls `onCompleted` with it (none when it cannot be
    // loaded as `type`) and finishes.
    virtual engine::Routine IELoadAsync(std::string location, std::type_index type, AssetCallback onCompleted) = 0;
    // The same load without a routine; `onCompleted` runs once, on the main thread, when it ends.
    virtual void LoadAssetAsync(std::string assetName, std::type_index type, AssetCallback onCompleted) = 0;
    virtual void LoadSceneAsync(std::string sceneName) = 0;
    virtual void InstantiateAsync(std::string templateName, InstanceCallback onCompleted,
                                  engine::SceneObject* parent) = 0;
    virtual void UnloadUnusedAssets() = 0;
  };

  static void SetAssetHelper(std::shared_ptr<IAssetHelper> assetHelper);
  static std::shared_ptr<IAssetHelper> GetAssetHelper();

  // Each forwards to the installed helper; calling one with no helper installed is a programming error
  // and raises GameFrameworkException.
  static bool HasAsset(const std::string& assetName);
  static void LoadAssetAsync(std::string assetName, std::type_index type, AssetCallback onCompleted);
  // Starts the helper's routine on the framework's routine runner and waits until it finishes, so the
  // load completes even when the routine waiting for it is stopped.
  static engine::Routine IELoadAsync(std::string location, std::type_index type, AssetCallback onCompleted);
  static void LoadSceneAsync(std::string sceneName);
  static void InstantiateAsync(std::string templateName, InstanceCallback onCompleted, engine::SceneObject* parent);
  static void UnloadUnusedAssets();

  template <class T>
  static void LoadAssetAsync(std::string assetName, std::function<void(std::shared_ptr<T>)> onCompleted) {
    LoadAssetAsync(std::move(assetName), typeid(T), Typed<T>(std::move(onCompleted)));
  }
  template <class T>
  static engine::Routine IELoadAsync(std::string location, std::function<void(std::shared_ptr<T>)> onCompleted) {
    return IELoadAsync(std::move(location), typeid(T), Typed<T>(std::move(onCompleted)));
  }

  template <class T>
  static AssetCallback Typed(std::function<void(std::shared_ptr<T>)> onCompleted) {
    return [onCompleted = std::move(onCompleted)](std::shared_ptr<engine::Asset> asset) {
      if (onCompleted) onCompleted(std::dynamic_pointer_cast<T>(asset));
    };
  }
};

}  // namespace OrvoFramework
