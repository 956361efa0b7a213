/*
 * Turns an address into an asset: a source supplies bytes, the file's suffix picks a loader, and
 * the result gets its address and name. LoadFrom tries the address itself, then the address plus
 * registered descriptor suffixes, then a missing-file fallback, and otherwise reports an error.
 * The suffix tables live in one process-wide registry behind a mutex, which is released before a
 * loader runs. DirectoryAssetProvider reads from a list of root folders and shares assets that are
 * still alive.
 */
#include "engine/core/Asset.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, AssetLoaderRegistry::Loader> loaders;
  std::vector<std::string> descriptors;
  std::map<std::string, AssetLoaderRegistry::Loader> missingFallbacks;
  std::set<std::string> missingLogged;
  std::set<std::string> offMainThread;
};
Registry& R() {
  // Built on first use and never destroyed, so static initialisers in other files can register in
  // whatever order they run.
  static Registry* r = new Registry();
  return *r;
}
}  // namespace

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Cuts at the first dot of the last path part, so "ui/map.frame.json" becomes "map".
std::string AssetNameFromAddress(const std::string& address) {
  auto slash = address.find_last_of('/');
  std::string file = slash == std::string::npos ? address : address.substr(slash + 1);
  auto dot = file.find('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

void AssetLoaderRegistry::Register(const std::string& suffix, Loader loader) {
  std::lock_guard lock(R().mutex);
  R().loaders[suffix] = std::move(loader);
}

void AssetLoaderRegistry::RegisterDescriptorSuffix(const std::string& suffix) {
  std::lock_guard lock(R().mutex);
  for (auto& d : R().descriptors)
    if (d == suffix) return;
  R().descriptors.push_back(suffix);
}

void AssetLoaderRegistry::RegisterMissingFileFallback(const std::string& suffix, Loader loader) {
  std::lock_guard lock(R().mutex);
  R().missingFallbacks[suffix] = std::move(loader);
}

namespace {
// The fallback for a missing file, if its suffix has one; logs the first stand-in per address.
std::shared_ptr<Asset> MissingFileStandIn(const AssetLoadInput& in) {
  AssetLoaderRegistry::Loader loader;
  bool first = false;
  {
    // The loader is copied under the lock and called after its release; the mutex is not
    // recursive, so a loader that used the registry would otherwise deadlock.
    std::lock_guard lock(R().mutex);
    for (auto& [suffix, l] : R().missingFallbacks)
      if (in.address.size() >= suffix.size() &&
          in.address.compare(in.address.size() - suffix.size(), suffix.size(), suffix) == 0)
        loader = l;
    // second is true only when the address is new to the set, which limits the warning to once per
    // address.
    if (loader) first = R().missingLogged.insert(in.address).second;
  }
  if (!loader) return nullptr;
  std::shared_ptr<Asset> asset = loader(in);
  if (asset && first) Log::Warning("'" + in.address + "' is missing; a placeholder stands in for it");
  return asset;
}
}  // namespace

std::vector<std::string> AssetLoaderRegistry::DescriptorSuffixes() {
  std::lock_guard lock(R().mutex);
  return R().descriptors;
}

std::vector<std::string> AssetLoaderRegistry::StandInFiles(const std::string& address) {
  std::vector<std::string> files;
  // DescriptorSuffixes returns a copy and has released the lock by now; Find takes the same mutex
  // for each file, so it must not be held here.
  for (const std::string& suffix : DescriptorSuffixes()) {
    std::string file = address + suffix;
    if (Find(file)) files.push_back(std::move(file));
  }
  return files;
}

namespace {
// The entry of the longest registered suffix that `file` ends with; the caller holds the lock.
std::map<std::string, AssetLoaderRegistry::Loader>::iterator LongestMatch(const std::string& file) {
  auto best = R().loaders.end();
  size_t bestLen = 0;
  for (auto it = R().loaders.begin(); it != R().loaders.end(); ++it) {
    // With ".json" and ".map.json" registered, "a.map.json" takes the longer one, whatever the map
    // order.
    if (it->first.size() > bestLen && EndsWith(file, it->first)) {
      best = it;
      bestLen = it->first.size();
    }
  }
  return best;
}
}  // namespace

const AssetLoaderRegistry::Loader* AssetLoaderRegistry::Find(const std::string& file) {
  std::lock_guard lock(R().mutex);
  auto it = LongestMatch(file);
  // The pointer outlives the lock because adding other suffixes does not move the nodes of a
  // std::map.
  return it == R().loaders.end() ? nullptr : &it->second;
}

void AssetLoaderRegistry::AllowOffMainThread(const std::string& suffix) {
  std::lock_guard lock(R().mutex);
  R().offMainThread.insert(suffix);
}

bool AssetLoaderRegistry::LoadsOffMainThread(const std::string& file) {
  std::lock_guard lock(R().mutex);
  auto it = LongestMatch(file);
  // The permission must be on the winning suffix itself: allowing ".json" does not cover a file
  // that a longer suffix claims.
  return it != R().loaders.end() && R().offMainThread.count(it->first) != 0;
}

std::shared_ptr<Asset> AssetLoaderRegistry::LoadFrom(const AssetSource& source, const std::string& address,
                                                      std::string* error) {
  AssetLoadInput in;
  in.address = address;
  in.source = &source;
  if (auto bytes = source.ReadBytes(address)) {
    in.file = address;
    in.bytes = std::move(*bytes);
  } else {
    bool found = false;
    for (std::string& file : StandInFiles(address)) {
      if (auto d = source.ReadBytes(file)) {
        in.file = std::move(file);
        in.bytes = std::move(*d);
        found = true;
        break;
      }
    }
    if (!found) {
      if (auto standIn = MissingFileStandIn(in)) {
        standIn->address = address;
        if (standIn->name.empty()) standIn->name = AssetNameFromAddress(address);
        return standIn;
      }
      if (error) *error = "asset not found: " + address;
      return nullptr;
    }
  }
  std::shared_ptr<Asset> asset;
  if (const Loader* loader = Find(in.file)) {
    std::string why;
    try {
      asset = (*loader)(in);
    } catch (const std::exception& e) {
      why = e.what();
      Log::Error("loading '" + address + "' failed: " + why);
      asset = nullptr;
    }
    if (!asset) {
      if (error) *error = "asset could not be loaded: " + address + (why.empty() ? "" : " (" + why + ")");
      return nullptr;
    }
  } else {
    // With no loader for the suffix, the raw bytes become a TextAsset.
    auto text = std::make_shared<TextAsset>();
    text->bytes = std::move(in.bytes);
    asset = text;
  }
  asset->address = address;
  if (asset->name.empty()) asset->name = AssetNameFromAddress(address);
  return asset;
}

std::optional<std::string> DirectoryAssetProvider::ReadBytes(const std::string& address) const {
  if (address.empty() || address.find("..") != std::string::npos) return std::nullopt;
  // The first root that has the file wins, so earlier roots shadow later ones.
  for (auto& root : roots_) {
    std::ifstream in(root + "/" + address, std::ios::binary);
    if (!in) continue;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  return std::nullopt;
}

bool DirectoryAssetProvider::Exists(const std::string& address) const {
  if (address.empty() || address.find("..") != std::string::npos) return false;
  for (auto& root : roots_) {
    std::ifstream in(root + "/" + address, std::ios::binary);
    if (in) return true;
  }
  for (const std::string& file : AssetLoaderRegistry::StandInFiles(address))
    for (auto& root : roots_) {
      std::ifstream in(root + "/" + file, std::ios::binary);
      if (in) return true;
    }
  return false;
}

std::optional<std::string> DirectoryAssetProvider::ReadBytes(const std::string& address) {
  // The cast selects the const overload; without it this method would call itself without end.
  return static_cast<const DirectoryAssetProvider*>(this)->ReadBytes(address);
}

bool DirectoryAssetProvider::Exists(const std::string& address) {
  return static_cast<const DirectoryAssetProvider*>(this)->Exists(address);
}

std::shared_ptr<Asset> DirectoryAssetProvider::Load(const std::string& address, std::string* error) {
  if (auto it = cache_.find(address); it != cache_.end()) {
    // The cache does not keep assets alive, so an expired entry is loaded again and overwritten
    // below.
    if (auto a = it->second.lock()) return a;
  }
  auto a = AssetLoaderRegistry::LoadFrom(*this, address, error);
  if (a) cache_[address] = a;
  return a;
}

}  // namespace engine
