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

  // Chapter 10's seated passengers: the seated picture's address, "_" and the passenger's voice group.
  static constexpr const char* Chapter10SitRole1 = "Assets/ProjectSpace/Traindriver/Art/Texture/Chapter10/人物1-坐下.png_0";
  static constexpr const char* Chapter10SitRole2 = "Assets/ProjectSpace/Traindriver/Art/Texture/Chapter10/人物2-坐下.png_1";
  static constexpr const char* Chapter10SitRole3 = "Assets/ProjectSpace/Traindriver/Art/Texture/Chapter10/人物3-坐下.png_4";
  static constexpr const char* Chapter10SitRole4 = "Assets/ProjectSpace/Traindriver/Art/Texture/Chapter10/人物4-坐下.png_0";
  static constexpr const char* Chapter10SitRole5 = "Assets/ProjectSpace/Traindriver/Art/Texture/Chapter10/人物5-坐下.png_3";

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
