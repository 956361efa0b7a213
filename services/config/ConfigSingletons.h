#pragma once
// Configuration assets that exist once per type, found by the type's short name (see
// ConfigAssetAddress), in three loading styles:
//   ConfigResSingleton<T>          the built-in resources, synchronously; HandleOnEnable on every access
//   ConfigBundleSyncSingleton<T>   the default package, synchronously
//   ConfigBundleAsyncSingleton<T>  the default package, asynchronously with completion callbacks
// T derives from the base it names (T : ConfigResSingleton<T>) and registers with the type catalogue,
// whose full name its ".asset" file gives as "type".
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "services/config/ConfigAssetAddress.h"
#include "services/config/ConfigAssetCache.h"

namespace Dox44::Utils {

namespace detail {

// The built-in asset of a type, loaded and cached on first use; null when it is missing.
template <class T>
T* BuiltinConfig() {
  auto& entry = ConfigAssetCache::For(typeid(T));
  if (!entry.instance) {
    std::string error;
    auto loaded = engine::assets::AssetSystem::Current().LoadBuiltin<T>(ConfigAssetAddress::BuiltinPath(typeid(T)), &error);
    if (!loaded) return nullptr;
    entry.instance = std::move(loaded);
  }
  return static_cast<T*>(entry.instance.get());
}

// The default package's asset of a type, loaded synchronously and cached; null when it is missing.
template <class T>
T* PackageConfigNow(bool* justLoaded = nullptr) {
  auto& entry = ConfigAssetCache::For(typeid(T));
  if (!entry.instance) {
    auto& system = engine::assets::AssetSystem::Current();
    const auto& package = system.defaultPackage();
    if (!package) return nullptr;
    std::string error;
    auto asset = std::dynamic_pointer_cast<T>(
        package->LoadAssetNow(ConfigAssetAddress::PackageAddress(typeid(T), package.get()), &error));
    if (!asset) return nullptr;
    entry.instance = std::move(asset);
    if (justLoaded) *justLoaded = true;
  }
  return static_cast<T*>(entry.instance.get());
}

// Queues `callback` for the default package's asset of a type and starts its load when none is in
// flight. Every waiting callback runs once, in order, with the asset (null when the load failed or
// gave another type); `onLoaded` runs first, once per loaded instance.
template <class T>
void PackageConfigAsync(std::function<void(T*)> callback, std::function<void(T&)> onLoaded) {
  auto& entry = ConfigAssetCache::For(typeid(T));
  if (entry.instance) {
    if (callback) callback(static_cast<T*>(entry.instance.get()));
    return;
  }
  entry.pending.push_back([callback = std::move(callback)] {
    auto& now = ConfigAssetCache::For(typeid(T));
    if (callback) callback(static_cast<T*>(now.instance.get()));
  });
  if (entry.loading) return;
  entry.loading = true;
  auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<T>(ConfigAssetAddress::PackageAddress(typeid(T)));
  entry.handle = handle;
  handle->OnCompleted([onLoaded = std::move(onLoaded)](engine::AsyncOperation&) {
    auto& done = ConfigAssetCache::For(typeid(T));
    engine::assets::AssetHandle* h = done.handle.get();
    done.loading = false;
    std::shared_ptr<T> asset = h ? h->template GetAsset<T>() : nullptr;
    if (!asset) {
      engine::Log::Error("Load config asset " + ConfigAssetAddress::FileName(typeid(T)) + " failed" +
                         (h && !h->error().empty() ? ": " + h->error() : std::string()));
      done.handle.reset();
    }
    done.instance = asset;
    if (asset && onLoaded) onLoaded(*asset);
    auto waiting = std::move(done.pending);
    done.pending.clear();
    for (auto& call : waiting) call();
  });
}

}  // namespace detail

template <class T>
class ConfigResSingleton : public engine::ConfigAsset {
 public:
  static std::string FileName() { return ConfigAssetAddress::FileName(typeid(T)); }
  static std::string ResourcePath() { return FileName(); }

  // The built-in asset; null when the resources do not hold it.
  static T* Instance() {
    T* instance = detail::BuiltinConfig<T>();
    if (instance) instance->HandleOnEnable();
    return instance;
  }
  virtual void HandleOnEnable() {}
};

template <class T>
class ConfigBundleSyncSingleton : public engine::ConfigAsset {
 public:
  static std::string FileName() { return ConfigAssetAddress::FileName(typeid(T)); }
  static std::string ResourcePath() { return ConfigAssetAddress::PackageAddress(typeid(T)); }
  static T* Instance() { return detail::PackageConfigNow<T>(); }
};

template <class T>
class ConfigBundleAsyncSingleton : public engine::ConfigAsset {
 public:
  using Callback = std::function<void(T*)>;
  static std::string FileName() { return ConfigAssetAddress::FileName(typeid(T)); }
  static std::string ResourcePath() { return ConfigAssetAddress::PackageAddress(typeid(T)); }
  // At once with a loaded instance; otherwise when the load completes (with null when it failed).
  static void GetInstance(Callback callback) { detail::PackageConfigAsync<T>(std::move(callback), nullptr); }
  static T* LoadedInstance() {
    return static_cast<T*>(ConfigAssetCache::For(typeid(T)).instance.get());
  }
};

}  // namespace Dox44::Utils
