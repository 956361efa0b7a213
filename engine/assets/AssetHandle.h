#pragma once
// Handles of loads through a package (or the built-in resources): an asset, a raw file, a scene, and
// the instantiation of a loaded template. Each is an operation the AssetSystem advances.
//
// A successful asset handle holds one reference on its asset in the package until Release() (or until
// the handle goes away); UnloadUnusedAssets frees only assets no handle holds. A template from a package
// succeeds once the pictures it names are loaded too (decoded off the main thread where the system has
// workers); it holds them, so instantiating it decodes nothing.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetOperation.h"
#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
class SceneObject;
class TemplateAsset;
}  // namespace engine

namespace engine::assets {

class ResourcePackage;
class AssetSystem;
struct BackgroundLoad;

enum class HandleStatus { Loading, Succeeded, Failed, Released };

// The type a load asks for: an asset of another type fails the load and gives none.
struct AssetType {
  std::string name = "Asset";
  std::function<bool(const Asset&)> accepts;  // empty: any asset

  template <class T>
  static AssetType Of() {
    AssetType type;
    type.name = typeid(T).name();
    type.accepts = [](const Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; };
    return type;
  }
};

// Instantiates a loaded template under a parent (or as a root of the active scene).
class InstantiateOperation : public AssetOperation {
 public:
  InstantiateOperation(std::shared_ptr<TemplateAsset> asset, SceneObject* parent);
  // The new object once succeeded; null when it failed or has been destroyed since.
  SceneObject* instance() const { return instance_.get(); }
  void Update() override;

 private:
  std::shared_ptr<TemplateAsset> asset_;
  Ref<SceneObject> parent_;
  Ref<SceneObject> instance_;
};

class AssetHandle : public AssetOperation {
 public:
  // `package` null: a built-in resource by path.
  AssetHandle(std::shared_ptr<ResourcePackage> package, std::string address, AssetType type);
  ~AssetHandle() override;  // releases
  AssetHandle(const AssetHandle&) = delete;
  AssetHandle& operator=(const AssetHandle&) = delete;

  const std::string& address() const { return address_; }
  HandleStatus status() const { return status_; }
  // The asset once succeeded; null before, on failure and after Release.
  const std::shared_ptr<Asset>& asset() const { return asset_; }
  template <class T>
  std::shared_ptr<T> GetAsset() const {
    return std::dynamic_pointer_cast<T>(asset_);
  }
  // Drops this handle's reference; the asset stays loaded while other handles hold it. Idempotent.
  void Release();
  // Instantiates the loaded template (a failed operation when the asset is not a template).
  std::shared_ptr<InstantiateOperation> InstantiateAsync(SceneObject* parent = nullptr);

  void Update() override;

 private:
  std::shared_ptr<ResourcePackage> package_;
  std::string address_;
  AssetType type_;
  HandleStatus status_ = HandleStatus::Loading;
  std::shared_ptr<Asset> asset_;
  bool retained_ = false;
  // A template waiting for the loads of the pictures it names.
  std::shared_ptr<TemplateAsset> waiting_;
  std::vector<std::shared_ptr<BackgroundLoad>> loads_;
  // Whether every load ended; then gives the template what they made.
  bool TakeFinishedLoads();
  void Succeed(std::shared_ptr<Asset> asset);
};

// A file's bytes as stored, with no loader.
class RawFileHandle : public AssetOperation {
 public:
  RawFileHandle(std::shared_ptr<ResourcePackage> package, std::string address);
  const std::string& address() const { return address_; }
  HandleStatus status() const { return status_; }
  const std::string& bytes() const { return bytes_; }
  void Release();
  void Update() override;

 private:
  std::shared_ptr<ResourcePackage> package_;
  std::string address_;
  HandleStatus status_ = HandleStatus::Loading;
  std::string bytes_;
};

// Reads a scene asset from a package, then switches to it through the runtime's scene manager (at the
// end of a frame, as every scene load). Progress: 0.5 once read, 0.9 while held by
// allowSceneActivation = false, 1 when switched.
class SceneHandle : public AssetOperation {
 public:
  SceneHandle(std::shared_ptr<ResourcePackage> package, std::string address, LoadSceneMode mode);
  ~SceneHandle() override;
  const std::string& address() const { return address_; }
  HandleStatus status() const { return status_; }
  LoadSceneMode mode() const { return mode_; }
  // The loaded scene while it stays loaded.
  Scene* scene() const;
  void Update() override;

 private:
  std::shared_ptr<ResourcePackage> package_;
  std::string address_;
  LoadSceneMode mode_;
  HandleStatus status_ = HandleStatus::Loading;
  std::string sceneName_;
  bool staged_ = false;
  std::shared_ptr<AsyncOperation> switching_;
};

}  // namespace engine::assets
