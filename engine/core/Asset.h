#pragma once
// Assets by address, as templates and scenes refer to them. Each library registers loaders for its file
// kinds (by address suffix); a provider reads bytes and turns them into assets through the loaders.
// The directory-backed provider here serves content folders directly; the asset system installs a
// package-backed one.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Reflected.h"

namespace engine {

class Asset : public Reflected {
 public:
  ~Asset() override = default;
  std::string name;     // file name without extension
  std::string address;  // the address it was loaded from
  // True for assets whose users hold them (pictures, templates): a package keeps such an asset while a
  // handle or a user holds it and lets it go with the last one, instead of keeping it for
  // UnloadUnusedAssets. Large and rebuilt cheaply from their file, they should not outlive their users.
  virtual bool FreedWithLastUser() const { return false; }
};

// Raw bytes (".json", ".txt", ".bytes" and anything without a loader).
class TextAsset : public Asset {
 public:
  std::string bytes;
  const std::string& text() const { return bytes; }
};

// Reads files by address (a content folder, a bundle, ...).
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  virtual std::optional<std::string> ReadBytes(const std::string& address) const = 0;
  virtual bool Exists(const std::string& address) const = 0;
};

struct AssetLoadInput {
  std::string address;  // the address asked for
  std::string file;     // the file actually read (a placeholder descriptor may stand in)
  std::string bytes;
  const AssetSource* source = nullptr;  // for side files such as "x.png.sprite"
};

class AssetLoaderRegistry {
 public:
  // A loader returns null after logging why, when the bytes cannot be turned into an asset.
  using Loader = std::function<std::shared_ptr<Asset>(const AssetLoadInput&)>;
  // `suffix` is matched against the end of the file name (longest match wins): ".png", ".mp3.clip".
  static void Register(const std::string& suffix, Loader loader);
  // A descriptor suffix names a placeholder that stands in for a missing file ("x.mp3" -> "x.mp3.clip").
  static void RegisterDescriptorSuffix(const std::string& suffix);
  // A stand-in made when an address ending in `suffix` has no file at all (".png": a placeholder
  // picture); the loader gets the address and no bytes. Logged once per address.
  static void RegisterMissingFileFallback(const std::string& suffix, Loader loader);
  // The loader of `suffix` may run on a worker thread: it touches nothing but its input (the bytes and
  // the side files read through its source) and the log.
  static void AllowOffMainThread(const std::string& suffix);
  // Whether the loader that takes `file` was allowed off the main thread.
  static bool LoadsOffMainThread(const std::string& file);
  static const Loader* Find(const std::string& file);
  static std::vector<std::string> DescriptorSuffixes();
  // The descriptor files that may stand in for `address`, in registration order: the address with each
  // descriptor suffix whose file a loader takes ("x.png" -> "x.png.sprite", "x.mp3" -> "x.mp3.clip").
  // Every provider asks these, so what exists and what loads agree.
  static std::vector<std::string> StandInFiles(const std::string& address);
  // Loads with the matching loader; without one the bytes become a TextAsset.
  static std::shared_ptr<Asset> LoadFrom(const AssetSource& source, const std::string& address, std::string* error);
};

class AssetProvider {
 public:
  virtual ~AssetProvider() = default;
  // Synchronous load; null with `error` set when missing or not loadable.
  virtual std::shared_ptr<Asset> Load(const std::string& address, std::string* error) = 0;
  virtual std::optional<std::string> ReadBytes(const std::string& address) = 0;
  virtual bool Exists(const std::string& address) = 0;

  template <class T>
  std::shared_ptr<T> LoadAs(const std::string& address, std::string* error = nullptr) {
    auto a = Load(address, error);
    auto t = std::dynamic_pointer_cast<T>(a);
    if (a && !t && error) *error = "asset '" + address + "' is not of the requested type";
    return t;
  }
};

// Files under one or more folders, the address being the path below the folder. Loaded assets are
// cached while someone holds them.
class DirectoryAssetProvider : public AssetProvider, public AssetSource {
 public:
  DirectoryAssetProvider() = default;
  explicit DirectoryAssetProvider(std::vector<std::string> roots) : roots_(std::move(roots)) {}
  void AddRoot(const std::string& root) { roots_.push_back(root); }
  const std::vector<std::string>& roots() const { return roots_; }

  std::shared_ptr<Asset> Load(const std::string& address, std::string* error) override;
  std::optional<std::string> ReadBytes(const std::string& address) override;
  bool Exists(const std::string& address) override;
  std::optional<std::string> ReadBytes(const std::string& address) const override;
  bool Exists(const std::string& address) const override;

 private:
  std::vector<std::string> roots_;
  std::map<std::string, std::weak_ptr<Asset>> cache_;
};

// Address helpers.
std::string AssetNameFromAddress(const std::string& address);
bool EndsWith(const std::string& s, const std::string& suffix);

}  // namespace engine
