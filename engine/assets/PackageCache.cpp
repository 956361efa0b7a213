#include "engine/assets/PackageCache.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::assets {

namespace fs = std::filesystem;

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
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto manifest = in ? Manifest::Parse(text.str(), path.string()) : std::nullopt;
  if (manifest && manifest->package == package_) return manifest;
  Log::Error("package cache " + package_ + ": active manifest " + path.string() + " is unusable, set aside");
  fs::rename(path, path.string() + ".corrupt", error);
  return std::nullopt;
}

bool PackageCache::Has(const ManifestFile& file) const {
  if (!Manifest::IsSafeName(file.name)) return false;
  std::error_code error;
  const auto size = fs::file_size(FilesFolder() / file.name, error);
  return !error && size == file.size;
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
    if (fs::remove_all(FilesFolder() / name, error) > 0 && !error) {
      removed.push_back(name);
    } else {
      Log::Warning("package cache " + package_ + ": cannot remove " + name + ": " + error.message());
    }
  }
  fs::remove_all(TempFolder(), error);
  Log::Info("package cache " + package_ + ": cleared " + std::to_string(removed.size()) + " unused files");
  return removed;
}

}  // namespace engine::assets
