/*
 * Serves a package's assets from a source folder, built-in bundles or a download cache, depending
 * on the play mode. Initialization picks the active manifest, whose index maps an address to its
 * asset entry; reads go from there to the bundle, its path and an open reader. Loaded assets are
 * shared through loaded_, which holds them strongly or weakly and counts references. Slow or
 * deferred work is wrapped in operations and handles that are enqueued on the asset system.
 */
#include "engine/assets/ResourcePackage.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/Packer.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolders.h"

namespace engine::assets {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file gives an empty string, not nullopt: inserting an empty buffer sets a fail flag
  // on the output stream, while only a real read error marks the input as bad.
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// Lets the loader registry read a package (descriptors and side files included).
class PackageSource : public AssetSource {
 public:
  explicit PackageSource(ResourcePackage& package) : package_(package) {}
  // An unlisted address returns without touching readError, so LoadAssetNow can tell "not in the
  // package" from "listed but unreadable".
  std::optional<std::string> ReadBytes(const std::string& address) const override {
    if (!package_.HasFile(address)) return std::nullopt;
    return package_.ReadFileNow(address, &readError);
  }
  // Like a content folder: a descriptor standing in for the address counts.
  bool Exists(const std::string& address) const override { return package_.Contains(address); }

  // Why a listed file could not be read (a bundle not downloaded, damaged, ...).
  mutable std::string readError;

 private:
  ResourcePackage& package_;
};

}  // namespace

const char* PlayModeName(PlayMode mode) {
  switch (mode) {
    case PlayMode::EditorSimulation:
      return "editor simulation";
    case PlayMode::Offline:
      return "offline";
    case PlayMode::Host:
      return "host";
    case PlayMode::Web:
      return "web";
  }
  return "?";
}

ResourcePackage::ResourcePackage(AssetSystem& system, std::string name) : system_(system), name_(std::move(name)) {}

ResourcePackage::~ResourcePackage() = default;

// Only checks and enqueues. initializing_ is set at once, so a second call made before the
// operation has run is refused too; that caller gets an operation that has already failed and is
// not enqueued.
std::shared_ptr<InitializeOperation> ResourcePackage::Initialize(InitializeParameters parameters) {
  auto op = std::make_shared<InitializeOperation>(shared_from_this());
  if (initializing_ || initialized_) {
    Log::Error("package " + name_ + " is already initialized");
    op->Complete("package " + name_ + " is already initialized");
    return op;
  }
  parameters_ = std::move(parameters);
  initializing_ = true;
  system_.Enqueue(op);
  return op;
}

// Returns an empty string on success and the reason otherwise. Folders left empty in the
// parameters are filled in here, and later reads rely on those values.
std::string ResourcePackage::InitializeNow() {
  const fs::path content = system_.contentRoot();
  switch (parameters_.mode) {
    case PlayMode::Web:
      return "the web play mode is not supported";
    case PlayMode::EditorSimulation: {
      if (parameters_.sourceFolder.empty()) parameters_.sourceFolder = content / name_;
      const PackResult described = Packer::Describe(parameters_.sourceFolder);
      if (!described.ok) return described.error;
      if (described.manifest.package != name_)
        return "the source folder holds package " + described.manifest.package + ", not " + name_;
      SetActive(described.manifest);
      return {};
    }
    case PlayMode::Offline: {
      if (parameters_.builtinFolder.empty()) parameters_.builtinFolder = content / "packages" / name_;
      std::string error;
      auto manifest = ReadBuiltinManifest(&error);
      if (!manifest) return error;
      // There is no server to fetch from in this mode, so a missing or cut-off bundle stops
      // initialization instead of failing some later load. Only the sizes are compared; the
      // contents are not read here.
      for (const ManifestFile& file : manifest->files) {
        std::error_code ec;
        const uint64_t size = fs::file_size(parameters_.builtinFolder / file.name, ec);
        if (ec || size != file.size) return "built-in bundle " + file.name + " is missing or has the wrong size";
      }
      // Copies the manifest, so it must come before the move in the next statement.
      builtin_ = manifest;
      SetActive(std::move(*manifest));
      return {};
    }
    case PlayMode::Host: {
      if (parameters_.hostUrl.empty()) return "host mode needs the content server's package URL";
      if (parameters_.builtinFolder.empty()) parameters_.builtinFolder = content / "packages" / name_;
      if (parameters_.cacheRoot.empty())
        parameters_.cacheRoot = storage::DataFolders::PersistentData() / "PackageCache";
      cache_ = std::make_unique<PackageCache>(parameters_.cacheRoot, name_);
      // Built-in files are optional in host mode; without them every file comes from the server.
      if (fs::exists(parameters_.builtinFolder / Manifest::VersionFileName(name_))) {
        std::string error;
        builtin_ = ReadBuiltinManifest(&error);
        if (!builtin_) Log::Warning("package " + name_ + ": built-in files not used: " + error);
      }
      // A manifest saved in the cache wins over the built-in one. With neither, initialization
      // still succeeds, but active_ stays empty, so no address is found until a manifest is set.
      if (auto active = cache_->LoadActiveManifest(); active && active->package == name_) {
        SetActive(std::move(*active));
      } else if (builtin_) {
        // Passed as a copy, because BuiltinHas goes on comparing against builtin_ after the active
        // manifest changes.
        SetActive(*builtin_);
      }
      return {};
    }
  }
  return "unknown play mode";
}

// Replaces the manifest and everything derived from it. The index stores positions in
// active_->assets, so it is rebuilt each time; for a repeated address the first entry stays. Entry
// and reader pointers obtained earlier are invalid afterwards, while assets in loaded_ are kept.
void ResourcePackage::SetActive(Manifest manifest) {
  active_ = std::move(manifest);
  addressIndex_.clear();
  for (size_t i = 0; i < active_->assets.size(); ++i) addressIndex_.emplace(active_->assets[i].address, i);
  // Bundles of another manifest may differ under the same name.
  readers_.clear();
}

// The version is checked as a plain name because ReadBuiltinManifest builds a file name from it. A
// null error pointer is allowed.
std::optional<std::string> ResourcePackage::ReadBuiltinVersion(std::string* error) const {
  const fs::path path = parameters_.builtinFolder / Manifest::VersionFileName(name_);
  auto text = ReadWholeFile(path);
  std::string version = text ? Trimmed(*text) : std::string();
  if (!text || !Manifest::IsSafeName(version)) {
    if (error) *error = "no readable built-in version file " + path.string();
    return std::nullopt;
  }
  return version;
}

std::optional<Manifest> ResourcePackage::ReadBuiltinManifest(std::string* error) const {
  auto version = ReadBuiltinVersion(error);
  if (!version) return std::nullopt;
  const fs::path path = parameters_.builtinFolder / Manifest::ManifestFileName(name_, *version);
  auto text = ReadWholeFile(path);
  if (!text) {
    if (error) *error = "no built-in manifest " + path.string();
    return std::nullopt;
  }
  auto manifest = Manifest::Parse(*text, path.string());
  // The manifest must agree with both the package name and the version file that led to it, so a
  // mixed-up folder is not used.
  if (!manifest || manifest->package != name_ || manifest->version != *version) {
    if (error) *error = "the built-in manifest " + path.string() + " is damaged or names another package";
    return std::nullopt;
  }
  return manifest;
}

// Tells whether the shipped copy can stand for the wanted file. The name alone is not enough: if a
// newer manifest lists "ui" with another digest, the shipped "ui" is passed over and has to be
// downloaded. In host mode builtinQuery can also rule a file out.
bool ResourcePackage::BuiltinHas(const ManifestFile& file) const {
  if (!builtin_) return false;
  const ManifestFile* shipped = builtin_->FindFile(file.name);
  if (!shipped || shipped->size != file.size || shipped->sha256 != file.sha256) return false;
  if (parameters_.mode == PlayMode::Host && parameters_.builtinQuery && !parameters_.builtinQuery(name_, file.name))
    return false;
  std::error_code ec;
  return fs::file_size(parameters_.builtinFolder / file.name, ec) == file.size && !ec;
}

// The name is checked before it is joined to a folder. In host mode the cache comes first, then
// the built-in copy, and nullopt means the file must be downloaded. Other modes get the built-in
// path without a look at the disk.
std::optional<fs::path> ResourcePackage::BundlePath(const ManifestFile& file) const {
  if (!Manifest::IsSafeName(file.name)) return std::nullopt;
  if (parameters_.mode == PlayMode::Host) {
    if (cache_ && cache_->Has(file)) return cache_->FilesFolder() / file.name;
    if (BuiltinHas(file)) return parameters_.builtinFolder / file.name;
    return std::nullopt;
  }
  return parameters_.builtinFolder / file.name;
}

// Opens a bundle on first use and keeps it open under its name. Failures are not remembered, so a
// read succeeds once the bundle has been downloaded. readers_ owns the result; the pointer lasts
// until SetActive or UnloadUnusedNow drops it.
BundleReader* ResourcePackage::Reader(const ManifestFile& file, std::string* error) {
  if (auto it = readers_.find(file.name); it != readers_.end()) return it->second.get();
  auto path = BundlePath(file);
  if (!path) {
    if (error) *error = "bundle " + file.name + " of package " + name_ + " is not downloaded";
    return nullptr;
  }
  DecryptionChoice choice{file.decryption, kDefaultScrambleKey};
  // The callback's choice replaces both the manifest's decryption kind and the default key.
  if (parameters_.decryption) choice = parameters_.decryption(file);
  auto reader = BundleReader::Open(*path, choice.kind, choice.scrambleKey);
  if (!reader) {
    if (error) *error = "bundle " + file.name + " of package " + name_ + " cannot be read";
    return nullptr;
  }
  return readers_.emplace(file.name, std::move(reader)).first->second.get();
}

// True only for an address listed in the manifest itself; Contains also accepts files that stand
// in for it.
bool ResourcePackage::HasFile(const std::string& address) const {
  return initialized_ && addressIndex_.count(address) > 0;
}

const ManifestAsset* ResourcePackage::EntryFor(const std::string& address) const {
  if (!initialized_ || !active_) return nullptr;
  if (auto it = addressIndex_.find(address); it != addressIndex_.end()) return &active_->assets[it->second];
  for (const std::string& file : AssetLoaderRegistry::StandInFiles(address))
    if (auto it = addressIndex_.find(file); it != addressIndex_.end()) return &active_->assets[it->second];
  return nullptr;
}

bool ResourcePackage::Contains(const std::string& address) const { return EntryFor(address) != nullptr; }

// Reads the bytes on the calling thread. Editor simulation takes them straight from the source
// folder; the other modes go through the bundle named by the manifest entry.
std::optional<std::string> ResourcePackage::ReadFileNow(const std::string& address, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!initialized_) return fail("package " + name_ + " is not initialized");
  auto it = addressIndex_.find(address);
  if (it == addressIndex_.end()) return fail("package " + name_ + " has no asset '" + address + "'");
  const ManifestAsset& entry = active_->assets[it->second];
  if (parameters_.mode == PlayMode::EditorSimulation) {
    // Listed addresses only (the manifest was read from this folder), so nothing outside it is reached.
    auto bytes = ReadWholeFile(parameters_.sourceFolder / entry.address);
    if (!bytes) return fail("cannot read '" + address + "' in " + parameters_.sourceFolder.string());
    return bytes;
  }
  const ManifestFile* file = active_->FindFile(entry.bundle);
  if (!file) return fail("package " + name_ + ": no bundle " + entry.bundle + " for '" + address + "'");
  BundleReader* reader = Reader(*file, error);
  // Reader has already filled in error, so calling fail here would overwrite the more exact
  // reason.
  if (!reader) return std::nullopt;
  auto bytes = reader->Read(address);
  if (!bytes) return fail("bundle " + file->name + " does not hold '" + address + "'");
  return bytes;
}

// A held asset is returned before anything else is checked, so repeated loads share one object.
std::shared_ptr<Asset> ResourcePackage::LoadAssetNow(const std::string& address, std::string* error) {
  if (auto it = loaded_.find(address); it != loaded_.end())
    if (auto held = it->second.Get()) return held;
  if (!initialized_) {
    if (error) *error = "package " + name_ + " is not initialized";
    return nullptr;
  }
  PackageSource source(*this);
  std::string why;
  auto asset = AssetLoaderRegistry::LoadFrom(source, address, &why);
  if (!asset) {
    // readError names the underlying cause, such as a bundle that is not downloaded, so it is
    // preferred to the registry's message.
    if (error) *error = source.readError.empty() ? "package " + name_ + ": " + why : source.readError;
    return nullptr;
  }
  return Keep(address, std::move(asset));
}

std::shared_ptr<Asset> ResourcePackage::Keep(const std::string& address, std::shared_ptr<Asset> asset) {
  // Kept without a reference: a later load shares it; UnloadUnusedAssets frees it, or its last user does.
  Loaded& entry = loaded_[address];
  // An asset that should go with its last user is held weakly, since a strong pointer here would
  // keep it alive forever. While references are counted, the strong pointer stays.
  if (asset->FreedWithLastUser() && entry.references == 0) {
    entry.cached = asset;
    entry.asset.reset();
  } else {
    entry.asset = asset;
  }
  return asset;
}

namespace {
// Every string in a document, once each.
void CollectStrings(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    out.insert(j.get_ref<const std::string&>());
  } else if (j.is_structured()) {
    // Iterating an object visits its values, not its keys: {"a": "x", "b": ["x", "y"]} gives x and
    // y.
    for (const auto& item : j) CollectStrings(item, out);
  }
}
}  // namespace

// Treats each string in the document as a possible address and skips those the package does not
// contain. The bytes are read here, on the calling thread, because readers_ has no lock; only the
// loading from memory goes to the executor. Pass the finished loads to Adopt to share their
// assets.
std::vector<std::shared_ptr<BackgroundLoad>> ResourcePackage::StartBackgroundLoads(const nlohmann::json& root) {
  std::vector<std::shared_ptr<BackgroundLoad>> loads;
  if (!initialized_) return loads;
  std::set<std::string> strings;
  CollectStrings(root, strings);
  for (const std::string& address : strings) {
    if (IsLoaded(address) || !Contains(address)) continue;
    // The files the loader may read: the address itself or what stands in for it, and its side files.
    auto files = std::make_shared<BytesSource>();
    std::string loaderFile;
    bool readable = true;
    std::vector<std::string> names = AssetLoaderRegistry::StandInFiles(address);
    names.insert(names.begin(), address);
    for (const std::string& name : names) {
      if (!HasFile(name)) continue;
      if (loaderFile.empty()) loaderFile = name;
      auto bytes = ReadFileNow(name, nullptr);
      if (!bytes) {
        readable = false;  // the load on the main thread reports it
        break;
      }
      files->Add(name, std::move(*bytes));
    }
    if (!readable || loaderFile.empty() || !AssetLoaderRegistry::LoadsOffMainThread(loaderFile)) continue;
    loads.push_back(StartBackgroundLoad(system_.backgroundExecutor(), address, std::move(files)));
  }
  return loads;
}

// If the same address was loaded while the background work ran, the held asset wins and the new
// one is not kept, so users do not end up with two copies. A failed load gives null.
std::shared_ptr<Asset> ResourcePackage::Adopt(const BackgroundLoad& load) {
  if (!load.asset) return nullptr;
  if (auto it = loaded_.find(load.address); it != loaded_.end())
    if (auto held = it->second.Get()) return held;
  return Keep(load.address, load.asset);
}

// Adds a counted reference and holds the asset strongly. When the entry already has a live asset,
// that one replaces the argument, so callers must use the returned pointer. Each call needs a
// matching ReleaseReference.
std::shared_ptr<Asset> ResourcePackage::Retain(const std::string& address, std::shared_ptr<Asset> asset) {
  Loaded& entry = loaded_[address];
  if (auto held = entry.Get()) asset = std::move(held);
  entry.asset = std::move(asset);
  ++entry.references;
  return entry.asset;
}

// Surplus releases and unknown addresses are ignored, so the count does not drop below zero. At
// zero, an asset not freed with its last user stays strongly held until UnloadUnusedNow.
void ResourcePackage::ReleaseReference(const std::string& address) {
  auto it = loaded_.find(address);
  if (it == loaded_.end() || it->second.references <= 0) return;
  Loaded& entry = it->second;
  if (--entry.references == 0 && entry.asset && entry.asset->FreedWithLastUser()) {
    // The weak pointer is taken first; after the reset there may be nothing left to take it from.
    entry.cached = entry.asset;
    entry.asset.reset();  // may free it here, when no user holds it
  }
}

int ResourcePackage::ReferenceCount(const std::string& address) const {
  auto it = loaded_.find(address);
  return it == loaded_.end() ? 0 : it->second.references;
}

// An entry alone is not enough: its weak pointer may have expired after the last user let go.
bool ResourcePackage::IsLoaded(const std::string& address) const {
  auto it = loaded_.find(address);
  return it != loaded_.end() && (it->second.asset || !it->second.cached.expired());
}

// Returns how many strongly held, unreferenced assets were dropped. With one such asset, one weak
// entry still in use and one expired entry, the first and last are erased, the second stays and
// the result is 1.
int ResourcePackage::UnloadUnusedNow() {
  int freed = 0;
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    Loaded& entry = it->second;
    if (entry.references > 0 || (!entry.asset && !entry.cached.expired())) {
      ++it;  // referenced, or still held by its users: dropping the entry would load a second copy
    } else {
      if (entry.asset) ++freed;
      it = loaded_.erase(it);
    }
  }
  // Closes the readers of bundles that no remaining entry belongs to; Reader opens them again on
  // demand. This runs after the sweep, so bundles of assets just dropped are not counted as
  // needed.
  std::set<std::string> needed;
  for (const auto& [address, entry] : loaded_) {
    if (const ManifestAsset* asset = EntryFor(address)) needed.insert(asset->bundle);
  }
  std::erase_if(readers_, [&](const auto& reader) { return !needed.count(reader.first); });
  return freed;
}

// Like the other methods that create an operation, this uses shared_from_this(), so the package
// must be owned by a shared_ptr.
std::shared_ptr<VersionOperation> ResourcePackage::RequestPackageVersion(int timeoutMs,
                                                                        std::optional<std::string> stamp) {
  auto op = std::make_shared<VersionOperation>(shared_from_this(), timeoutMs, std::move(stamp));
  system_.Enqueue(op);
  return op;
}

std::shared_ptr<ManifestOperation> ResourcePackage::UpdatePackageManifest(std::string version, int timeoutMs) {
  auto op = std::make_shared<ManifestOperation>(shared_from_this(), std::move(version), timeoutMs);
  system_.Enqueue(op);
  return op;
}

// The list of files is fixed at this call: those missing from the cache for the current manifest,
// less those the built-in folder can supply. Create a new downloader after changing the manifest.
// Outside host mode the list stays empty.
std::shared_ptr<ResourceDownloader> ResourcePackage::CreateResourceDownloader(int maxParallel, int retries,
                                                                              int timeoutMs,
                                                                              int retryDelayMs) {
  DownloaderOptions options;
  options.maxParallel = maxParallel;
  options.retries = retries;
  options.stallTimeoutMs = timeoutMs;
  // Keeps the connection limit from exceeding the caller's time-out: if the default were 10000 and
  // timeoutMs 3000, connecting would get 3000.
  options.connectTimeoutMs = std::min(options.connectTimeoutMs, timeoutMs);
  options.retryDelayMs = retryDelayMs;
  options.plainHttpHosts = parameters_.plainHttpHosts;
  options.post = system_.poster();
  std::vector<DownloadItem> items;
  if (parameters_.mode == PlayMode::Host && initialized_ && active_ && cache_) {
    std::vector<ManifestFile> needed;
    for (const ManifestFile& file : cache_->MissingFiles(*active_))
      if (!BuiltinHas(file)) needed.push_back(file);
    items = Downloader::ItemsFor(needed, parameters_.hostUrl);
  } else if (parameters_.mode == PlayMode::Host && !initialized_) {
    Log::Warning("package " + name_ + ": downloader created before initialization; it has nothing to do");
  }
  return std::make_shared<ResourceDownloader>(shared_from_this(), std::move(items), std::move(options));
}

std::shared_ptr<ClearCacheOperation> ResourcePackage::ClearUnusedCacheFiles() {
  auto op = std::make_shared<ClearCacheOperation>(shared_from_this());
  system_.Enqueue(op);
  return op;
}

// The returned handle has only been enqueued, so callers must wait for it to complete before using
// the asset.
std::shared_ptr<AssetHandle> ResourcePackage::LoadAssetAsync(const std::string& address, AssetType type) {
  auto handle = std::make_shared<AssetHandle>(shared_from_this(), address, std::move(type));
  system_.Enqueue(handle);
  return handle;
}

std::shared_ptr<RawFileHandle> ResourcePackage::LoadRawFileAsync(const std::string& address) {
  auto handle = std::make_shared<RawFileHandle>(shared_from_this(), address);
  system_.Enqueue(handle);
  return handle;
}

std::shared_ptr<SceneHandle> ResourcePackage::LoadSceneAsync(const std::string& address, LoadSceneMode mode) {
  auto handle = std::make_shared<SceneHandle>(shared_from_this(), address, mode);
  system_.Enqueue(handle);
  return handle;
}

std::vector<AssetInfo> ResourcePackage::GetAssetInfos(const std::string& tag) const {
  std::vector<AssetInfo> infos;
  // Before a manifest is active the list is empty, the same answer as for a tag that no asset has.
  if (!active_) return infos;
  for (const ManifestAsset* asset : active_->AssetsWithTag(tag))
    infos.push_back({asset->address, asset->bundle, asset->tags});
  return infos;
}

std::shared_ptr<UnloadUnusedOperation> ResourcePackage::UnloadUnusedAssets() {
  auto op = std::make_shared<UnloadUnusedOperation>(shared_from_this());
  system_.Enqueue(op);
  return op;
}

}  // namespace engine::assets
