#pragma once
// The sub-game's file paths, the reading and writing of its JSON files and its clip addresses.
#include <string>

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::bus::GameConstants {

class Constants : public kit::ProgressFiles {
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

  // WritablePath (the persistent data folder followed by "/GameFiles"), SafeReadAllText, OpenJson and
  // SaveJson come from the kit's progress files.
  static std::string BusMainTaskRecord() { return WritablePath() + "/BusData/BusMainTaskRecord.json"; }
};

}  // namespace orvo::bus::GameConstants

namespace orvo::bus {
using GameConstants::Constants;
}  // namespace orvo::bus
