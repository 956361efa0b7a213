#pragma once
// The chapter navigator of the sub-game: the start page, chapters 1 to 4 and the route hub, to which each
// route chosen at the hub appends its pages (and the hub once more while at most two routes are taken).
// One page is open at a time; "mBtnPre" and "mBtnNext" step over the page numbers in selectedChapterKey,
// one per press.
//
// Page classes are looked up in the type catalogue by their class names ("RChapter1MainUI", ...): a page
// whose class is not built into the app keeps its number and key, and opening it opens nothing.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "subgames/kit/maintask/MainTaskProcedures.h"
#include "subgames/kit/maintask/TaskNavigator.h"
#include "subgames/kit/records/SubGameRecords.h"
#include "subgames/rubbish/shell/RubbishType.h"

namespace orvo::rubbish {

class RubbishCarMainTaskHelperPage : public kit::TaskNavigator<RubbishMainTaskRecordGlobalControl> {
 public:
  // A page of the list: its class name and record key.
  struct PageEntry {
    const char* className;
    const char* key;
  };
  static const std::vector<PageEntry>& FirstPages();
  static const std::vector<PageEntry>& RoutePages(RubbishType route);

  RubbishCarMainTaskHelperPage();
  // The navigator of the open visit; null outside one.
  static RubbishCarMainTaskHelperPage* Current();

  std::vector<RubbishType> selectedRubbishList;
  std::vector<Vector2Int> mapEndPos;

  const std::vector<RubbishType>& SelectedRubbishList() const { return selectedRubbishList; }
  const std::vector<int>& SelectedRubbishKey() const { return selectedChapterKey; }
  const std::map<int, PageType>& ChapterDic() const { return MainTaskProcedureDic; }

  void SetHarmfulRubbishRoad() { AppendRoute(RubbishType::HarmfulRubbish); }
  void SetKitchenRubbishRoad() { AppendRoute(RubbishType::KitchenRubbish); }
  void SetRecyclablesRoad() { AppendRoute(RubbishType::Recyclables); }

  // The record key of a page number; empty for a number not in the list.
  std::string KeyOf(int number) const;
  // World position (x, y) of "mBtnEnglishTime"; zero when the node is missing.
  engine::Vec2 GetEngishTimeAcpos() const;

 protected:
  void RegisterPages() override;
  void OnPageMoved() override;

 private:
  void AppendRoute(RubbishType route);
  void Register(const PageEntry& page);
};

class RubbishCarMainTaskProcedure : public kit::MainTaskProcedure<RubbishCarMainTaskHelperPage> {};
class EmptyProcedure : public kit::BootstrapProcedure<RubbishCarMainTaskProcedure> {};

}  // namespace orvo::rubbish
