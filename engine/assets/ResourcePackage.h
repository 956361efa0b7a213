#pragma once
// One named content package of the AssetSystem and its play mode:
//   EditorSimulation  reads the package's source folder (content/<Package>/) directly
//   Offline           reads the packed bundles shipped with the app (<content>/packages/<Package>/)
//   Host              a content server plus a local cache; bundles shipped built in are used where
//                     the manifest lists the same file
//   Web               not used: initialization fails cleanly
// Every asset is reached through the active manifest, so an address the manifest does not list is not
// read, whatever it names on disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/BackgroundLoads.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/Manifest.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/PackageOperations.h"
#include "engine/assets/ResourceDownloader.h"
#include "engine/core/Asset.h"
#include "engine/core/Scene.h"

namespace engine::assets {

class AssetSystem;

enum class PlayMode { EditorSimulation, Offline, Host, Web };
const char* PlayModeName(PlayMode mode);

// How one bundle is read: plain, from a byte offset, or un-scrambled with a one-byte XOR.
struct DecryptionChoice {
  Decryption kind = Decryption::None;
  uint8_t scrambleKey = kDefaultScrambleKey;
};
// Chosen per bundle; the default takes the manifest's kind with kDefaultScrambleKey.
using DecryptionHook = std::function<DecryptionChoice(const ManifestFile& bundle)>;

struct InitializeParameters {
  PlayMode mode = PlayMode::Offline;
  std::filesystem::path sourceFolder;   // editor simulation; default <content root>/<package>
  std::filesystem::path builtinFolder;  // offline and host; default <content root>/packages/<package>
  std::string hostUrl;                  // host: the package's folder on the content server
  std::filesystem::path cacheRoot;      // host; default <persistent data>/PackageCache
  // Hosts that may be reached over plain HTTP besides loopback: a content server the user named.
  std::set<std::string> plainHttpHosts;
  DecryptionHook decryption;
  // Host: whether the app ships a file of the package (package name, file name). When set, a bundle
  // counts as built in only when this answers true as well as the built-in manifest listing it.
  std::function<bool(const std::string& package, const std::string& file)> builtinQuery;
};

struct AssetInfo {
  std::string address;
  std::string bundle;
  std::vector<std::string> tags;
};

class ResourcePackage : public std::enable_shared_from_this<ResourcePackage> {
 public:
  ResourcePackage(AssetSystem& system, std::string name);
  ~ResourcePackage();
  ResourcePackage(const ResourcePackage&) = delete;
  ResourcePackage& operator=(const ResourcePackage&) = delete;

  const std::string& name() const { return name_; }
  PlayMode mode() const { return parameters_.mode; }
  bool isInitialized() const { return initialized_; }
  // An Initialize operation is still running; loads wait for it.
  bool isInitializing() const { return initializing_; }
  // The manifest assets are read through; null before initialization.
  const Manifest* activeManifest() const { return active_ ? &*active_ : nullptr; }
  std::string activeVersion() const { return active_ ? active_->version : std::string(); }
  // Host only; null otherwise.
  PackageCache* cache() const { return cache_.get(); }

  std::shared_ptr<InitializeOperation> Initialize(InitializeParameters parameters);
  std::shared_ptr<VersionOperation> RequestPackageVersion(int timeoutMs = 60'000,
                                                          std::optional<std::string> stamp = std::nullopt);
  std::shared_ptr<ManifestOperation> UpdatePackageManifest(std::string version, int timeoutMs = 60'000);
  // Not started: set the callbacks, then Begin().
  // timeoutMs: an attempt that receives nothing for this long fails (a slow transfer that keeps moving
  // does not); retryDelayMs: the back-off before the first retry, doubling for later ones.
  std::shared_ptr<ResourceDownloader> CreateResourceDownloader(int maxParallel = 10, int retries = 3,
                                                               int timeoutMs = 60'000,
                                                               int retryDelayMs = 500);
  std::shared_ptr<ClearCacheOperation> ClearUnusedCacheFiles();

  template <class T>
  std::shared_ptr<AssetHandle> LoadAssetAsync(const std::string& address) {
    return LoadAssetAsync(address, AssetType::Of<T>());
  }
  std::shared_ptr<AssetHandle> LoadAssetAsync(const std::string& address, AssetType type = {});
  std::shared_ptr<RawFileHandle> LoadRawFileAsync(const std::string& address);
  std::shared_ptr<SceneHandle> LoadSceneAsync(const std::string& address,
                                              LoadSceneMode mode = LoadSceneMode::Single);
  std::vector<AssetInfo> GetAssetInfos(const std::string& tag) const;
  std::shared_ptr<UnloadUnusedOperation> UnloadUnusedAssets();

  // Synchronous access, for the runtime's asset provider and the handles. An address is contained when
  // the active manifest lists it or a descriptor that stands in for it ("x.mp3" served by "x.mp3.clip",
  // "x.png" by "x.png.sprite"): exactly the addresses LoadAssetNow can serve. HasFile is the file itself,
  // the only thing ReadFileNow reads.
  bool Contains(const std::string& address) const;
  bool HasFile(const std::string& address) const;
  std::shared_ptr<Asset> LoadAssetNow(const std::string& address, std::string* error);
  std::optional<std::string> ReadFileNow(const std::string& address, std::string* error);

  // Starts loading, off the main thread where its loader allows, each asset that `root` names (any string
  // that is an address of this package) and that is not loaded yet; the files are read now.
  std::vector<std::shared_ptr<BackgroundLoad>> StartBackgroundLoads(const nlohmann::json& root);
  // The asset a finished background load made, kept like one LoadAssetNow made (the one loaded meanwhile
  // wins); null when the load failed.
  std::shared_ptr<Asset> Adopt(const BackgroundLoad& load);

  // Loaded-asset bookkeeping (tests and tools). An asset freed with its last user counts as loaded while
  // one holds it.
  int ReferenceCount(const std::string& address) const;
  bool IsLoaded(const std::string& address) const;
  size_t LoadedAssetCount() const { return loaded_.size(); }
  size_t OpenBundleCount() const { return readers_.size(); }

  AssetSystem& system() const { return system_; }

 private:
  friend class InitializeOperation;
  friend class PackageOperation;
  friend class VersionOperation;
  friend class ManifestOperation;
  friend class ClearCacheOperation;
  friend class UnloadUnusedOperation;
  friend class AssetHandle;

  struct Loaded {
    std::shared_ptr<Asset> asset;  // while referenced, and unreferenced until UnloadUnusedAssets
    std::weak_ptr<Asset> cached;   // unreferenced and freed with its last user
    int references = 0;
    std::shared_ptr<Asset> Get() const { return asset ? asset : cached.lock(); }
  };
  // Stores a newly loaded asset without a reference.
  std::shared_ptr<Asset> Keep(const std::string& address, std::shared_ptr<Asset> asset);

  // Runs the initialization of the chosen mode; the error, empty on success.
  std::string InitializeNow();
  void SetActive(Manifest manifest);
  std::optional<Manifest> ReadBuiltinManifest(std::string* error) const;
  std::optional<std::string> ReadBuiltinVersion(std::string* error) const;
  // Where a bundle's file is read from; none when it is neither cached nor shipped built in.
  std::optional<std::filesystem::path> BundlePath(const ManifestFile& file) const;
  bool BuiltinHas(const ManifestFile& file) const;
  BundleReader* Reader(const ManifestFile& file, std::string* error);
  // The manifest entry an address is read from: its own, else that of the descriptor standing in for it.
  const ManifestAsset* EntryFor(const std::string& address) const;
  // The stored asset the handle holds from now on (the one already loaded when there is one).
  std::shared_ptr<Asset> Retain(const std::string& address, std::shared_ptr<Asset> asset);
  void ReleaseReference(const std::string& address);
  int UnloadUnusedNow();

  AssetSystem& system_;
  std::string name_;
  InitializeParameters parameters_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::optional<Manifest> active_;
  std::unordered_map<std::string, size_t> addressIndex_;  // into active_->assets
  std::optional<Manifest> builtin_;
  std::unique_ptr<PackageCache> cache_;
  std::map<std::string, std::unique_ptr<BundleReader>> readers_;
  std::map<std::string, Loaded> loaded_;
};

}  // namespace engine::assets
