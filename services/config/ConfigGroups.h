#pragma once
// Configuration assets holding a list of elements with integer IDs, with lookup by ID, in the three
// loading styles of the singletons. T is the element (a plain struct with `static void
// Describe(engine::StructSchema<T>&)` and an `ID()`); C is the concrete group class itself. In the
// asset's JSON the list is the field "_configs"; a null entry is a missing element.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeCatalogue.h"
#include "services/config/ConfigSingletons.h"

// Elements of a group are held by shared pointer so that an entry can be missing.
namespace engine {
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<!std::is_base_of_v<Asset, T> && DescribedStruct<T>>> {
  static constexpr bool supported = true;
  static void Read(std::shared_ptr<T>& out, const Json& j, LoadContext& ctx) {
    out.reset();
    if (j.is_null()) return;
    out = std::make_shared<T>();
    FieldTraits<T>::Read(*out, j, ctx);
  }
  static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CloneContext& c) {
    dst.reset();
    if (!src) return;
    dst = std::make_shared<T>();
    FieldTraits<T>::Copy(*dst, *src, c);
  }
};
}  // namespace engine

namespace Dox44::Utils {

// An element of a configuration group.
class IConfigConfig {
 public:
  virtual ~IConfigConfig() = default;
  virtual int ID() const = 0;
};

// The list, the ID map and the lookups shared by the three group styles.
template <class T>
class ConfigGroupBase {
 public:
  const std::vector<std::shared_ptr<T>>& All() const { return _configs; }

  bool TryGetConfigByID(int id, T*& config) const {
    auto it = _idToConfig.find(id);
    config = it == _idToConfig.end() ? nullptr : it->second;
    return config != nullptr;
  }
  T* GetConfigByID(int id) const {
    T* config = nullptr;
    if (!TryGetConfigByID(id, config))
      engine::Log::Error("Get not exist goods in CollectionSystemModel id:" + std::to_string(id));
    return config;
  }

  // Rebuilds the map from the list: missing elements and repeated IDs are logged and skipped (the
  // first element with an ID wins).
  void RefreshIdToConfigMap(const std::string& assetName) {
    _idToConfig.clear();
    for (size_t i = 0; i < _configs.size(); ++i) {
      const auto& config = _configs[i];
      if (!config) {
        engine::Log::Error("ConfigResConfigGroup [" + assetName + "]'s " + std::to_string(i) + " item is null.");
        continue;
      }
      const int id = config->ID();
      if (_idToConfig.count(id)) {
        engine::Log::Error(engine::TypeNameOf<T>() + " config with same ID: " + std::to_string(id));
        continue;
      }
      _idToConfig.emplace(id, config.get());
    }
  }

  std::vector<std::shared_ptr<T>> _configs;

 protected:
  std::map<int, T*> _idToConfig;
};

template <class T, class C>
class ConfigResConfigGroup : public engine::ConfigAsset, public ConfigGroupBase<T> {
 public:
  static std::string FileName() { return ConfigAssetAddress::FileName(typeid(C)); }
  static std::string ResourcePath() { return FileName(); }

  // The built-in group, its ID map rebuilt on every access; null (and a log line) when missing.
  static C* Instance() {
    C* instance = detail::BuiltinConfig<C>();
    if (!instance) {
      engine::Log::Error("No instance of " + FileName() + " found !");
      return nullptr;
    }
    instance->RefreshIdToConfigMap(instance->name);
    return instance;
  }
  // Forgets the loaded group; the next Instance loads it again.
  static void FreeInstance() { ConfigAssetCache::Forget(typeid(C)); }

  virtual void OnCreate() {}
  virtual void OnInit() {}
};

template <class T, class C>
class ConfigBundleSyncConfigGroup : public engine::ConfigAsset, public ConfigGroupBase<T> {
 public:
  static std::string FileName() { return ConfigAssetAddress::FileName(typeid(C)); }
  static std::string ResourcePath() { return ConfigAssetAddress::PackageAddress(typeid(C)); }
  static C* Instance() {
    bool loaded = false;
    C* instance = detail::PackageConfigNow<C>(&loaded);
    if (instance && loaded) instance->RefreshIdToConfigMap(instance->name);
    return instance;
  }
};

template <class T, class C>
class ConfigBundleAsyncConfigGroup : public engine::ConfigAsset, public ConfigGroupBase<T> {
 public:
  using Callback = std::function<void(C*)>;
  static std::string FileName() { return ConfigAssetAddress::FileName(typeid(C)); }
  static std::string ResourcePath() { return ConfigAssetAddress::PackageAddress(typeid(C)); }
  static void GetInstance(Callback callback) {
    detail::PackageConfigAsync<C>(std::move(callback), [](C& group) { group.RefreshIdToConfigMap(group.name); });
  }
};

}  // namespace Dox44::Utils
