#pragma once
// The loaded configuration assets of the running app, one per type, with the callbacks waiting for an
// asynchronous load. It belongs to the runtime, so a fresh test world starts with nothing loaded.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
class Asset;
}
namespace engine::assets {
class AssetHandle;
}

namespace Dox44::Utils {

class ConfigAssetCache {
 public:
  struct Entry {
    std::shared_ptr<engine::Asset> instance;
    // The package load that made the instance, kept for the instance's life.
    std::shared_ptr<engine::assets::AssetHandle> handle;
    std::vector<std::function<void()>> pending;
    bool loading = false;
  };

  // The running app's entry for a type (made on first use).
  static Entry& For(std::type_index type);
  static void Forget(std::type_index type);
};

}  // namespace Dox44::Utils
