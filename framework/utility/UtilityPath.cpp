/*
 * Normalises path texts, turns them into URL form and prunes empty folder trees. The path texts
 * are handled without touching the disk, while the pruning recurses depth first and reports file
 * system errors as false.
 */
#include "framework/utility/UtilityPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework::Utility {

std::optional<std::string> Path::GetRegularPath(std::optional<std::string_view> path) {
  if (!path) return std::nullopt;
  std::string text(*path);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

std::optional<std::string> Path::GetRemotePath(std::optional<std::string_view> path) {
  auto regular = GetRegularPath(path);
  if (!regular) return std::nullopt;
  if (regular->find("://") != std::string::npos) return regular;
  std::string remote = "file:///" + *regular;
  if (remote.rfind("file:////", 0) == 0) remote.erase(7, 1);
  return remote;
}

bool Path::RemoveEmptyDirectory(const std::string& directoryName) {
  if (directoryName.empty()) throw GameFrameworkException("Directory name is invalid.");
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_directory(directoryName, error)) return false;
  // Collected first, so that no subfolder is deleted while the iterator is still walking this
  // folder.
  std::vector<fs::path> subfolders;
  bool holdsFile = false;
  for (fs::directory_iterator it(directoryName, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) subfolders.push_back(it->path());
    else holdsFile = true;
  }
  if (error) return false;
  std::size_t removed = 0;
  for (const fs::path& sub : subfolders) {
    if (RemoveEmptyDirectory(sub.string())) ++removed;
  }
  // One surviving subfolder or file keeps this folder, yet empty subfolders are already gone by
  // then, so false does not mean nothing changed.
  if (removed != subfolders.size() || holdsFile) return false;
  return fs::remove(directoryName, error) && !error;
}

}  // namespace OrvoFramework::Utility
