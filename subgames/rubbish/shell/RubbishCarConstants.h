#pragma once
// The sub-game's asset addresses and the reading and writing of its record file.
#include <optional>
#include <string>

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::rubbish::GameConstants {

class RubbishCarConstants {
 public:
  RubbishCarConstants() = delete;

#define X(name, address) static constexpr const char* name = address;
#include "subgames/rubbish/shell/RubbishCarAddresses.inc"
#undef X

  // Every address above, in declaration order (for content checks).
  static const char* const kAllAddresses[];
  static const int kAddressCount;

  // Addresses outside the constants that pages load.
  static constexpr const char* kPrefebs = "Assets/ProjectSpace/RubbishCar/BundlePacks/Prefebs/";
  static constexpr const char* OpeningVideo = "Assets/ProjectSpace/RubbishCar/BundlePacks/Video/开场.mp4";
  static std::string TemplateOf(const std::string& name) { return kPrefebs + name + ".template"; }

  // The persistent data folder followed by "/GameFiles"; computed on every call.
  static std::string WritablePath() { return kit::ProgressFiles::WritablePath(); }
  static std::string RubbishMainTaskRecord() { return WritablePath() + "/RubbishData/RubbishMainTaskRecord.json"; }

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

class Constants {
 public:
  Constants() = delete;
  static constexpr const char* EnterMainMenuKey = "EnterMainMenu";
};

}  // namespace orvo::rubbish::GameConstants

namespace orvo::rubbish {
using GameConstants::RubbishCarConstants;
}  // namespace orvo::rubbish
