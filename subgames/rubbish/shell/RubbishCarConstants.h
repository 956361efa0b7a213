#pragma once
// The sub-game's asset addresses and the reading and writing of its record file.
#include <string>

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::rubbish::GameConstants {

class RubbishCarConstants : public kit::ProgressFiles {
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

  // WritablePath (the persistent data folder followed by "/GameFiles", computed on every call),
  // SafeReadAllText, OpenJson and SaveJson come from the kit's progress files.
  static std::string RubbishMainTaskRecord() { return WritablePath() + "/RubbishData/RubbishMainTaskRecord.json"; }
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
