#pragma once
// Utility::Path: path texts with "/" as the only separator, remote (URL) forms, and removal of empty folders.
#include <optional>
#include <string>
#include <string_view>

namespace OrvoFramework::Utility {

class Path {
 public:
  // Every backslash becomes "/"; no text stays none.
  static std::optional<std::string> GetRegularPath(std::optional<std::string_view> path);
  // As above; a path holding "://" stays as it is, any other gets "file:///" in front.
  static std::optional<std::string> GetRemotePath(std::optional<std::string_view> path);
  // Removes the folder and its empty subfolders, bottom up; false when the folder is missing or not
  // empty after that. An empty name raises GameFrameworkException "Directory name is invalid.".
  static bool RemoveEmptyDirectory(const std::string& directoryName);
};

}  // namespace OrvoFramework::Utility
