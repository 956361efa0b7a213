/*
 * Builds the app's folder paths and joins path parts. Folders from the engine are normalised to
 * "/", while Combine leaves backslashes in its parts as they are. It works in one static builder,
 * cleared at the start of each call, and returns a copy.
 */
#include "framework/utility/PathHelper.h"

#include <algorithm>

#include "engine/storage/DataFolders.h"

namespace OrvoFramework {

namespace {

bool IsSlash(char c) { return c == '/' || c == '\\'; }

std::string& Builder() {
  static std::string builder;
  return builder;
}

}  // namespace

std::string PathHelper::NormalizePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string PathHelper::AppResPath() {
  return NormalizePath(engine::storage::DataFolders::Content().string());
}

std::string PathHelper::AppHotfixResPath() {
  return NormalizePath(engine::storage::DataFolders::PersistentData().string()) + "/" + kProductName + "/";
}

std::string PathHelper::Combine(const std::vector<std::string>& paths) {
  std::string& builder = Builder();
  builder.clear();
  if (paths.empty()) return builder;
  for (size_t i = 0; i + 1 < paths.size(); ++i) {
    const std::string& part = paths[i];
    const std::string& next = paths[i + 1];
    builder += part;
    const bool endsWithSlash = !part.empty() && IsSlash(part.back());
    const bool nextStartsWithSlash = !next.empty() && IsSlash(next.front());
    // Slashes are added but not merged: "a/" and "/b" give "a//b".
    if (!endsWithSlash && !nextStartsWithSlash) builder += '/';
  }
  builder += paths.back();
  return builder;
}

}  // namespace OrvoFramework
