#pragma once
// The local cache of one package in host mode:
//   <root>/<package>/files/<file name>    downloaded and checked files
//   <root>/<package>/stamps/<file name>   the digest a cached file was verified to have, with the file's
//                                         size, inode and change times at that moment
//   <root>/<package>/temp/                files while they download, under names of their own
//   <root>/<package>/ActiveManifest.json  the manifest the cached files belong to
// A file name is used only after Manifest::IsSafeName accepts it, so nothing lands outside the cache.
//
// A cached file counts as present only when its bytes have the manifest's SHA-256. Hashing every bundle
// at each start would be slow, so a verified file gets a stamp; the stamp is trusted while the file's
// size, inode and modification and change times are still the ones it records, and the change time lies
// before the moment of verification (a write in the same clock tick would otherwise go unseen). Any other
// file is hashed again.
#include <cstdint>
#include <filesystem>
#include <map>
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
  std::filesystem::path StampsFolder() const { return Folder() / "stamps"; }
  // The cached file's path; none (and a log line) for a name that is not a plain file name.
  std::optional<std::filesystem::path> FilePath(const std::string& name) const;

  // Atomic write (temporary file, flush, rename); false and a log line on failure, the old one kept.
  bool SaveActiveManifest(const Manifest& manifest);
  // None when there is none yet; a damaged one is logged and renamed aside as "<name>.corrupt".
  std::optional<Manifest> LoadActiveManifest() const;

  // Present with the manifest's size and SHA-256 (by its stamp, or hashed again; see above). A file that
  // does not match is logged once and reported missing, so it is downloaded again.
  bool Has(const ManifestFile& file) const;
  std::vector<ManifestFile> MissingFiles(const Manifest& manifest) const;
  std::vector<std::string> CachedFileNames() const;  // sorted
  // Records that `file`, just checked, holds bytes with digest `sha256`; the downloader calls it from its
  // worker thread after moving a file into the cache. False (nothing lost but a later re-hash) on failure.
  static bool WriteStamp(const std::filesystem::path& stampsFolder, const std::filesystem::path& tempFolder,
                         const std::string& name, const std::filesystem::path& file,
                         const std::string& sha256);
  // Files this object has hashed to verify them.
  int HashedCount() const { return hashed_; }

  // Removes exactly the cached files the active manifest does not list (and their stamps), and leftover
  // temporary files.
  // Without an active manifest nothing is removed. Returns the removed file names, sorted.
  std::vector<std::string> ClearUnusedFiles();

 private:
  std::filesystem::path ActiveManifestPath() const { return Folder() / "ActiveManifest.json"; }
  std::filesystem::path root_;
  std::string package_;
  // Files found not to match, with the signature and digest they were checked against: hashed and
  // logged once, not at every look.
  mutable std::map<std::string, std::string, std::less<>> mismatched_;
  mutable int hashed_ = 0;
};

}  // namespace engine::assets
