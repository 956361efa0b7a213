// Chapter 7, the drive on the town map: where a press takes the truck, how it drives there, what its
// arrival hands on to the next route, and the page's opening for each route.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/SkeletonComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/ui/Button.h"
#include "subgames/kit/maps/MapData.h"
#include "subgames/rubbish/chapter13/RChapter13MainUI.h"
#include "subgames/rubbish/chapter7/RChapter7MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {

// Test output names cells by their coordinates.
inline void PrintTo(const Vector2Int& cell, std::ostream* os) { *os << "(" << cell.x << "," << cell.y << ")"; }

namespace {

using C = RubbishCarConstants;
using testing::ClipName;
using Play = RChapter7MainPlay;
using Nav = RubbishCarMainTaskHelperPage;
// The order runs clockwise, so adding 1 modulo 4 turns right and adding 3 turns left: from up, (3
// + 1) % 4 = 0 is right. Up means a growing y.
constexpr int kRight = 0, kDown = 1, kLeft = 2, kUp = 3;

// ---- where a press leads, on a small map of the harmful route ----

class Chapter7RulesTest : public engine::testing::WorldTest {
 protected:
  // Makes a play without its page. The route and the two shared lists must be set before
  // SetTargetSkeleton, because the tests read the lists afterwards with the route's own values in
  // them.
  Play* Bare(RubbishType route) {
    auto* play = world.CreateWith<Play>("play");
    play->roadType = route;
    play->specialCellType = {9};
    play->walkCellType = {Play::kRoad};
    play->SetTargetSkeleton();
    return play;
  }
  // Rows from y = 0 upward; 1 is no cell.
  static void Fill(Play& play, const std::vector<std::vector<int>>& rows) {
    // Cells off the roads never enter dataList, which is why asking for their type gives -1. The
    // cells are appended, so a play is filled once.
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x)
        if (rows[y][x] != Play::kOffRoad) play.dataList.push_back({int(x), int(y), rows[y][x]});
  }
};

TEST_F(Chapter7RulesTest, FindNearestTileStopsWhereTheRouteSaysOnAFixtureMap) {
  Play* play = Bare(RubbishType::HarmfulRubbish);
  //                x: 0  1  2  3  4  5  6  7  8  9 10 11 12 13
  Fill(*play, {{9, 0, 0, 9, 8, 0, 0, 9, 3, 8, 1, 9, 0, 0},  //
               {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
               {4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}});
  struct Case {
    const char* what;
    Vector2Int from;
    int direction;
    Vector2Int to;
  };
  // On row 0, a run right from (0,0) starts on road at 1 and stops on the 9 at 3. From 3, the 8 at
  // 4 cannot start a run, so the search goes on to the road at 5 and stops at 7. From 7, the 3 and
  // the 8 cannot start one either and 10 is no cell, so the truck stays. From the stop at 11 the
  // run 12 to 13 finds no stop and gives its first cell, 12; from the road cell 12 the same lack
  // of a stop gives no move.
  const Case cases[] = {
      {"from a stop onto a road cell, on to the next stop", {0, 0}, kRight, {3, 0}},
      {"onto another place's cell, carried on to the next road cell", {3, 0}, kRight, {7, 0}},
      {"no road cell before the map's edge: no move", {7, 0}, kRight, {7, 0}},
      {"a dead end: the run's first cell", {11, 0}, kRight, {12, 0}},
      {"from a road cell to the stop behind", {1, 0}, kLeft, {0, 0}},
      {"from a road cell with no stop ahead: no move", {12, 0}, kRight, {12, 0}},
      {"up onto a destination", {0, 0}, kUp, {0, 2}},
      {"down from a destination", {0, 2}, kDown, {0, 0}},
      {"a stop at the map's edge, left", {0, 0}, kLeft, {0, 0}},
      {"a stop at the map's edge, down", {0, 0}, kDown, {0, 0}},
      {"a stop whose next position is no cell", {0, 2}, kUp, {0, 2}},
      {"no direction", {1, 0}, 4, {1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(play->FindNearestTile(c.from, c.direction), c.to) << c.what;
  // This scan counts its own starting cell, so from (3,0) it returns at once, while from (5,0) it
  // passes the road at 5 and 6 to the 9 at 7. A move off a stop must therefore step away before it
  // scans.
  EXPECT_EQ(play->FindNearestTileFrom({3, 0}, kRight), (Vector2Int{3, 0})) << "a scan starting on a stop returns it";
  EXPECT_EQ(play->FindNearestTileFrom({5, 0}, kRight), (Vector2Int{7, 0}));
  EXPECT_EQ(play->GetTileType({10, 0}), -1) << "off the roads is no cell";
  EXPECT_FALSE(play->IsWalkable({10, 0}));
  EXPECT_EQ(play->GetTileType({4, 0}), 8);
}

// Which destination values stop each route's truck, and which of them end its drive.
TEST_F(Chapter7RulesTest, EachRouteStopsAtItsListAndEndsOnlyAtItsOwnDestinations) {
  // The three lists of a row share out the values 0, 2, 3, 4, 5, 6, 8 and 9, and a route may leave
  // out a value that its row makes no claim about, as the harmful row could not: each of its eight
  // is listed.
  struct Row {
    RubbishType route;
    std::vector<int> ends;
    std::vector<int> stopsOnly;  // stop without ending
    std::vector<int> passes;
  };
  const Row rows[] = {
      {RubbishType::HarmfulRubbish, {4, 2}, {9, 3, 8}, {0, 5, 6}},
      {RubbishType::KitchenRubbish, {6, 8}, {9, 2, 3}, {0, 4, 5}},
      {RubbishType::Recyclables, {5}, {9, 2, 8}, {0, 4, 6, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.route));
    Play* play = Bare(row.route);
    play->dataList.clear();
    // Each value v lies at cell (v, 0), so the checks below can use the value itself as the
    // column.
    for (int v : {0, 2, 3, 4, 5, 6, 8, 9}) play->dataList.push_back({v, 0, v});
    for (int v : row.ends) {
      EXPECT_TRUE(play->IsStop({v, 0})) << v;
      EXPECT_TRUE(play->isIncludeEndType(v)) << v;
    }
    for (int v : row.stopsOnly) {
      EXPECT_TRUE(play->IsStop({v, 0})) << v;
      EXPECT_FALSE(play->isIncludeEndType(v)) << v;
    }
    for (int v : row.passes) EXPECT_FALSE(play->IsStop({v, 0})) << v;
    // Only the plain road and the route's pass-through places start a run after a stop.
    std::vector<int> walk = row.passes;
    // The recyclables truck passes over a 3 without stopping, yet 3 is not among the values that
    // may start a run, so it is taken out before the comparison. For the other two routes this
    // removes nothing.
    walk.erase(std::remove(walk.begin(), walk.end(), 3), walk.end());
    std::sort(walk.begin(), walk.end());
    std::vector<int> listed = play->walkCellType;
    // Both lists are sorted because their order does not matter here. Equality still catches a
    // value that is missing, added or listed twice.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, walk);
    EXPECT_EQ(play->specialCellType.front(), 9) << "the shared stop comes first";
  }
}

// The shipped town map: its first item is a cell, every route's destinations are on it, and each is
// reachable by the three buttons from the start and from every other route's arrival, whatever the order
// of the routes; no cell the truck can reach leaves it without a move.
TEST_F(Chapter7RulesTest, EveryDestinationOfTheTownMapIsReachableFromEveryStart) {
  const auto map = kit::MapData::Parse(testing::ReadFile(testing::kPackageDir + "/" + Play::kMapAddress));
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->roadDataArr && map->mapItems && !map->mapItems->empty());
  const RubbishType routes[] = {RubbishType::HarmfulRubbish, RubbishType::KitchenRubbish, RubbishType::Recyclables};
  // The first start is the map's first item, where the first route begins. The destinations of all
  // routes are added below, since a later route starts where an earlier one ended.
  std::vector<Vector2Int> starts = {{map->mapItems->front().cx, map->mapItems->front().cy}};
  // Rows are indexed by y and columns by x, so a cell is read as [y][x] but stored as (x, y).
  auto cellsOf = [&](int value) {
    std::vector<Vector2Int> cells;
    for (size_t y = 0; y < map->roadDataArr->size(); ++y)
      for (size_t x = 0; x < (*map->roadDataArr)[y].size(); ++x)
        if ((*map->roadDataArr)[y][x] == value) cells.push_back({int(x), int(y)});
    return cells;
  };
  for (RubbishType route : routes) {
    for (int value : Play::RouteCellsOf(route).endType) {
      const auto cells = cellsOf(value);
      EXPECT_FALSE(cells.empty()) << "no destination of value " << value;
      starts.insert(starts.end(), cells.begin(), cells.end());
    }
  }
  for (RubbishType route : routes) {
    Play* play = Bare(route);
    Fill(*play, *map->roadDataArr);
    // If the start were no cell, the truck would have nothing to leave from and the search below
    // would fail for a less obvious reason.
    ASSERT_NE(play->GetTileType(starts.front()), -1) << "the start item lies on a cell";
    for (Vector2Int start : starts) {
      SCOPED_TRACE(std::to_string(int(route)) + " from " + std::to_string(start.x) + "," + std::to_string(start.y));
      // Breadth-first over (cell, heading) with the three buttons; a move that ends on a destination ends.
      std::vector<std::pair<Vector2Int, int>> open = {{start, kRight}}, seen = open;
      std::vector<Vector2Int> reached;
      while (!open.empty()) {
        // The state added last is taken first. The order does not change which cells are found,
        // since every new state is visited once.
        auto [cell, heading] = open.back();
        open.pop_back();
        bool moves = false;
        // The turns are forward, left and right. There is no turn of 2, as the truck has no button
        // for going back, so a cell can be a trap for one heading only.
        for (int turn : {0, 3, 1}) {
          const int d = (heading + turn) % 4;
          const Vector2Int to = play->FindNearestTile(cell, d);
          // FindNearestTile returns the cell it was given when there is no move, so an equal cell
          // means that this button does nothing.
          if (to == cell) continue;
          moves = true;
          // A destination ends the drive, so the search does not go on from it. It still counts as
          // a move and keeps the cell before it from being called stuck.
          if (play->isIncludeEndType(play->GetTileType(to))) {
            reached.push_back(to);
            continue;
          }
          // Without this check a loop of roads would keep the search running for ever.
          if (std::find(seen.begin(), seen.end(), std::make_pair(to, d)) != seen.end()) continue;
          seen.push_back({to, d});
          open.push_back({to, d});
        }
        EXPECT_TRUE(moves) << "stuck at " << cell.x << "," << cell.y << " heading " << heading;
      }
      // Every cell with a destination value must be reached, not just one per value. When the
      // start is itself a destination of this route, it counts only if a move comes back to it.
      for (int value : Play::RouteCellsOf(route).endType)
        for (Vector2Int end : cellsOf(value))
          EXPECT_NE(std::find(reached.begin(), reached.end(), end), reached.end()) << end.x << "," << end.y;
    }
  }
}

// ---- the drive on its shipped page ----

class Chapter7Test : public testing::RubbishChapter {
 protected:
  // Appends the routes, as the hub does, and opens the drive at its page number.
  void OpenDrive(std::vector<void (Nav::*)()> routes, int number, bool waitForTheMask = true) {
    Enter();
    ASSERT_NE(Nav(), nullptr);
    // The routes must be appended before the page is opened, and their order decides the page
    // numbers: harmful, kitchen and recyclables put their drives at 8, 13 and 18.
    for (auto route : routes) (Nav()->*route)();
    Nav()->CloseCurPage();
    // The number is changed between closing and opening, so that the old page is closed under its
    // own number and the new one opened under the new.
    Nav()->CurrentProcedure = number;
    Nav()->OpenCurPage();
    Nav()->RefreshLeftAndRightBtnActive();
    ASSERT_TRUE(world.RunUntil([&] { return Page<RChapter7MainUI>() != nullptr; }, 3.0)) << world.log().Joined();
    page = Page<RChapter7MainUI>();
    play = page->play();
    ASSERT_NE(play, nullptr);
    // Without the wait a test sees the opening itself. It is also needed when the map is missing,
    // since dataList then stays empty and the next wait would fail.
    if (!waitForTheMask) return;
    ASSERT_TRUE(world.RunUntil([&] { return !play->dataList.empty(); }, 2.0)) << world.log().Joined();
    ASSERT_TRUE(UntilMaskHidden(page, 10.0));
  }
  void OpenHarmful() { OpenDrive({&Nav::SetHarmfulRubbishRoad}, 8); }
  void Press(const engine::Ref<engine::ui::Button>& button) {
    ASSERT_TRUE(button);
    Tap(button->sceneObject());
  }
  // Presses and lets the truck arrive; the target is taken at the press.
  void Drive(const engine::Ref<engine::ui::Button>& button, Vector2Int expected) {
    Press(button);
    EXPECT_EQ(play->roleCurPos, expected);
    // A press that leads nowhere would pass this wait at once, so it is the check of the target
    // above that proves a move.
    ASSERT_TRUE(world.RunUntil([&] { return !play->isMoveing; }, 10.0));
  }
  engine::Vec3 TruckAt() const { return play->rolePosition->transform().localPosition(); }
  engine::Vec3 TruckScale() const { return play->rolePosition->transform().localScale(); }
  float TruckTurn() const { return play->rolePosition->transform().localEulerAngles().z; }
  size_t Clicks() { return Started(C::Chapter7ClickVoice); }
  // The driving sound is counted by its own log line, which tells how often it was started.
  // Whether it sounds at this moment is for DrivingSoundPlays to tell.
  size_t Drives() { return world.log().Count("[sound] multiple " + ClipName(C::Chapter7WalkVoice)); }
  static bool DrivingSoundPlays() {
    // Asks the audio sources themselves, so a sound that was started and then stopped is not
    // found.
    for (auto* source : OrvoFramework::GameMain::Audio()->MultipleSources())
      if (source->isPlaying() && source->clip() && source->clip()->name() == ClipName(C::Chapter7WalkVoice)) return true;
    return false;
  }
  size_t LiveFootprints() const {
    // A reference to a destroyed object converts to false, so entries whose footprint is gone are
    // left out.
    return static_cast<size_t>(std::count_if(play->footItemList.begin(), play->footItemList.end(),
                                             [](const engine::Ref<engine::SceneObject>& f) { return bool(f); }));
  }
  size_t ShownFootprints() const {
    // Counts the children in the scene rather than the list, so a footprint dropped from
    // footItemList but left on the map would still be found.
    size_t n = 0;
    auto& parent = play->footParent->transform();
    for (size_t i = 0; i < parent.childCount(); ++i)
      if (parent.GetChild(i)->sceneObject()->activeSelf()) ++n;
    return n;
  }

  RChapter7MainUI* page = nullptr;
  Play* play = nullptr;
};

TEST_F(Chapter7Test, ATurnTowardNoRoadKeepsTheDirectionAndPlaysOnlyThePressSound) {
  OpenHarmful();
  EXPECT_EQ(play->roleCurPos, (Vector2Int{0, 0})) << "the first route starts at the map's first item";
  EXPECT_EQ(TruckAt(), Play::CentreOf({0, 0}));
  // The truck faces right, so the right button means down, to y = -1.
  Press(play->goRightBtn);  // down, off the map
  world.RunFor(0.5);
  EXPECT_EQ(play->currentDirection, Direction::Right);
  EXPECT_EQ(play->roleCurPos, (Vector2Int{0, 0}));
  EXPECT_EQ(TruckAt(), Play::CentreOf({0, 0}));
  EXPECT_FALSE(play->isMoveing);
  EXPECT_EQ(Clicks(), 1u);
  EXPECT_EQ(Drives(), 0u);
  // The refused turn must not have changed the heading: left from right is up, to (0, 3), whereas
  // left from down would be right, to (4, 0).
  Drive(play->goLeftBtn, {0, 3});
  EXPECT_EQ(play->currentDirection, Direction::Up);
  EXPECT_EQ(Drives(), 1u);
}

TEST_F(Chapter7Test, PressesWhileMovingMoveNothingButSound) {
  OpenHarmful();
  Press(play->goForwardBtn);
  ASSERT_TRUE(play->isMoveing);
  EXPECT_EQ(play->roleCurPos, (Vector2Int{4, 0})) << "the target is taken at the press";
  world.RunFor(1.0);
  Press(play->goLeftBtn);
  Press(play->goRightBtn);
  // With the press that began the drive, these three make four clicks, while the target, the
  // heading and the number of drives stay as they were.
  Press(play->goForwardBtn);
  EXPECT_EQ(play->roleCurPos, (Vector2Int{4, 0}));
  EXPECT_EQ(play->currentDirection, Direction::Right);
  EXPECT_EQ(Clicks(), 4u) << "each press sounds";
  ASSERT_TRUE(world.RunUntil([&] { return !play->isMoveing; }, 5.0));
  EXPECT_EQ(TruckAt(), Play::CentreOf({4, 0}));
  EXPECT_EQ(Drives(), 1u) << "one drive";
}

TEST_F(Chapter7Test, ResetReturnsToTheStartFacingRightWithoutFootprintsAndIsRefusedWhileMoving) {
  OpenHarmful();
  Drive(play->goForwardBtn, {4, 0});
  Press(play->goLeftBtn);  // up to (4, 3)
  world.RunFor(1.0);
  // Taken in the middle of the drive, so the refused and the accepted reset can each be measured
  // against the same count.
  const size_t clicks = Clicks();
  Press(play->refreshBtn);
  EXPECT_EQ(Clicks(), clicks) << "refused without a sound while moving";
  EXPECT_EQ(play->roleCurPos, (Vector2Int{4, 3}));
  ASSERT_TRUE(world.RunUntil([&] { return !play->isMoveing; }, 5.0));
  EXPECT_EQ(TruckAt(), Play::CentreOf({4, 3}));
  // Makes sure there are footprints to clear, as the checks for none after the reset would
  // otherwise prove nothing.
  ASSERT_GT(LiveFootprints(), 0u);
  Press(play->refreshBtn);
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(play->roleCurPos, (Vector2Int{0, 0}));
  EXPECT_EQ(play->roleInitPos, (Vector2Int{0, 0}));
  EXPECT_EQ(TruckAt(), Play::CentreOf({0, 0}));
  EXPECT_EQ(play->currentDirection, Direction::Right);
  EXPECT_EQ(TruckScale(), engine::Vec3(1, 1, 1));
  EXPECT_NEAR(TruckTurn(), 0.0f, 0.01f);
  EXPECT_TRUE(play->footItemList.empty());
  // Two frames let the removal take effect before the children of the footprint parent are
  // counted.
  world.Step(2);
  EXPECT_EQ(ShownFootprints(), 0u) << "every footprint is gone";
  // Forward reaches (4, 0) again, so the reset has restored the heading used for steering as well
  // as the picture.
  Drive(play->goForwardBtn, {4, 0});
}

// The truck faces its way: right as drawn, left mirrored, up and down turned a quarter.
TEST_F(Chapter7Test, TheTruckFacesItsWayAndItsFootprintsFaceWithIt) {
  OpenHarmful();
  struct Leg {
    const engine::Ref<engine::ui::Button>* button;
    Vector2Int to;
    float scaleX;
    float turn;
  };
  // Three left turns make a closed loop: right to (4, 0), up to (4, 3), left to (0, 3) and down to
  // (0, 0). Left is a mirrored x scale without a turn, and down reads as 270 degrees.
  const Leg legs[] = {{&play->goForwardBtn, {4, 0}, 1, 0},
                      {&play->goLeftBtn, {4, 3}, 1, 90},
                      {&play->goLeftBtn, {0, 3}, -1, 0},
                      {&play->goLeftBtn, {0, 0}, 1, 270}};
  for (const Leg& leg : legs) {
    SCOPED_TRACE(leg.to.x * 10 + leg.to.y);
    Press(*leg.button);
    // At 100 px/s the truck has gone about 50 px, past the first footprint at 36 px, so the last
    // one in the list belongs to this leg.
    world.RunFor(0.5);
    EXPECT_EQ(TruckScale().x, leg.scaleX);
    EXPECT_NEAR(TruckTurn(), leg.turn, 0.01f);
    ASSERT_FALSE(play->footItemList.empty());
    auto& foot = play->footItemList.back()->transform();
    EXPECT_EQ(foot.localScale().x, leg.scaleX);
    EXPECT_NEAR(foot.localEulerAngles().z, leg.turn, 0.01f);
    ASSERT_TRUE(world.RunUntil([&] { return !play->isMoveing; }, 6.0));
    EXPECT_EQ(TruckAt(), Play::CentreOf(leg.to));
  }
}

// A map without items starts at its first cell; a 120 px leg takes 1.2 s at 100 px/s and lays a
// footprint at 36, 72 and 108 px.
TEST_F(Chapter7Test, ALegOf120PixelsTakesOnePointTwoSecondsAndLaysThreeFootprints) {
  // The map must be replaced before the drive opens, because the page loads it then. Its row 0 is
  // a road cell followed by two stops, so a press forward goes one cell, from x = 60 to x = 180.
  auto map = std::make_shared<engine::TextAsset>();
  map->bytes = R"({"mapWidth": 360, "mapHeight": 240, "nodeWidth": 120, "nodeHeight": 120,
                   "roadDataArr": [[0, 9, 9], [1, 1, 0]]})";
  shell->assets[Play::kMapAddress] = map;
  OpenHarmful();
  EXPECT_TRUE(Logged("the town map has no start item"));
  EXPECT_EQ(play->roleInitPos, (Vector2Int{0, 0})) << "the first cell";
  EXPECT_EQ(TruckAt(), engine::Vec3(60, 60, 0));
  Press(play->goForwardBtn);
  const double pressed = engine::Time::time();
  EXPECT_EQ(play->roleCurPos, (Vector2Int{1, 0}));
  // Half of 1.2 s is 60 px. The tolerance of 4 px allows for 0.04 s of drive, as the clock moves
  // in whole frames.
  RunTo(pressed + 0.6);
  EXPECT_NEAR(TruckAt().x, 60 + 60, 4.0f) << "halfway at 0.6 s";
  EXPECT_EQ(TruckAt().y, 60);
  // The arrival is bracketed: still driving at 1.15 s and standing at 1.3 s, with the driving
  // sound following both.
  RunTo(pressed + 1.15);
  EXPECT_TRUE(play->isMoveing);
  EXPECT_TRUE(DrivingSoundPlays());
  RunTo(pressed + 1.3);
  EXPECT_FALSE(play->isMoveing);
  EXPECT_FALSE(DrivingSoundPlays()) << "stopped on arrival";
  EXPECT_EQ(TruckAt(), engine::Vec3(180, 60, 0));
  // The footprints lie every 36 px, and a fourth would be at 144 px, beyond the end of the leg.
  ASSERT_EQ(play->footItemList.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(play->footItemList[i]->transform().localPosition().x, 60 + 36.0f * float(i + 1), 0.01f);
    EXPECT_TRUE(play->footItemList[i]->activeSelf());
    EXPECT_EQ(play->footItemList[i]->transform().parent(), &play->footParent->transform());
  }
  EXPECT_TRUE(Logged("[rubbish] chapter 7 stop 1,0 value 9"));
  // The value 9 stops the truck but is no destination, so the drive goes on.
  EXPECT_FALSE(play->isComplete);
}

// The harmful drive ends at its shop; the cell and the page go to the navigator, the route's key is
// recorded 6.5 s later (fanfare 1.5 s, arrival voice 2 s, 3 s), and the kitchen drive starts there.
TEST_F(Chapter7Test, ArrivalHandsTheCellOnAndTheNextRouteStartsAndResetsThere) {
  OpenHarmful();
  Drive(play->goLeftBtn, {0, 3});
  Drive(play->goForwardBtn, {0, 6});
  // A plain press is used instead of Drive because the arrival time is needed, and the later
  // checks are measured from it.
  Press(play->goRightBtn);
  EXPECT_EQ(play->roleCurPos, (Vector2Int{2, 6}));
  ASSERT_TRUE(world.RunUntil([&] { return play->isComplete; }, 5.0));
  const double arrived = engine::Time::time();
  EXPECT_TRUE(Logged("[rubbish] chapter 7 arrived 2,6"));
  // The cell and the page number are handed over at the arrival itself, well before the record is
  // written.
  EXPECT_EQ(Nav()->mapEndPos, (std::vector<Vector2Int>{{2, 6}}));
  EXPECT_NE(std::find(Nav()->selectedChapterKey.begin(), Nav()->selectedChapterKey.end(), 8),
            Nav()->selectedChapterKey.end());
  world.Step(2);
  EXPECT_TRUE(play->starSkeleton[0]->sceneObject()->activeSelf()) << "the harmful star";
  EXPECT_FALSE(play->starSkeleton[1]->sceneObject()->activeSelf());
  EXPECT_TRUE(play->targetSkeleton[0]->sceneObject()->activeSelf());
  EXPECT_FALSE(play->targetSkeleton[2]->sceneObject()->activeSelf());
  // After the arrival the steering sounds and moves nothing; reset is refused silently.
  const size_t clicks = Clicks();
  Press(play->goLeftBtn);
  Press(play->refreshBtn);
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(play->roleCurPos, (Vector2Int{2, 6}));
  EXPECT_FALSE(play->isMoveing);
  // Just after the 1.5 s fanfare the star gives way to the success picture and the arrival voice
  // starts.
  RunTo(arrived + 1.6);
  EXPECT_FALSE(play->starSkeleton[0]->sceneObject()->activeSelf());
  EXPECT_TRUE(play->succImg->activeSelf());
  EXPECT_EQ(Started(C::Chapter7EndVoice), 1u);
  // The three waits add up to 1.5 + 2 + 3 = 6.5 s, so the page must still be 8 at 6.3 s and have
  // become 9 by 6.8 s.
  RunTo(arrived + 6.3);
  ASSERT_EQ(Nav()->CurrentProcedure, 8);
  RunTo(arrived + 6.8);
  EXPECT_EQ(Nav()->CurrentProcedure, 9);
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"rChapter7HarmfulRubbish","Finished":true}])");

  // The kitchen route's drive (page 13) starts where the harmful drive ended.
  Nav()->SetKitchenRubbishRoad();
  Nav()->CloseCurPage();
  Nav()->CurrentProcedure = 13;
  Nav()->OpenCurPage();
  ASSERT_TRUE(world.RunUntil([&] { return Page<RChapter7MainUI>() != nullptr; }, 3.0));
  page = Page<RChapter7MainUI>();
  play = page->play();
  ASSERT_TRUE(world.RunUntil([&] { return !play->dataList.empty(); }, 2.0));
  ASSERT_TRUE(UntilMaskHidden(page, 10.0));
  EXPECT_EQ(play->roadType, RubbishType::KitchenRubbish);
  EXPECT_EQ(play->roleInitPos, (Vector2Int{2, 6}));
  EXPECT_EQ(TruckAt(), Play::CentreOf({2, 6}));
  // The drive moves off first, so that the reset has a distance to undo and cannot pass by the
  // truck merely standing still.
  Drive(play->goForwardBtn, {4, 6});
  Press(play->refreshBtn);
  EXPECT_EQ(play->roleCurPos, (Vector2Int{2, 6})) << "reset returns to the arrival cell";
  EXPECT_EQ(TruckAt(), Play::CentreOf({2, 6}));
  Drive(play->goForwardBtn, {4, 6});
  Press(play->goForwardBtn);
  EXPECT_EQ(play->roleCurPos, (Vector2Int{6, 6}));
  ASSERT_TRUE(world.RunUntil([&] { return play->isComplete; }, 5.0));
  // Each finished drive adds one cell, so the harmful arrival stays in front of the kitchen one.
  EXPECT_EQ(Nav()->mapEndPos, (std::vector<Vector2Int>{{2, 6}, {6, 6}}));
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 14; }, 8.0));
  EXPECT_NE(RecordFile().find(R"({"SceneName":"rChapter7KitchenRubbish","Finished":true})"), std::string::npos);
  // Back from the kitchen route's second page (once it has opened) passes over the finished drive.
  ASSERT_TRUE(world.RunUntil([&] { return Page<RChapter13MainUI>() != nullptr; }, 3.0));
  // From 14, one step back would be 13, the drive just finished, so the navigator goes on to 12.
  Nav()->BtnPreClicked();
  EXPECT_EQ(Nav()->CurrentProcedure, 12);
}

// Each route's drive speaks its own opening, shows its guide hand for 2 s and then lowers the mask. The
// page takes its route from its own number, not from the route chosen last.
TEST_F(Chapter7Test, EachDriveOpensWithItsRoutesVoicesAndGuideHand) {
  // Recyclables is chosen last while page 8 is opened, so a page that followed the last choice
  // would show the wrong route here.
  OpenDrive({&Nav::SetHarmfulRubbishRoad, &Nav::SetKitchenRubbishRoad, &Nav::SetRecyclablesRoad}, 8, false);
  struct Route {
    int number;
    RubbishType type;
    std::vector<const char*> voices;
    const char* guide;
    const char* key;
  };
  const Route routes[] = {
      {8, RubbishType::HarmfulRubbish, {C::Chapter7KCB1, C::Chapter7KCB2}, "mGuideClick1", "rChapter7HarmfulRubbish"},
      {13, RubbishType::KitchenRubbish, {C::Chapter12KCB}, "mGuideClick2", "rChapter7KitchenRubbish"},
      {18, RubbishType::Recyclables, {C::Chapter17KCB}, "mGuideClick3", "rChapter7Recyclables"},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.number);
    // The harmful drive is already open for the first pass, and only the other two need to be
    // opened.
    if (Nav()->CurrentProcedure != route.number) {
      Nav()->CloseCurPage();
      Nav()->CurrentProcedure = route.number;
      Nav()->OpenCurPage();
      ASSERT_TRUE(world.RunUntil([&] { return Page<RChapter7MainUI>() != nullptr; }, 3.0));
    }
    page = Page<RChapter7MainUI>();
    play = page->play();
    EXPECT_EQ(page->rubbishType, route.type);
    EXPECT_EQ(play->roadType, route.type);
    EXPECT_EQ(page->Spec().key, route.key);
    EXPECT_TRUE(MaskShown(page));
    const double opened = engine::Time::time();
    double voices = 0;
    for (const char* voice : route.voices) {
      ASSERT_TRUE(world.RunUntil([&] { return Started(voice) == 1; }, 3.0)) << voice;
      // Each opening voice counts for 2 s, so the harmful drive with its two voices shows the hand
      // after 4 s and the other two drives after 2 s.
      voices += 2.0;
    }
    auto* guide = page->GetVariable(route.guide);
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->activeSelf()) << "not while the voice speaks";
    ASSERT_TRUE(world.RunUntil([&] { return guide->activeSelf(); }, 3.0));
    EXPECT_NEAR(engine::Time::time() - opened, voices, 0.2);
    for (const char* other : {"mGuideClick1", "mGuideClick2", "mGuideClick3"})
      if (std::string(other) != route.guide) {
        EXPECT_FALSE(page->GetVariable(other)->activeSelf()) << other;
      }
    EXPECT_TRUE(MaskShown(page));
    const double shown = engine::Time::time();
    // The hand and the mask must both still be there at 1.9 s and both be gone at 2.1 s.
    RunTo(shown + 1.9);
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_TRUE(MaskShown(page));
    RunTo(shown + 2.1);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FALSE(MaskShown(page));
    // Just one of the target pictures is active, the one at the route's own index.
    for (size_t i = 0; i < play->targetSkeleton.size(); ++i)
      EXPECT_EQ(play->targetSkeleton[i]->sceneObject()->activeSelf(), int(i) == Play::RouteIndex(route.type));
  }
}

// Closing the page while the truck drives stops the driving sound and nothing of the page runs on.
TEST_F(Chapter7Test, ClosingWhileDrivingStopsTheDrivingSound) {
  OpenHarmful();
  Press(play->goForwardBtn);
  world.RunFor(0.5);
  ASSERT_TRUE(play->isMoveing);
  ASSERT_TRUE(DrivingSoundPlays());
  // Leaves the page in the middle of a leg, without waiting for the truck to arrive.
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return Page<RChapter7MainUI>() == nullptr; }, 2.0));
  EXPECT_FALSE(DrivingSoundPlays());
  // An arrival would log its stop line, so none after 5 more seconds shows that the movement did
  // not outlive the page.
  world.RunFor(5.0);
  EXPECT_FALSE(Logged("[rubbish] chapter 7 stop")) << "the drive ended with its page";
}

// Missing pieces: a log line each, and the page stays usable.
TEST_F(Chapter7Test, WithoutItsMapTheDriveLogsAndStaysUsable) {
  RemoveAsset(Play::kMapAddress);
  // The mask is waited for separately below, since OpenDrive would first wait for cells that never
  // come.
  OpenDrive({&Nav::SetHarmfulRubbishRoad}, 8, false);
  ASSERT_TRUE(UntilMaskHidden(page, 10.0));
  EXPECT_TRUE(Logged("rubbishCommonMap.json could not be loaded")) << world.log().Joined();
  // With no cells at all, each press finds no move and the reset leaves the truck at (0, 0).
  Press(play->goForwardBtn);
  Press(play->goLeftBtn);
  Press(play->refreshBtn);
  world.RunFor(1.0);
  EXPECT_FALSE(play->isMoveing);
  EXPECT_EQ(play->roleCurPos, (Vector2Int{0, 0}));
  EXPECT_TRUE(PreShown());
  Nav()->BtnPreClicked();
  EXPECT_EQ(Nav()->CurrentProcedure, 7);
}

// The click sound is removed too, so the presses themselves must work without their clip.
TEST_F(Chapter7Test, WithoutItsDrivingSoundOrArrivalVoiceTheDriveStillEnds) {
  RemoveAsset(C::Chapter7WalkVoice);
  RemoveAsset(C::Chapter7EndVoice);
  RemoveAsset(C::Chapter7ClickVoice);
  OpenHarmful();
  Drive(play->goLeftBtn, {0, 3});
  Drive(play->goForwardBtn, {0, 6});
  Drive(play->goRightBtn, {2, 6});
  EXPECT_TRUE(play->isComplete);
  // The usual 6.5 s from the arrival would exceed this limit of 6 s, so the 2 s of the missing
  // voice must not be waited out.
  EXPECT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 9; }, 6.0)) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::rubbish
