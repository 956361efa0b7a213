#pragma once
// The sub-game's file paths, the reading and writing of its JSON files and its clip addresses.
#include <optional>
#include <string>

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::bus::GameConstants {

class Constants {
 public:
  Constants() = delete;

#define X(name, address) static constexpr const char* name = address;
#include "subgames/bus/shell/BusAddresses.inc"
#undef X

  // Every address above, in declaration order (for content checks).
  static const char* const kAllAddresses[];
  static const int kAddressCount;

  // The narration of act 1's close after the praise: the clock face, the twelve numbers, the hands.
  static const char* const kTask1Closing[];
  static const int kTask1ClosingCount;

  // The persistent data folder followed by "/GameFiles".
  static std::string WritablePath() { return kit::ProgressFiles::WritablePath(); }
  static std::string BusMainTaskRecord() { return WritablePath() + "/BusData/BusMainTaskRecord.json"; }

  static std::optional<std::string> SafeReadAllText(const std::string& path) {
    return kit::ProgressFiles::SafeReadAllText(path);
  }
  // A new empty T for a missing file; a damaged one is logged and set aside ("<name>.corrupt").
  template <class T>
  static T OpenJson(const std::string& path, kit::ProgressFileState* state = nullptr) {
    return kit::ProgressFiles::OpenJson<T>(path, state);
  }
  // Replaces the file atomically with the compact UTF-8 JSON of `data`; false after a logged failure.
  template <class T>
  static bool SaveJson(const std::string& path, const T& data) {
    return kit::ProgressFiles::SaveJson(path, data);
  }
};

}  // namespace orvo::bus::GameConstants

namespace orvo::bus {
using GameConstants::Constants;
}  // namespace orvo::bus
