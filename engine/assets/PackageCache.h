#pragma once
// The local cache of one package in host mode:
//   <root>/<package>/files/<file name>    downloaded and checked files
//   <root>/<package>/temp/                files while they download
//   <root>/<package>/ActiveManifest.json  the manifest the cached files belong to
// A file name is used only after Manifest::IsSafeName accepts it, so nothing lands outside the cache.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Manifest.h"

namespace engine::assets {

class PackageCache {
 public:
  PackageCache(std::filesystem::path root, std::string package);

  const std::string& Package() const { return package_; }
  std::filesystem::path Folder() const { return root_ / package_; }
  std::filesystem::path FilesFolder() const { return Folder() / "files"; }
  std::filesystem::path TempFolder() const { return Folder() / "temp"; }
  // The cached file's path; none (and a log line) for a name that is not a plain file name.
  std::optional<std::filesystem::path> FilePath(const std::string& name) const;

  // Atomic write (temporary file, flush, rename); false and a log line on failure, the old one kept.
  bool SaveActiveManifest(const Manifest& manifest);
  // None when there is none yet; a damaged one is logged and renamed aside as "<name>.corrupt".
  std::optional<Manifest> LoadActiveManifest() const;

  // Present with the manifest's size. Contents were checked against the digest before they were cached.
  bool Has(const ManifestFile& file) const;
  std::vector<ManifestFile> MissingFiles(const Manifest& manifest) const;
  std::vector<std::string> CachedFileNames() const;  // sorted
  // Removes exactly the cached files the active manifest does not list, and leftover temporary files.
  // Without an active manifest nothing is removed. Returns the removed file names, sorted.
  std::vector<std::string> ClearUnusedFiles();

 private:
  std::filesystem::path ActiveManifestPath() const { return Folder() / "ActiveManifest.json"; }
  std::filesystem::path root_;
  std::string package_;
};

}  // namespace engine::assets
