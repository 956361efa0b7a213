#pragma once
// The sub-game's asset addresses and the reading and writing of its record file.
#include <string>

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::shapes::GameConstants {

class GraphConstants : public kit::ProgressFiles {
 public:
  GraphConstants() = delete;

#define X(name, address) static constexpr const char* name = address;
#include "subgames/shapes/shell/GraphAddresses.inc"
#undef X

  // Every address above, in declaration order (for content checks).
  static const char* const kAllAddresses[];
  static const int kAddressCount;

  // WritablePath (the persistent data folder followed by "/GameFiles"), SafeReadAllText, OpenJson and
  // SaveJson come from the kit's progress files.
  static std::string GraphMainTaskRecord() { return WritablePath() + "/GraphData/GraphMainTaskRecord.json"; }
};

class Constants {
 public:
  Constants() = delete;
  static constexpr const char* EnterMainMenuKey = "EnterMainMenu";
};

}  // namespace orvo::shapes::GameConstants

namespace orvo::shapes {
using GameConstants::GraphConstants;
}  // namespace orvo::shapes
