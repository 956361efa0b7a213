#pragma once
// The sub-game's asset addresses and the reading and writing of its record file.
#include <string>

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::train::GameConstants {

class TdConstants : public kit::ProgressFiles {
 public:
  TdConstants() = delete;

#define X(name, address) static constexpr const char* name = address;
#include "subgames/train/shell/TdAddresses.inc"
#undef X

  // Every address above, in declaration order (for content checks).
  static const char* const kAllAddresses[];
  static const int kAddressCount;

  // WritablePath (the persistent data folder followed by "/GameFiles"), SafeReadAllText, OpenJson and
  // SaveJson come from the kit's progress files.
  static std::string TdMainTaskRecord() { return WritablePath() + "/TdData/TdMainTaskRecord.json"; }
};

}  // namespace orvo::train::GameConstants

namespace orvo::train {
using GameConstants::TdConstants;
}  // namespace orvo::train
