/*
 * Keeps one package's downloaded files on disk and decides which of them can be used without
 * another download. Has compares a file's stat fields with the stamp saved at its last
 * verification and hashes the bytes only when that stamp does not settle it; MissingFiles runs it
 * over a whole manifest. The active manifest lies beside the files and is replaced by rename, and
 * ClearUnusedFiles deletes what it does not list. Stamps are only a shortcut: losing one costs
 * another hash.
 */
#include "engine/assets/PackageCache.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/assets/Sha256.h"
#include "engine/core/Log.h"

namespace engine::assets {

namespace fs = std::filesystem;

namespace {

// The stat fields that change when a file is written or replaced.
struct Signature {
  uint64_t size = 0;
  uint64_t inode = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const Signature&) const = default;
};

int64_t Nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

// None for a missing path and for anything but a regular file, so a folder under a bundle's name
// does not count as cached.
std::optional<Signature> SignatureOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return Signature{static_cast<uint64_t>(info.st_size), static_cast<uint64_t>(info.st_ino),
                   Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

// The coarse clock the kernel stamps file times with: a write after this reading has a change time at
// or after it.
int64_t CoarseNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return Nanoseconds(now);
}

struct Stamp {
  std::string sha256;
  Signature signature;
  int64_t verifiedNs = 0;
};

std::string StampText(const Stamp& stamp) {
  const Signature& s = stamp.signature;
  return "1 " + stamp.sha256 + " " + std::to_string(s.size) + " " + std::to_string(s.inode) + " " +
         std::to_string(s.modifiedNs) + " " + std::to_string(s.changedNs) + " " +
         std::to_string(stamp.verifiedNs) + "\n";
}

// Reads the fields in the order StampText writes them. A missing stamp, a field that does not
// parse or another format number gives none, and Has then hashes the file.
std::optional<Stamp> ReadStamp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  int format = 0;
  Stamp stamp;
  Signature& s = stamp.signature;
  if (!(in >> format >> stamp.sha256 >> s.size >> s.inode >> s.modifiedNs >> s.changedNs >>
        stamp.verifiedNs) ||
      format != 1)
    return std::nullopt;
  return stamp;
}

// Leaves out verifiedNs: two looks at the same unchanged file must give the same key, or
// mismatched_ would not recognise it.
std::string SignatureKey(const Signature& s, const std::string& sha256) {
  return sha256 + " " + std::to_string(s.size) + " " + std::to_string(s.inode) + " " +
         std::to_string(s.modifiedNs) + " " + std::to_string(s.changedNs);
}

// Writes the stamp under a unique temporary name and renames it into place, so ReadStamp finds
// either the old stamp or the complete new one, even when a worker thread and Has save at the same
// time.
bool SaveStamp(const fs::path& stampsFolder, const fs::path& tempFolder, const std::string& name,
               const Stamp& stamp) {
  std::error_code error;
  fs::create_directories(stampsFolder, error);
  fs::create_directories(tempFolder, error);
  std::string pattern = (tempFolder / "stamp-XXXXXX").string();
  // mkstemp replaces the X's inside pattern itself, so the rename and the remove below use the
  // name it really created.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  const std::string text = StampText(stamp);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Closed in its own statement, so a failed or short write does not leave the descriptor open.
  const bool closed = ::close(fd) == 0;
  if (written && closed) fs::rename(pattern, stampsFolder / name, error);
  if (!written || !closed || error) {
    fs::remove(pattern, error);
    return false;
  }
  return true;
}

}  // namespace

PackageCache::PackageCache(fs::path root, std::string package)
    : root_(std::move(root)), package_(std::move(package)) {
  if (!Manifest::IsSafeName(package_)) {
    // A bad package name would place the cache elsewhere; use a folder that cannot escape instead.
    Log::Error("package cache: package name \"" + package_ + "\" is not a plain name");
    package_ = "_invalid_package";
  }
}

std::optional<fs::path> PackageCache::FilePath(const std::string& name) const {
  if (!Manifest::IsSafeName(name)) {
    Log::Error("package cache " + package_ + ": refused file name \"" + name + "\"");
    return std::nullopt;
  }
  return FilesFolder() / name;
}

bool PackageCache::SaveActiveManifest(const Manifest& manifest) {
  std::error_code error;
  fs::create_directories(Folder(), error);
  const fs::path target = ActiveManifestPath();
  // In the same folder as the target, so the rename stays within one file system and replaces the
  // old manifest in one step.
  const fs::path temporary = target.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string text = manifest.ToJson();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      Log::Error("package cache " + package_ + ": cannot write the active manifest to " + temporary.string());
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, target, error);
  if (error) {
    Log::Error("package cache " + package_ + ": cannot replace the active manifest: " + error.message());
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

std::optional<Manifest> PackageCache::LoadActiveManifest() const {
  const fs::path path = ActiveManifestPath();
  std::error_code error;
  if (!fs::exists(path, error)) return std::nullopt;
  std::optional<Manifest> manifest;
  if (const auto size = fs::file_size(path, error); !error && size <= Manifest::kMaxBytes) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (in) manifest = Manifest::Parse(text.str(), path.string());
  } else {
    Log::Error("package cache " + package_ + ": active manifest " + path.string() + " is larger than " +
               std::to_string(Manifest::kMaxBytes) + " bytes");
  }
  // A manifest of another package is set aside like a damaged one. Once it is renamed the path is
  // free, so the next call takes the early return and does not log again.
  if (manifest && manifest->package == package_) return manifest;
  Log::Error("package cache " + package_ + ": active manifest " + path.string() + " is unusable, set aside");
  fs::rename(path, path.string() + ".corrupt", error);
  return std::nullopt;
}

// The cheap tests come first: name, size, stamp, remembered mismatch, and only then the hash.
// Although const, it changes mismatched_ and hashed_ without a lock, so two threads must not call
// it on one object at once.
bool PackageCache::Has(const ManifestFile& file) const {
  if (!Manifest::IsSafeName(file.name)) return false;
  const fs::path path = FilesFolder() / file.name;
  const auto signature = SignatureOf(path);
  if (!signature || signature->size != file.size) return false;
  // A stamp counts only if the file last changed strictly before the verification. With changedNs
  // 5000 and verifiedNs 5000, a second write in that tick could leave the same signature, so the
  // file is hashed again; with verifiedNs 5004 the stamp is accepted.
  if (auto stamp = ReadStamp(StampsFolder() / file.name); stamp && stamp->sha256 == file.sha256 &&
                                                          stamp->signature == *signature &&
                                                          stamp->signature.changedNs < stamp->verifiedNs)
    return true;
  const std::string key = SignatureKey(*signature, file.sha256);
  if (auto it = mismatched_.find(file.name); it != mismatched_.end() && it->second == key) return false;

  // The order matters: signature first, clock second, hash last. A write during the hashing then
  // gets a change time at or after verifiedNs, so the stamp saved below is not accepted for the
  // altered file.
  const int64_t verifiedNs = CoarseNow();
  ++hashed_;
  const auto digest = Sha256::OfFile(path);
  if (digest != file.sha256) {
    Log::Warning("package cache " + package_ + ": cached " + file.name +
                 " does not have the manifest's SHA-256; it will be downloaded again");
    // Remembered only when a later write could not share the signature (see the stamps above).
    if (signature->changedNs < verifiedNs) mismatched_[file.name] = key;
    return false;
  }
  mismatched_.erase(file.name);
  SaveStamp(StampsFolder(), TempFolder(), file.name, Stamp{file.sha256, *signature, verifiedNs});
  return true;
}

// Static, so a worker thread can call it without touching a PackageCache's members. It does not
// hash: the caller vouches for the digest. If the file changed in the same clock tick, Has ignores
// this stamp and hashes the file.
bool PackageCache::WriteStamp(const fs::path& stampsFolder, const fs::path& tempFolder,
                              const std::string& name, const fs::path& file, const std::string& sha256) {
  if (!Manifest::IsSafeName(name)) return false;
  const auto signature = SignatureOf(file);
  if (!signature) return false;
  return SaveStamp(stampsFolder, tempFolder, name, Stamp{sha256, *signature, CoarseNow()});
}

std::vector<ManifestFile> PackageCache::MissingFiles(const Manifest& manifest) const {
  std::vector<ManifestFile> missing;
  for (const ManifestFile& file : manifest.files)
    if (!Has(file)) missing.push_back(file);
  return missing;
}

std::vector<std::string> PackageCache::CachedFileNames() const {
  std::vector<std::string> names;
  std::error_code error;
  for (auto it = fs::directory_iterator(FilesFolder(), error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> PackageCache::ClearUnusedFiles() {
  std::vector<std::string> removed;
  const auto active = LoadActiveManifest();
  if (!active) {
    Log::Warning("package cache " + package_ + ": no active manifest, nothing cleared");
    return removed;
  }
  std::set<std::string, std::less<>> listed;
  for (const ManifestFile& file : active->files) listed.insert(file.name);
  std::error_code error;
  for (const std::string& name : CachedFileNames()) {
    if (listed.count(name)) continue;
    // On failure remove_all returns the largest uintmax_t value, which is above zero too, so the
    // error code must be checked as well.
    if (fs::remove_all(FilesFolder() / name, error) > 0 && !error) {
      removed.push_back(name);
    } else {
      Log::Warning("package cache " + package_ + ": cannot remove " + name + ": " + error.message());
    }
  }
  // Collected first and removed afterwards, so the folder does not change under the iterator. This
  // also catches stamps whose file was gone already.
  std::vector<fs::path> strayStamps;
  for (auto it = fs::directory_iterator(StampsFolder(), error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    if (!listed.count(it->path().filename().string())) strayStamps.push_back(it->path());
  }
  for (const fs::path& stamp : strayStamps) fs::remove(stamp, error);
  error.clear();
  fs::remove_all(TempFolder(), error);
  Log::Info("package cache " + package_ + ": cleared " + std::to_string(removed.size()) + " unused files");
  return removed;
}

}  // namespace engine::assets
