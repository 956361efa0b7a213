#pragma once
// The sub-game's asset addresses and the reading and writing of its record file.
#include <optional>
#include <string>

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::train::GameConstants {

class TdConstants {
 public:
  TdConstants() = delete;

#define X(name, address) static constexpr const char* name = address;
#include "subgames/train/shell/TdAddresses.inc"
#undef X

  // Every address above, in declaration order (for content checks).
  static const char* const kAllAddresses[];
  static const int kAddressCount;

  // The persistent data folder followed by "/GameFiles".
  static std::string WritablePath() { return kit::ProgressFiles::WritablePath(); }
  static std::string TdMainTaskRecord() { return WritablePath() + "/TdData/TdMainTaskRecord.json"; }

  // A new empty T for a missing file; a damaged one is logged and set aside ("<name>.corrupt").
  template <class T>
  static T OpenJson(const std::string& path, kit::ProgressFileState* state = nullptr) {
    return kit::ProgressFiles::OpenJson<T>(path, state);
  }
  static std::optional<std::string> SafeReadAllText(const std::string& path) {
    return kit::ProgressFiles::SafeReadAllText(path);
  }
  // Replaces the file atomically with the compact UTF-8 JSON of `data`; false after a logged failure.
  template <class T>
  static bool SaveJson(const std::string& path, const T& data) {
    return kit::ProgressFiles::SaveJson(path, data);
  }
};

}  // namespace orvo::train::GameConstants

namespace orvo::train {
using GameConstants::TdConstants;
}  // namespace orvo::train
