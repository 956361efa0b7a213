#pragma once
// Chapter 5's data: the part pictures of each level's shape, one level's draw, a recorded map cell and
// the event that moves the play to the next level.
#include <string>
#include <vector>

#include "framework/kernel/EventHandlerBase.h"
#include "framework/kernel/ReferencePool.h"

namespace orvo::shapes {

struct GChapter5GraphResData {
  int id = 0;        // the level the part belongs to
  int part = 0;      // the part's number within its shape
  int cellType = 0;  // 3 + part; carried, not consulted
  std::string url;
  GChapter5GraphResData() = default;
  GChapter5GraphResData(int id, int part, int cellType, std::string url)
      : id(id), part(part), cellType(cellType), url(std::move(url)) {}
  bool operator==(const GChapter5GraphResData&) const = default;
};

struct LevelDataResult {
  std::vector<GChapter5GraphResData> displayElements;  // every part of the level, in part order
  std::vector<int> missingPartIDs;
  std::vector<GChapter5GraphResData> mixedList;  // the missing parts and the decoys, shuffled
};

struct GChapter5MapData {
  int x = 0;
  int y = 0;
  int value = 0;
  GChapter5MapData() = default;
  GChapter5MapData(int x, int y, int value) : x(x), y(y), value(value) {}
};

class GChapter5SwitchLevelEvent : public OrvoFramework::EventHandlerBase {
 public:
  static GChapter5SwitchLevelEvent* Create() {
    return OrvoFramework::ReferencePool::Acquire<GChapter5SwitchLevelEvent>();
  }
  void Clear() override {}
};

}  // namespace orvo::shapes
