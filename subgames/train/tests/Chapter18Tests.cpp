// Chapter 18 on its shipped page with fixture maps: where a walk ends (a stop toward a street without a
// stop moves one cell, a neighbouring stop is passed over, a blocked side refuses, the goal from a street
// completes), footprints every 36 px, the refresh, four left turns round a block, and the ending.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "subgames/train/chapter18/Chapter18.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Rows from the bottom: a stop at (0,0) with a street to (1,0) and nothing beyond; stops (0,1) and (1,1)
// side by side with a street (2,1) and the goal (3,1); a street (0,2) above.
constexpr const char* kFixtureMap = R"({"mapWidth":400,"mapHeight":300,"nodeWidth":100,"nodeHeight":100,
  "roadDataArr":[[6,0,1,1],[6,6,0,8],[0,1,1,1]],"mapItems":[{"cx":0,"cy":0}]})";
// A block with stops at its four corners; the tourist starts at the bottom-right one.
constexpr const char* kRingMap = R"({"mapWidth":300,"mapHeight":300,"nodeWidth":100,"nodeHeight":100,
  "roadDataArr":[[6,0,6],[0,1,0],[6,0,6]],"mapItems":[{"cx":2,"cy":0}]})";

class Chapter18Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::Chapter18KCB1, 0.5);
    Clip(C::Chapter18KCB2, 0.5);
    Clip(C::Chapter18Click, 0.5);
    Clip(C::Chapter18Success, 1.0);
    Clip(C::Chapter18Route, 1.0);
  }
  void Open(const char* map = kFixtureMap) {
    auto asset = std::make_shared<engine::TextAsset>();
    asset->bytes = map;
    shell->assets[C::Chapter18Map] = asset;
    Enter();
    Goto(19);
    page = Page<Chapter18MainUI>();
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive() && !play->dataList.empty(); }, 4.0));
  }
  // Presses a button and waits for the walk it starts to end.
  void Press(const engine::Ref<engine::ui::Button>& button) {
    Tap(button->sceneObject());
    world.RunUntil([&] { return !play->isMoveing; }, 10.0);
  }
  engine::Vec2 RoleAt() const { return engine::Vec2(play->rolePosition->transform().localPosition()); }
  static engine::Vec2 CentreOf(int x, int y) { return {100.0f * x + 50.0f, 100.0f * y + 50.0f}; }

  Chapter18MainUI* page = nullptr;
  Chapter18LevelPlay* play = nullptr;
};

TEST_F(Chapter18Test, AWalkEndsAtTheNextStopOrOneStreetCellAndPassesANeighbouringStop) {
  Open();
  using V = engine::Vec2;
  struct Row {
    const char* what;
    V from;
    Direction d;
    V to;
  };
  const Row rows[] = {
      {"a stop toward a street without a stop further on: one cell", {0, 0}, Direction::Right, {1, 0}},
      {"on from that street cell: refused", {1, 0}, Direction::Right, {1, 0}},
      {"a street toward a stop ahead: that stop", {1, 0}, Direction::Up, {1, 1}},
      {"a stop toward a blocked side: refused", {0, 1}, Direction::Left, {0, 1}},
      {"a neighbouring stop is passed over to the street beyond", {0, 1}, Direction::Right, {3, 1}},
      {"off the map: refused", {0, 0}, Direction::Left, {0, 0}},
      {"past the stop above onto the street beyond, which has no stop: that street cell", {0, 0}, Direction::Up, {0, 2}},
      {"from a street to the goal", {2, 1}, Direction::Right, {3, 1}},
      {"a stop toward the top street", {0, 1}, Direction::Up, {0, 2}},
  };
  for (const Row& row : rows) EXPECT_EQ(play->FindNearestTile(row.from, row.d), row.to) << row.what;
  EXPECT_EQ(play->GetTileType({3, 1}), 8);
  EXPECT_EQ(play->GetTileType({2, 0}), -1) << "blocked cells are left out";
  EXPECT_EQ(play->GetDirectionOffset(Direction::Down), V(0, -1));
}

TEST_F(Chapter18Test, TheButtonsWalkTheTouristFacingHerWayAndTheGoalEndsTheChapter) {
  Open();
  EXPECT_TRUE(page->star->activeSelf()) << "the position star from the end of the opening";
  EXPECT_EQ(RoleAt(), CentreOf(0, 0));
  // Forward: one street cell at 100 px/s.
  Tap(play->goForwardBtn->sceneObject());
  EXPECT_EQ(Single(C::Chapter18Click), 1u);
  EXPECT_TRUE(play->isMoveing);
  EXPECT_EQ(play->roleCurPos, engine::Vec2(1, 0)) << "the target is held while she walks";
  world.RunFor(0.5);
  EXPECT_NEAR(RoleAt().x, 100.0f, 8.0f);
  Tap(play->refreshBtn->sceneObject());
  EXPECT_EQ(Single(C::Chapter18Click), 1u) << "no refresh during a walk";
  Tap(play->goLeftBtn->sceneObject());
  EXPECT_EQ(Single(C::Chapter18Click), 2u) << "a move button clicks during a walk";
  EXPECT_EQ(play->currentDirection, Direction::Right) << "but moves nothing";
  EXPECT_EQ(play->roleCurPos, engine::Vec2(1, 0));
  EXPECT_TRUE(play->isMoveing);
  ASSERT_TRUE(world.RunUntil([&] { return !play->isMoveing; }, 1.0));
  EXPECT_EQ(RoleAt(), CentreOf(1, 0));
  EXPECT_EQ(play->footItemList.size(), 2u) << "100 px: footprints at 36 and 72";
  // Forward again is refused (only the click).
  Press(play->goForwardBtn);
  EXPECT_EQ(play->roleCurPos, engine::Vec2(1, 0));
  // Right from Right is Down: off the map, refused, the facing stays.
  Press(play->goRightBtn);
  EXPECT_EQ(play->currentDirection, Direction::Right);
  EXPECT_EQ(play->roleCurPos, engine::Vec2(1, 0));
  // The refresh: start cell, facing Right, no footprints, the star still shown.
  Press(play->refreshBtn);
  EXPECT_EQ(RoleAt(), CentreOf(0, 0));
  EXPECT_EQ(play->roleCurPos, engine::Vec2(0, 0));
  EXPECT_TRUE(play->footItemList.empty());
  EXPECT_EQ(play->transform().Find("MapRoot/Feet")->childCount(), 0u);
  EXPECT_TRUE(page->star->activeSelf());
  // Forward, left (Up) to the stop (1,1) facing up; then right (Right): past the street to the goal.
  Press(play->goForwardBtn);
  Press(play->goLeftBtn);
  EXPECT_EQ(play->roleCurPos, engine::Vec2(1, 1));
  EXPECT_EQ(play->currentDirection, Direction::Up);
  EXPECT_NEAR(play->rolePosition->transform().localEulerAngles().z, 90.0f, 0.01f);
  Press(play->goRightBtn);
  EXPECT_EQ(play->roleCurPos, engine::Vec2(3, 1));
  EXPECT_TRUE(play->isComplete);
  EXPECT_TRUE(world.log().Contains("chapter 18: walk (1,1) to (3,1) facing Right"));
  EXPECT_TRUE(play->starSkeleton->activeSelf());
  Press(play->refreshBtn);
  EXPECT_EQ(play->roleCurPos, engine::Vec2(3, 1)) << "nothing after the arrival";
  ASSERT_TRUE(world.RunUntil([&] { return play->succImg->activeSelf(); }, 2.5));
  EXPECT_FALSE(play->starSkeleton->activeSelf());
  world.RunFor(2.9);
  EXPECT_EQ(RecordFile(), "");
  world.RunFor(0.2);
  EXPECT_NE(RecordFile().find(R"({"SceneID":19,"Finished":true})"), std::string::npos) << RecordFile();
}

TEST_F(Chapter18Test, FootprintsFallEveryThirtySixPixels) {
  Open();
  struct Row {
    int width;
    size_t prints;
  };
  for (const Row row : {Row{100, 2}, Row{36, 1}, Row{35, 0}, Row{72, 2}}) {
    SCOPED_TRACE(row.width);
    const std::string w = std::to_string(row.width);
    play->mapData = kit::MapData::Parse(R"({"mapWidth":)" + std::to_string(2 * row.width) + R"(,"mapHeight":)" + w + R"(,"nodeWidth":)" + w +
                                        R"(,"nodeHeight":)" + w + R"(,"roadDataArr":[[6,0]],"mapItems":[{"cx":0,"cy":0}]})");
    play->InitMap();
    Press(play->refreshBtn);
    Press(play->goForwardBtn);
    EXPECT_EQ(play->roleCurPos, engine::Vec2(1, 0));
    EXPECT_EQ(play->footItemList.size(), row.prints);
    for (const auto& foot : play->footItemList) EXPECT_TRUE(foot->activeSelf());
  }
}

TEST_F(Chapter18Test, FourLeftTurnsGoRoundABlockBackToFacingRight) {
  Open(kRingMap);
  const Direction turns[] = {Direction::Up, Direction::Left, Direction::Down, Direction::Right};
  const engine::Vec2 cells[] = {{2, 2}, {0, 2}, {0, 0}, {2, 0}};
  for (int i = 0; i < 4; ++i) {
    Press(play->goLeftBtn);
    EXPECT_EQ(play->currentDirection, turns[i]) << i;
    EXPECT_EQ(play->roleCurPos, cells[i]) << i;
  }
  EXPECT_EQ(play->rolePosition->transform().localScale().x, 1.0f);
  Press(play->goRightBtn);
  EXPECT_EQ(play->currentDirection, Direction::Right) << "right from Right is Down: blocked, refused";
  Press(play->goLeftBtn);
  Press(play->goLeftBtn);
  EXPECT_EQ(play->currentDirection, Direction::Left);
  EXPECT_EQ(play->rolePosition->transform().localScale().x, -1.0f) << "walking left she is mirrored";
  Press(play->refreshBtn);
  EXPECT_EQ(play->currentDirection, Direction::Right);
  EXPECT_EQ(play->roleCurPos, engine::Vec2(2, 0));
  EXPECT_EQ(play->rolePosition->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace orvo::train
