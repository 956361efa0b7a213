#pragma once
// Where the stone-age sub-game keeps its save files, and the item identifiers its models pass around.
#include <span>
#include <string>

#include "subgames/kit/records/ProgressFiles.h"
#include "subgames/stoneage/shell/EnumMember.h"

namespace orvo::stoneage {

enum class ItemID : int {
  Bone = 1,
  Arrow = 2,
  StoneAxe = 3,
  Stick = 4,
  Spear = 5,
  Dog = 100,
  Chicken = 101,
  Sheep = 102,
  Pig = 103,
  Row = 104,  // the cow
};

// The named members, for HuxGameUtility::StringToEnum.
std::span<const OrvoFramework::EnumMember<ItemID>> EnumMembers(ItemID);

// The enumerator's name, or the decimal number of an id without one (the prey 201 and 202).
std::string ItemName(ItemID id);

class PathToolkit {
 public:
  PathToolkit() = delete;
  // The persistent data folder followed by "/GameFiles", computed on every call.
  static std::string WritablePath() { return kit::ProgressFiles::WritablePath(); }
};

class Constants {
 public:
  Constants() = delete;
  static std::string HLDogDataPath() { return PathToolkit::WritablePath() + "/StoneAgeData/HomeLand/HLDogDataPath.json"; }
  static std::string HLTaskDataPath() { return PathToolkit::WritablePath() + "/StoneAgeData/HomeLand/HLTaskData.json"; }
  static std::string HLToolDataPath() { return PathToolkit::WritablePath() + "/StoneAgeData/HomeLand/HLToolData.json"; }
  static std::string PVPDataPath() { return PathToolkit::WritablePath() + "/StoneAgeData/PVP/PVEData.json"; }
};

}  // namespace orvo::stoneage
