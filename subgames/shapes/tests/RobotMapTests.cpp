// Chapter 5 on its shipped page, map scene and maps: the robot is dragged through the engine's input
// cell by cell; stepping on a missing part's slot collects it; five levels end the chapter. The draws
// come from the engine's seeded source.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/kit/maps/MapRoadUtils.h"
#include "subgames/shapes/chapter5/GChapter5MainUI.h"
#include "subgames/shapes/chapter5/GChapter5Play.h"
#include "subgames/shapes/chapter5/GChapter5Scene.h"
#include "subgames/shapes/tests/ChapterWorld.h"

namespace orvo::shapes {
namespace {

using C = GraphConstants;
using engine::Vec2;

// Fixture that plays chapter 5 as a finger would: helpers read the live map from the scene, search
// a walk over it, turn its cells into screen points and drag along them. The drawn slots differ
// with the random source, so tests look up slots and paths at run time instead of naming fixed
// cells.
class RobotMapTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    // The second argument is the name that shows up in the log as "started ...", which the tests
    // use to tell which sound was played; the third is the clip's length in seconds.
    Clip(C::GChapter5KCB1, "intro-five", 2.0);
    Clip(C::GChapter5MoveVoice, "step", 0.1);
    Clip(C::GChapter5YeVoice, "ye", 0.3);
    Clip(C::GreatVoice, "great", 1.0);
    Clip(C::GChapter5EndVoice, "end-five", 2.0);
  }

  // Opens the page and waits until the robot may move on level 1.
  GChapter5Scene* OpenAndStart() {
    // Returns null if the page did not open. A timeout is reported with EXPECT, because ASSERT
    // cannot be used in a function that returns a value, so callers must still check the result.
    // The 12 s limit leaves room for the 7 s intro.
    page_ = OpenPage<GChapter5MainUI>();
    if (page_ == nullptr) return nullptr;
    EXPECT_TRUE(
        world.RunUntil([&] { return Scene() != nullptr && Scene()->IsStart() && !Scene()->IsEnd(); }, 12.0));
    return Scene();
  }
  // Null before a page is set, and also while the page is open but its map scene has not arrived.
  GChapter5Scene* Scene() const { return page_ != nullptr ? page_->GetSceneManager() : nullptr; }

  Vec2 ScreenOfCell(Vec2 cell) const {
    // CellCentre counts from the map's corner, so the origin is added before the camera projects
    // the point. Cell (0, 0) has its centre at (0.675, 0.675) from that corner.
    const Vec2 centre = GChapter5Scene::CellCentre(static_cast<int>(cell.x), static_cast<int>(cell.y));
    const engine::Vec3 world(GChapter5Scene::kOriginX + centre.x, GChapter5Scene::kOriginY + centre.y, 0.0f);
    return Vec2(Scene()->camera->WorldToScreenPoint(world));
  }
  // Presses on `from` and moves over `cells` in turn, a few frames each, then releases.
  void DragCells(Vec2 from, const std::vector<Vec2>& cells, int framesPerCell = 6) {
    // All points are worked out before the press, so they do not follow anything that moves during
    // the drag.
    std::vector<Vec2> points;
    for (Vec2 c : cells) points.push_back(ScreenOfCell(c));
    DragAlong(ScreenOfCell(from), points, framesPerCell);
  }
  // The cell of the map with this value (a slot's type), or (-1, -1).
  Vec2 CellWithValue(int value) const {
    // The first match wins, so a slot's type has to occur once on the map for the answer to be its
    // cell.
    for (const auto& c : Scene()->dataList) {
      if (c.value == value) return Vec2(static_cast<float>(c.x), static_cast<float>(c.y));
    }
    return Vec2(-1);
  }
  // A shortest walk from the robot to `to` (both ends excluded from `avoid`), over free cells.
  std::vector<Vec2> PathTo(Vec2 to, const std::set<std::pair<int, int>>& avoid = {}) const {
    const Vec2 start = Scene()->rolePos;
    // Breadth-first search: `from` holds the cell each one was reached from and also marks it as
    // seen. The start is its own predecessor, which ends the walk back.
    std::map<std::pair<int, int>, std::pair<int, int>> from;
    std::deque<std::pair<int, int>> queue{{static_cast<int>(start.x), static_cast<int>(start.y)}};
    from[queue.front()] = queue.front();
    while (!queue.empty()) {
      const auto at = queue.front();
      queue.pop_front();
      if (at == std::pair<int, int>(static_cast<int>(to.x), static_cast<int>(to.y))) break;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const std::pair<int, int> next{at.first + dx, at.second + dy};
        const GChapter5MapData* cell = Scene()->FindCell(next.first, next.second);
        // Holes have no cell at all while rocks have one with the blocked value, so both are
        // tested. Slots count as free.
        if (cell == nullptr || cell->value == GChapter5Scene::kBlocked || from.contains(next)) continue;
        // The target is let through even when it is in `avoid`, so callers can pass the cells of
        // all missing parts and still walk to one of them.
        if (avoid.contains(next) &&
            next != std::pair<int, int>(static_cast<int>(to.x), static_cast<int>(to.y)))
          continue;
        from[next] = at;
        queue.push_back(next);
      }
    }
    std::vector<Vec2> path;
    std::pair<int, int> at{static_cast<int>(to.x), static_cast<int>(to.y)};
    // An unreachable target gives an empty path, as does a target the robot already stands on.
    if (!from.contains(at)) return path;
    // Walks back from the target and stops before adding the start. From (0, 0) to (2, 0) over (1,
    // 0) the result is (1, 0), (2, 0), so its first cell is a neighbour of the robot.
    while (from.at(at) != at) {
      path.insert(path.begin(), Vec2(static_cast<float>(at.first), static_cast<float>(at.second)));
      at = from.at(at);
    }
    return path;
  }
  // The slots of the level in play, split into those of missing parts and decoys.
  std::vector<GChapter5TargetGraph*> Slots(bool correct) const {
    // The pointers are borrowed from the current level, which keeps owning the slots.
    std::vector<GChapter5TargetGraph*> out;
    for (const auto& slot : Scene()->curLevel->targetGraph) {
      if (slot && slot->isCorrect == correct) out.push_back(slot.get());
    }
    return out;
  }
  std::set<std::pair<int, int>> CellsOf(const std::vector<GChapter5TargetGraph*>& slots) const {
    std::set<std::pair<int, int>> cells;
    // A slot does not give its cell directly; its type is looked up as a value on the map.
    for (auto* s : slots) {
      const Vec2 c = CellWithValue(s->type);
      cells.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
    }
    return cells;
  }

  // Set by OpenAndStart or by the test itself. Closing the page does not reset it, so it must be
  // set again before the helpers are used on a reopened page.
  GChapter5MainUI* page_ = nullptr;
};

TEST(RobotMapCells, CentresCellsOfWorldPointsAndNeighbours) {
  // No page is opened here, so the test sets the map size itself: 12.15 by 8.1 in cells of 1.35
  // gives 9 columns and 6 rows.
  kit::MapRoadUtils::instance().UpdateMapInfo(12.15f, 8.1f, 1.35f, 1.35f);
  struct Centre {
    int x, y;
    Vec2 expected;
  };
  // A centre is index * 1.35 + 0.675; for (8, 5), the last cell, that is 11.475 and 7.425.
  for (const Centre& k :
       {Centre{0, 0, {0.675f, 0.675f}}, Centre{1, 0, {2.025f, 0.675f}}, Centre{8, 5, {11.475f, 7.425f}}}) {
    const Vec2 c = GChapter5Scene::CellCentre(k.x, k.y);
    EXPECT_NEAR(c.x, k.expected.x, 1e-4) << k.x << "," << k.y;
    EXPECT_NEAR(c.y, k.expected.y, 1e-4) << k.x << "," << k.y;
  }
  // Offsets of 1.34 and 1.36 lie on either side of the 1.35 cell edge. The world's zero point is
  // 6.765 / 1.35 = 5.01 columns and 3.847 / 1.35 = 2.85 rows from the corner, hence cell (5, 2).
  struct Point {
    float px, py;
    Vec2 cell;
  };
  // The map's lower-left corner sits at (-6.765, -3.847).
  for (const Point& k : {Point{-6.7f, -3.8f, {0, 0}}, Point{-6.765f + 1.36f, -3.8f, {1, 0}},
                         Point{-6.765f + 1.34f, -3.847f + 1.36f, {0, 1}},
                         Point{-6.765f + 12.1f, -3.847f + 8.05f, {8, 5}}, Point{0.0f, 0.0f, {5, 2}}}) {
    EXPECT_EQ(GChapter5Scene::CellOfWorldPoint(k.px, k.py), k.cell) << k.px << "," << k.py;
  }
  struct Pair {
    Vec2 a, b;
    bool adjacent;
  };
  // Only one step along one axis counts: diagonals, two cells away and the cell itself do not.
  for (const Pair& k : {Pair{{3, 3}, {4, 3}, true}, Pair{{3, 3}, {2, 3}, true}, Pair{{3, 3}, {3, 4}, true},
                        Pair{{3, 3}, {3, 2}, true}, Pair{{3, 3}, {4, 4}, false}, Pair{{3, 3}, {5, 3}, false},
                        Pair{{3, 3}, {3, 1}, false}, Pair{{3, 3}, {3, 3}, false}}) {
    EXPECT_EQ(GChapter5Scene::IsNeighbour(k.a, k.b), k.adjacent)
        << k.a.x << "," << k.a.y << " " << k.b.x << "," << k.b.y;
  }
}

TEST_F(RobotMapTest, TheRobotStepsOnlyToFreeNeighboursAndOnlyAMissingPartStopsIt) {
  GChapter5Scene* scene = OpenAndStart();
  ASSERT_NE(scene, nullptr);
  // Level 1's map: the robot starts at (0, 0); (2, 1) and (3, 1) are rocks.
  ASSERT_EQ(scene->rolePos, Vec2(0, 0));
  const Vec2 spawnCentre = GChapter5Scene::CellCentre(0, 0);
  EXPECT_FLOAT_EQ(scene->role->transform().localPosition().y, spawnCentre.y)
      << "the spawn place is not raised";

  struct Refused {
    const char* what;
    Vec2 press;
    std::vector<Vec2> moves;
  };
  const Refused refused[] = {
      {"a press beside the robot", {1, 0}, {{2, 0}}},
      {"diagonal", {0, 0}, {{1, 1}}},
      {"a jump over a cell", {0, 0}, {{2, 0}}},
  };
  for (const Refused& k : refused) {
    SCOPED_TRACE(k.what);
    // One frame per cell, so the pointer goes straight to the next point without resting on cells
    // between.
    DragCells(k.press, k.moves, 1);
    EXPECT_EQ(scene->rolePos, Vec2(0, 0));
  }
  // A press outside the map hits no collider.
  DragAlong(ScreenOfCell({0, 0}) + Vec2(-300, 0), {ScreenOfCell({1, 0})});
  EXPECT_EQ(scene->rolePos, Vec2(0, 0));

  // Counted from here, so the check covers this drag alone: (1, 0) and (2, 0) each sound a step,
  // the rock at (2, 1) does not.
  const size_t steps = world.log().Count("started step");
  DragCells({0, 0}, {{1, 0}, {2, 0}, {2, 1}});
  EXPECT_EQ(scene->rolePos, Vec2(2, 0)) << "a rock is never entered";
  EXPECT_EQ(world.log().Count("started step"), steps + 2);
  const Vec2 centre = GChapter5Scene::CellCentre(2, 0);
  EXPECT_NEAR(scene->role->transform().localPosition().x, centre.x, 1e-4);
  // For cell (2, 0) the height is 0.675 + 0.665 = 1.34, whereas at the spawn place it was the bare
  // centre.
  EXPECT_NEAR(scene->role->transform().localPosition().y, centre.y + 0.665f, 1e-4) << "raised after a move";

  // A decoy's slot: the robot stands on it and nothing is collected.
  const auto missing = Slots(true);
  const auto decoys = Slots(false);
  ASSERT_FALSE(decoys.empty());
  ASSERT_FALSE(missing.empty());
  // A copy, because the level removes entries from its own list as parts are collected.
  const std::vector<int> wanted = scene->curLevel->targetCellTypes;
  const Vec2 decoyCell = CellWithValue(decoys.front()->type);
  // Goes round the missing parts' slots: stepping on one would collect it and end the drag before
  // the decoy is reached.
  DragCells(scene->rolePos, PathTo(decoyCell, CellsOf(missing)));
  ASSERT_EQ(scene->rolePos, decoyCell);
  EXPECT_EQ(scene->curLevel->targetCellTypes, wanted);
  EXPECT_TRUE(decoys.front()->targetShowSprite->object().activeSelf());
  EXPECT_FALSE(scene->IsEnd());

  // A missing part's slot: collected, its part lit, and the drag stops there though the finger goes on.
  GChapter5TargetGraph* slot = missing.front();
  const Vec2 slotCell = CellWithValue(slot->type);
  // The target is among the avoided cells but exempt; the others are avoided so that no other part
  // is collected on the way.
  std::vector<Vec2> path = PathTo(slotCell, CellsOf(missing));
  ASSERT_FALSE(path.empty());
  // Looks for a plain cell, value 0, next to the slot. Adding it to the path gives the robot
  // somewhere to go on to, so standing still on the slot proves that the drag was cut off.
  const GChapter5MapData* beyond = nullptr;
  for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const GChapter5MapData* c =
        scene->FindCell(static_cast<int>(slotCell.x) + dx, static_cast<int>(slotCell.y) + dy);
    if (c != nullptr && c->value == 0) beyond = c;
  }
  ASSERT_NE(beyond, nullptr);
  path.push_back(Vec2(static_cast<float>(beyond->x), static_cast<float>(beyond->y)));
  DragCells(scene->rolePos, path);
  EXPECT_EQ(scene->rolePos, slotCell) << "the drag stopped on the collected part";
  EXPECT_FALSE(slot->targetShowSprite->object().activeSelf());
  EXPECT_EQ(scene->curLevel->targetCellTypes.size(), wanted.size() - 1);
  // The lit picture is a different object from the slot, matched to it by part ID.
  bool lit = false;
  for (const auto& shown : scene->curLevel->showGraph)
    lit = lit || (shown->partID == slot->partID && shown->light->activeSelf());
  EXPECT_TRUE(lit);
  EXPECT_TRUE(world.log().Contains("started ye"));
}

TEST_F(RobotMapTest, APlaceWithoutACellIsNeverEntered) {
  // Level 1 with a hole at (1, 0) next to the robot.
  auto map = std::make_shared<engine::TextAsset>();
  // Each bracket is a row (y) and each place in it a column (x), so the 1 in second place of the
  // first row is the hole at (1, 0). Six rows of nine match 810 / 135 and 1215 / 135 below.
  const std::string rows =
      "[0,1,0,0,11,0,0,0,0],[0,0,0,0,0,0,0,0,12],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,13,0,0,0,0,0,0]"
      ","
      "[0,0,0,0,0,0,14,0,0]";
  map->bytes =
      R"({"mapWidth": 1215, "mapHeight": 810, "nodeWidth": 135, "nodeHeight": 135, "roadDataArr": [)" + rows +
      R"(], "mapItems": [{"cx": 0, "cy": 0}]})";
  // Must be in place before the page opens, since the scene reads its map then.
  shell->assets[GChapter5Scene::MapAddressOf(1)] = map;
  GChapter5Scene* scene = OpenAndStart();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->FindCell(1, 0), nullptr);
  DragCells({0, 0}, {{1, 0}});
  EXPECT_EQ(scene->rolePos, Vec2(0, 0));
  DragCells({1, 0}, {{1, 1}});
  EXPECT_EQ(scene->rolePos, Vec2(0, 0)) << "a press on a hole starts no drag";
  // The same corner reached by way of (0, 1), which shows that the hole alone refused the earlier
  // drags.
  DragCells({0, 0}, {{0, 1}, {1, 1}});
  EXPECT_EQ(scene->rolePos, Vec2(1, 1));
}

// Checks the draw's rules over 40 seeds and five levels, 200 draws, with the play alone and no
// page.
TEST_F(RobotMapTest, SeededDrawsGiveFourEntriesWithOneOrTwoMissingAndOneOnLevelFour) {
  auto* play = world.CreateWith<GChapter5Play>("play");
  play->GameStart();
  std::set<size_t> missingCounts;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    for (int level = 1; level <= 5; ++level) {
      SCOPED_TRACE(std::to_string(seed) + " level " + std::to_string(level));
      // Seeded anew before both draws, since each draw moves the random source on.
      engine::Random::InitState(seed);
      const auto draw = play->GetDataByLevelID(level);
      ASSERT_TRUE(draw.has_value());
      engine::Random::InitState(seed);
      const auto again = play->GetDataByLevelID(level);
      EXPECT_EQ(again->mixedList, draw->mixedList) << "the draw follows the seed";

      EXPECT_EQ(draw->displayElements, play->dic.at(level));
      EXPECT_EQ(draw->mixedList.size(), 4u);
      const size_t missing = draw->missingPartIDs.size();
      if (level == 4)
        EXPECT_EQ(missing, 1u);
      else
        EXPECT_TRUE(missing == 1 || missing == 2) << missing;
      // Level 4 is left out because it gives one every time; the other levels together must show
      // both counts, or the choice between one and two would go untested.
      if (level != 4) missingCounts.insert(missing);
      std::set<std::pair<int, int>> distinct;
      size_t own = 0;
      for (const auto& entry : draw->mixedList) {
        distinct.insert({entry.id, entry.part});
        // Part 2, for example, has cell type 5, whichever level it belongs to.
        EXPECT_EQ(entry.cellType, 3 + entry.part);
        // An entry with the level's own ID must be one of its missing parts. With two missing, the
        // other two of the four entries are decoys.
        if (entry.id == level) {
          ++own;
          EXPECT_NE(std::find(draw->missingPartIDs.begin(), draw->missingPartIDs.end(), entry.part),
                    draw->missingPartIDs.end());
        }
      }
      EXPECT_EQ(distinct.size(), 4u) << "no entry twice";
      EXPECT_EQ(own, missing) << "the rest are decoys of other levels";
    }
  }
  EXPECT_EQ(missingCounts, (std::set<size_t>{1, 2}));
  EXPECT_EQ(play->dic.at(4).size(), 3u);
  EXPECT_EQ(play->dic.at(5).back().url, C::GChapter5Lv5Part4);

  // Two ways to have no data: a level that was never set, and one whose setting was refused with a
  // warning. Both must give an empty result rather than an empty draw.
  EXPECT_FALSE(play->GetDataByLevelID(9).has_value());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "关卡ID 9 不存在数据"));
  play->SetDataByLevelID(7);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "未定义的关卡ID: 7"));
  EXPECT_FALSE(play->GetDataByLevelID(7).has_value()) << "an undefined level has no parts to draw";
  play->OnClose();
}

TEST_F(RobotMapTest, ALevelPlayWithMoreSlotsThanEntriesHidesTheRest) {
  GChapter5Scene* scene = OpenAndStart();
  ASSERT_NE(scene, nullptr);
  GChapter5SceneLevelPlay* level = scene->curLevel.get();
  ASSERT_EQ(level->targetGraph.size(), 4u);
  LevelDataResult draw;
  // Hand-made draw of three entries for four slots. Part 2 of level 1 is missing, so only the
  // middle entry is right; the others carry IDs of levels 3 and 2.
  draw.displayElements = page_->play()->dic.at(1);
  draw.missingPartIDs = {2};
  draw.mixedList = {
      {3, 1, 4, C::GChapter5Lv3Part1}, {1, 2, 5, C::GChapter5Lv1Part2}, {2, 4, 7, C::GChapter5Lv2Part4}};
  level->InitLevel(draw);
  // Entries fill the slots in order, so the fourth, index 3, is the one left over.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(level->targetGraph[i]->targetShowSprite->object().activeSelf(), i < 3) << i;
  }
  // The wanted list holds the type of the slot, index 1 here, which is the value its cell has on
  // the map.
  EXPECT_EQ(level->targetCellTypes, std::vector<int>{level->targetGraph[1]->type});
  EXPECT_EQ(level->targetGraph[1]->partID, 2);
}

TEST_F(RobotMapTest, TheIntroWaitsForALateMapSceneBeforeInputStarts) {
  shell->holdLoads = true;
  // Releasing a load can change the pending list, so the search starts over after each one, and
  // the location is copied before the release. It ends when only the scene is left.
  auto releaseAllButTheScene = [&] {
    for (bool more = true; more;) {
      more = false;
      for (const auto& load : shell->pending) {
        if (load.location == GChapter5MainUI::kSceneTemplate) continue;
        const std::string location = load.location;
        shell->ReleaseLoad(location);
        more = true;
        break;
      }
    }
  };
  // Opened directly, because the page's own loads are held as well and have to be released while
  // waiting for it.
  OrvoFramework::GameMain::UI()->OpenUI<GChapter5MainUI>({});
  ASSERT_TRUE(world.RunUntil(
      [&] {
        releaseAllButTheScene();
        page_ = OrvoFramework::GameMain::UI()->GetUI<GChapter5MainUI>();
        return page_ != nullptr;
      },
      2.0));
  // 270 frames, 9 s at 30 frames a second, which is past the 7 s intro. Releasing in each frame
  // also lets through loads that are asked for later.
  for (int frame = 0; frame < 30 * 9; ++frame) {
    releaseAllButTheScene();
    world.Step();
  }
  EXPECT_EQ(Scene(), nullptr);
  EXPECT_TRUE(page_->mask->activeSelf()) << "9 s on, the map is not there: input has not started";
  ASSERT_TRUE(shell->ReleaseLoad(GChapter5MainUI::kSceneTemplate));
  // Holding is turned off first, so that loads asked for from now on are not held, and then those
  // already waiting are let go.
  shell->holdLoads = false;
  releaseAllButTheScene();
  world.Step(2);
  ASSERT_NE(Scene(), nullptr);
  world.Step(2);
  EXPECT_TRUE(Scene()->guideDrag->activeSelf()) << "the guide comes once the map is there";
  // The late map does not start input at once, though the intro's time is long over: the guide is
  // shown first and must be gone again when input starts.
  EXPECT_FALSE(Scene()->IsStart());
  ASSERT_TRUE(world.RunUntil([&] { return Scene()->IsStart(); }, 3.0));
  EXPECT_FALSE(page_->mask->activeSelf());
  EXPECT_FALSE(Scene()->guideDrag->activeSelf());
}

TEST_F(RobotMapTest, TheIntroStartsInputSevenSecondsAfterItBegan) {
  page_ = OpenPage<GChapter5MainUI>();
  ASSERT_NE(page_, nullptr);
  // Taken once the page is open, so time spent opening it is not counted; the 0.2 s tolerance
  // covers frame steps.
  const double opened = engine::Time::timeAsDouble();
  ASSERT_TRUE(world.RunUntil([&] { return Scene() != nullptr && Scene()->IsStart(); }, 12.0));
  EXPECT_NEAR(engine::Time::timeAsDouble() - opened, 7.0, 0.2);
  EXPECT_FALSE(page_->mask->activeSelf());
  EXPECT_TRUE(world.log().Contains("started intro-five"));
}

TEST_F(RobotMapTest, AReopenedPagePlaysLevelOneAgainAndMovesOnOnce) {
  ASSERT_NE(OpenAndStart(), nullptr);
  ClosePage<GChapter5MainUI>();
  EXPECT_EQ(engine::SceneObject::Find("MapNode")->childCount(), 0u) << "the map scene goes with the page";
  ASSERT_NE(OpenAndStart(), nullptr);
  EXPECT_EQ(Scene()->curLevel->levelID, 1);
  // The log runs on over both openings, so level 1 appears once for each.
  EXPECT_EQ(world.log().Count("[shapes] chapter 5 level 1:"), 2u);
  // A handler left over from the closed page would answer this event too, and level 2 would be
  // logged twice or the level moved on to 3.
  OrvoFramework::GameMain::Event()->Publish(GChapter5SwitchLevelEvent::Create());
  world.Step(2);
  EXPECT_EQ(world.log().Count("[shapes] chapter 5 level 2:"), 1u) << "one handler for the level change";
  EXPECT_EQ(page_->play()->curLevelID, 2);
}

// Plays the whole chapter with drags only, following the drawn parts of each level until the page
// reports that it is complete.
TEST_F(RobotMapTest, FiveLevelsPlayedThroughTheInputCompleteThePage) {
  int* completed = CountCompletions<GChapter5CompleteEvent>();
  GChapter5Scene* scene = OpenAndStart();
  ASSERT_NE(scene, nullptr);
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    // The level number alone is not enough: input must be on again too, or the first drag would be
    // lost.
    ASSERT_TRUE(world.RunUntil(
        [&] { return scene->curLevel && scene->curLevel->levelID == level && !scene->IsEnd(); }, 5.0));
    EXPECT_TRUE(world.log().Contains("[shapes] chapter 5 level " + std::to_string(level) + ": missing"));
    // The limit turns a part that cannot be collected into a failed check instead of an endless
    // loop.
    for (int guard = 0; guard < 8 && !scene->curLevel->targetCellTypes.empty(); ++guard) {
      const Vec2 target = CellWithValue(scene->curLevel->targetCellTypes.front());
      // No cells are avoided: if another missing part lies on the way, the drag collects it and
      // stops there, and the next round starts from that cell.
      DragCells(scene->rolePos, PathTo(target));
    }
    ASSERT_TRUE(scene->curLevel->targetCellTypes.empty());
    EXPECT_TRUE(scene->IsEnd()) << "input is off from the last part until the next map is built";
  }
  ASSERT_TRUE(world.RunUntil([&] { return *completed > 0; }, 15.0));
  EXPECT_TRUE(scene->succImg->activeSelf());
  EXPECT_TRUE(world.log().Contains("started end-five"));
  // Checked as an exact count, because the wait above would also be satisfied by a page that
  // completes twice.
  EXPECT_EQ(*completed, 1);
}

}  // namespace
}  // namespace orvo::shapes
