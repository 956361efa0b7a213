#pragma once
// The reading and writing of the sub-game's JSON files under the persistent data folder, over the kit's
// progress files: a missing file reads as a new empty value, a damaged one is logged and set aside
// ("<name>.corrupt"), a save replaces the file atomically with compact UTF-8 JSON.
#include <optional>
#include <string>

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::tractor {

class TractorJson {
 public:
  TractorJson() = delete;

  static std::string WritablePath() { return kit::ProgressFiles::WritablePath(); }
  static std::optional<std::string> SafeReadAllText(const std::string& path) {
    return kit::ProgressFiles::SafeReadAllText(path);
  }
  template <class T>
  static T OpenJson(const std::string& path, kit::ProgressFileState* state = nullptr) {
    return kit::ProgressFiles::OpenJson<T>(path, state);
  }
  // False after a logged failure ("存储失败----").
  template <class T>
  static bool SaveJson(const std::string& path, const T& data) {
    return kit::ProgressFiles::SaveJson(path, data);
  }
};

}  // namespace orvo::tractor
