/*
 * Turns a type into the place of its configuration asset. PackageAddress tries a registered prefix
 * first, then searches the package's manifest, and at last falls back to the bare file name. The
 * prefixes sit in one process-wide map, and each access to it takes its mutex.
 */
#include "services/config/ConfigAssetAddress.h"

#include <map>
#include <mutex>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/ResourcePackage.h"
#include "foundation/runtime/Singleton.h"

namespace Dox44::Utils {

namespace {

struct Prefixes {
  std::mutex mutex;
  std::map<std::type_index, std::string> byType;
};

Prefixes& Registry() {
  static Prefixes prefixes;
  return prefixes;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string ConfigAssetAddress::FileName(std::type_index type) { return detail::ShortTypeName(type); }

std::string ConfigAssetAddress::BuiltinPath(std::type_index type) { return FileName(type) + kExtension; }

std::string ConfigAssetAddress::PackageAddress(std::type_index type, const engine::assets::ResourcePackage* package) {
  const std::string file = FileName(type) + kExtension;
  if (std::string prefix = AddressPrefix(type); !prefix.empty()) return prefix + file;
  if (!package) package = engine::assets::AssetSystem::Current().defaultPackage().get();
  if (package && package->activeManifest()) {
    for (const auto& asset : package->activeManifest()->assets) {
      // The slash keeps the match to whole file names: for Shop.asset, Configs/Shop.asset matches
      // and Configs/MyShop.asset does not. The first match in manifest order wins.
      if (asset.address == file || EndsWith(asset.address, "/" + file)) return asset.address;
    }
  }
  return file;
}

void ConfigAssetAddress::SetAddressPrefix(std::type_index type, std::string prefix) {
  std::lock_guard lock(Registry().mutex);
  if (prefix.empty()) {
    Registry().byType.erase(type);
  } else {
    Registry().byType[type] = std::move(prefix);
  }
}

std::string ConfigAssetAddress::AddressPrefix(std::type_index type) {
  std::lock_guard lock(Registry().mutex);
  auto it = Registry().byType.find(type);
  // A copy is returned, so it stays valid after the lock is released and the entry changes.
  return it == Registry().byType.end() ? std::string() : it->second;
}

}  // namespace Dox44::Utils
