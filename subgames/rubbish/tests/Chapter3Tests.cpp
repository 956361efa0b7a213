// Chapter 3 on its shipped page, board and map: routes drawn with the engine's pointer through the
// board's own camera, the rules of a stroke, the check of the pairs, and the two levels.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Template.h"
#include "subgames/rubbish/chapter3/RChapter3Board.h"
#include "subgames/rubbish/chapter3/RChapter3MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;
using Board = RChapter3SceneManager;
using Cell = std::pair<int, int>;

// The fixture for the route board. Open waits for the board, Stroke feeds the pointer through the
// board's camera, and the checks read what the board keeps: lineCellDatas for the colour of a
// cell, cellItems and cellGoDic for the items on it. The board is asked from the page on each use,
// so a page without one shows up as null.
class Chapter3Test : public testing::RubbishChapter {
 protected:
  void Open() {
    OrvoFramework::GameMain::Event();
    page = OpenChapter<RChapter3MainUI>(3);
    ASSERT_NE(page, nullptr);
    // Three things must hold before a press can count: the board exists, it accepts drags, and its
    // map data has arrived.
    ASSERT_TRUE(world.RunUntil([&] { return Scene() != nullptr && Scene()->_isCanDrag && !Scene()->dataList.empty(); }, 10.0))
        << world.log().Joined();
    // Zeroed just before the listener is added, so the count covers only completions after the
    // opening.
    completions = 0;
    OrvoFramework::GameMain::Event()->AddListener(
        typeid(RChapter3CompleteEvent),
        OrvoFramework::EventObjectCallback([this](OrvoFramework::EventHandlerBase&) { ++completions; }));
  }
  Board* Scene() const { return page != nullptr ? page->SceneManager() : nullptr; }
  engine::Vec2 ScreenOfCell(Cell c) const {
    // The half added to each index aims at the middle of the cell: column 4 gives the origin plus
    // 4.5 cell sizes, well away from the borders to its neighbours.
    const engine::Vec3 world(Board::kOriginX + Board::kCellSize * (static_cast<float>(c.first) + 0.5f),
                             Board::kOriginY + Board::kCellSize * (static_cast<float>(c.second) + 0.5f), 0.0f);
    return engine::Vec2(Scene()->camera->WorldToScreenPoint(world));
  }
  // Presses on the first cell, rests there until its item can load, then moves onto each next cell in
  // turn, a few frames on each, and lifts.
  void Stroke(const std::vector<Cell>& cells, bool lift = true) {
    input.Press(ScreenOfCell(cells.front()));
    for (int f = 0; f < 6; ++f) input.Move(ScreenOfCell(cells.front()));
    for (size_t i = 1; i < cells.size(); ++i)
      for (int f = 0; f < 4; ++f) input.Move(ScreenOfCell(cells[i]));
    // Without the lift the finger stays down, which lets a test read lastCell or _isDraging in
    // mid-stroke. The test then has to send the release itself.
    if (lift) input.Release(ScreenOfCell(cells.back()));
    // Presses and moves are queued and played over later frames. The queue has to run empty before
    // the board is checked, and the steps after it give the board time to react to the last event.
    world.RunUntil([&] { return input.Idle(); }, 5.0);
    world.Step(4);
  }
  void Press(Cell c) { Stroke({c}, false); }
  int Colour(Cell c) const {
    // Uses find and not the index operator, because reading must not add an entry: some tests
    // check that this map is empty. 0 stands for a cell without a colour.
    const auto found = Scene()->lineCellDatas.find(Board::KeyOf(c.first, c.second));
    return found == Scene()->lineCellDatas.end() ? 0 : found->second;
  }
  size_t ItemsOfColour(int colour) const {
    size_t n = 0;
    // Entries whose item is null are skipped, so only items really present are counted.
    for (const auto& [key, item] : Scene()->cellItems)
      if (item && item->type == colour) ++n;
    return n;
  }
  size_t ItemsNamed(const std::string& name) const {
    size_t n = 0;
    // Counts the children of the root, not the board's maps. A map holds one entry per cell, so a
    // duplicate item on the same cell can only be seen here. Children already marked for
    // destruction are left out.
    const engine::Transform& root = Scene()->root->transform();
    for (size_t i = 0; i < root.childCount(); ++i) {
      const engine::SceneObject& child = root.GetChild(i)->object();
      if (child.name() == name && !child.IsDestroyPending()) ++n;
    }
    return n;
  }
  // Collects the two endpoints of the colour on the current level and asks the board's own path
  // search. The colour must have two endpoints there, since both are read without a check.
  bool Joined(int colour) const {
    const auto& ends = Board::LevelEndpoints(Scene()->curLevel);
    std::vector<engine::Vec2> pair;
    for (const auto& e : ends)
      if (e.value == colour) pair.emplace_back(static_cast<float>(e.x), static_cast<float>(e.y));
    return Scene()->BFSFindPath(pair[0], pair[1], colour);
  }

  // Each step goes to a side neighbour and no two routes of a level share a cell, so drawing one
  // never breaks another. On level 1 the order follows the colours: index 0 is colour 1, index 1
  // colour 2 and index 2 colour 3.
  static const std::vector<std::vector<Cell>>& Solution(int level) {
    static const std::vector<std::vector<Cell>> one = {
        {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}},
        {{3, 1}, {4, 1}, {5, 1}, {5, 0}, {6, 0}, {7, 0}},
        {{4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {8, 3}}};
    static const std::vector<std::vector<Cell>> two = {
        {{1, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}},
        {{1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}},
        {{8, 0}, {8, 1}, {8, 2}, {7, 2}, {6, 2}, {5, 2}, {4, 2}}};
    return level == 1 ? one : two;
  }

  RChapter3MainUI* page = nullptr;
  int completions = 0;
};

TEST_F(Chapter3Test, TheShippedSolutionsSolveLevelOneThenLevelTwoWithOneCompletion) {
  Open();
  EXPECT_EQ(Scene()->dataList.size(), 33u) << "nine by four cells, three holes";
  EXPECT_NE(page->sceneTemplate->transform().parent(), nullptr);
  EXPECT_EQ(page->sceneTemplate->transform().parent()->object().name(), "MapNode");
  for (const auto& route : Solution(1)) Stroke(route);
  EXPECT_TRUE(Logged("[rubbish] chapter 3 level 1 solved"));
  for (int colour : {1, 2, 3}) EXPECT_TRUE(Logged("类型 " + std::to_string(colour) + " 的物体之间存在有效路径")) << colour;
  // The change of level comes some time after the last stroke, so level 2 is waited for before its
  // routes are drawn.
  ASSERT_TRUE(world.RunUntil([&] { return Scene()->curLevel == 2; }, 6.0));
  EXPECT_TRUE(Scene()->cellGoDic.empty()) << "level 2 starts on an empty board";
  EXPECT_TRUE(Scene()->levels[1]->activeSelf());
  EXPECT_FALSE(Scene()->levels[0]->activeSelf());
  for (const auto& route : Solution(2)) Stroke(route);
  EXPECT_TRUE(Logged("[rubbish] chapter 3 level 2 solved"));
  ASSERT_TRUE(world.RunUntil([&] { return completions > 0; }, 8.0));
  // Runs on after the first completion, so a second one arriving late would still be counted.
  world.RunFor(3.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"rChapter3","Finished":true}])");
  EXPECT_EQ(Started(C::Chapter3Great), 2u);
}

// One stroke rule per case, each on level 1 of a fresh board.
TEST_F(Chapter3Test, StrokesFollowTheBoardsRules) {
  Open();
  struct Case {
    const char* what;
    std::function<void()> play;
  };
  const std::vector<Case> cases = {
      {"a route over another colour's cell takes it and breaks that route",
       [&] {
         Stroke(Solution(1)[1]);
         ASSERT_TRUE(Joined(2));
         // Colour 1 steps from (4,0) onto (5,0), the only link between (5,1) and (6,0) in the
         // route of colour 2. With that cell taken, the path search finds no way round.
         Stroke({{4, 0}, {5, 0}});
         EXPECT_EQ(Colour({5, 0}), 1);
         EXPECT_EQ(Scene()->cellItems[Board::KeyOf(5, 0)]->type, 1);
         EXPECT_FALSE(Joined(2));
       }},
      {"pressing an endpoint erases its whole route and starts there",
       [&] {
         Stroke(Solution(1)[1]);
         ASSERT_EQ(ItemsOfColour(2), 6u);
         // The route has six cells with one item each. The press clears all six and then places
         // the endpoint again, which leaves one item and no colour on the far end (7,0).
         Press({3, 1});
         EXPECT_TRUE(Scene()->_isDraging);
         EXPECT_EQ(ItemsOfColour(2), 1u) << "only the pressed endpoint again";
         EXPECT_EQ(Colour({3, 1}), 2);
         EXPECT_EQ(Colour({7, 0}), 0);
         EXPECT_EQ(Colour({5, 1}), 0);
         EXPECT_TRUE(Logged("[rubbish] chapter 3 cleared colour 2: 6 items, 6 cells"));
       }},
      {"another colour's endpoint blocks the stroke",
       [&] {
         // (3,1) is a side neighbour of (3,0), so distance cannot be what stops the stroke: it is
         // an endpoint of colour 2. The finger stays down so that lastCell can be read.
         Stroke({{4, 0}, {3, 0}, {3, 1}}, false);
         EXPECT_EQ(Colour({3, 1}), 0);
         EXPECT_EQ(Scene()->lastCell, engine::Vec2(3, 0));
       }},
      {"a diagonal or a jump waits until the pointer is next to the last cell",
       [&] {
         // (5,1) is diagonal to (4,0) and (6,0) is two columns away, so neither is accepted and
         // lastCell stays. The stroke is still alive: moving to (5,0), one step from (4,0), is
         // taken.
         Stroke({{4, 0}, {5, 1}, {6, 0}}, false);
         EXPECT_EQ(Colour({5, 1}), 0);
         EXPECT_EQ(Colour({6, 0}), 0);
         EXPECT_EQ(Scene()->lastCell, engine::Vec2(4, 0));
         for (int f = 0; f < 4; ++f) input.Move(ScreenOfCell({5, 0}));
         world.Step(6);
         EXPECT_EQ(Colour({5, 0}), 1);
       }},
      {"an empty cell, a hole or a point off the board starts nothing",
       [&] {
         // The last two lie outside the nine columns 0 to 8 and the four rows 0 to 3: column -2
         // and row 5.
         for (Cell c : {Cell{6, 1}, Cell{7, 1}, Cell{-2, 1}, Cell{4, 5}}) {
           Press(c);
           EXPECT_FALSE(Scene()->_isDraging) << c.first << "," << c.second;
           input.Release(ScreenOfCell(c));
           world.Step(2);
         }
         EXPECT_TRUE(Scene()->lineCellDatas.empty());
         EXPECT_TRUE(Scene()->cellGoDic.empty());
       }},
      {"pressing the middle of a route continues it from there",
       [&] {
         // (6,2) is no endpoint, so pressing it keeps the cells drawn before, unlike a press on
         // (4,2), which would erase the route.
         Stroke({{4, 2}, {5, 2}, {6, 2}});
         Stroke({{6, 2}, {7, 2}});
         EXPECT_EQ(Colour({7, 2}), 3);
         EXPECT_EQ(Colour({4, 2}), 3) << "the rest of the route stays";
       }},
      {"a stroke passes over its own partner and goes on",
       [&] {
         // Joins colour 3 only. Colours 1 and 2 have no route yet, so the level must not count as
         // solved.
         Stroke({{4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {8, 3}});
         EXPECT_FALSE(Logged("[rubbish] chapter 3 level 1 solved"));
         Stroke({{8, 3}, {8, 2}});
         EXPECT_EQ(Colour({8, 3}), 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from an emptied level 1, so the order of the cases does not matter.
    Scene()->InitLevels(1);
    world.Step(2);
    c.play();
    // Ends the stroke of those cases that leave the finger down; otherwise it would run on into
    // the next case.
    input.Release(ScreenOfCell({0, 0}));
    world.Step(3);
  }
}

TEST_F(Chapter3Test, ASecondPressOnAnEndpointStillLoadingLeavesOneItemAndANewLevelDropsPendingItems) {
  Open();
  // While this is set, item loads stay pending until ReleaseLoads, which makes it possible to
  // press the same cell twice before its first item exists.
  shell->holdLoads = true;
  Press({4, 0});
  input.Release(ScreenOfCell({4, 0}));
  world.Step(2);
  Press({4, 0});
  input.Release(ScreenOfCell({4, 0}));
  world.Step(2);
  EXPECT_TRUE(Scene()->IsSpawning(4, 0));
  shell->holdLoads = false;
  shell->ReleaseLoads();
  world.Step(4);
  // The count by name is the real check for a duplicate: cellGoDic has one entry for the cell
  // however many items were made.
  EXPECT_EQ(ItemsNamed("Grid_4_0"), 1u);
  EXPECT_EQ(Scene()->cellGoDic.size(), 1u);

  // An endpoint (one of level 2's as well) and a route cell whose items are on their way when the board
  // moves to level 2.
  shell->holdLoads = true;
  // (4,2) is an endpoint on both levels, so an item arriving late cannot be told from a valid one
  // by its cell alone; it has to be dropped because the level has changed.
  Stroke({{4, 2}, {5, 2}}, false);
  Scene()->InitLevels(2);
  shell->holdLoads = false;
  // The loads finish only after the move to level 2, the order in which an outdated item could
  // land on the new board.
  shell->ReleaseLoads();
  world.Step(4);
  input.Release(ScreenOfCell({5, 2}));
  world.Step(2);
  EXPECT_TRUE(Scene()->cellGoDic.empty());
  EXPECT_TRUE(Scene()->lineCellDatas.empty());
  EXPECT_EQ(ItemsNamed("Grid_4_2") + ItemsNamed("Grid_5_2"), 0u) << "no item of level 1 stays on the board";
}

TEST_F(Chapter3Test, ClosingThePageTakesTheBoardAndItsItemsAway) {
  Open();
  Stroke({{4, 0}, {3, 0}});
  ASSERT_FALSE(Scene()->cellGoDic.empty());
  // Fetched before the page closes. The node itself outlives the page, so its child count can
  // still be read afterwards.
  engine::SceneObject* mapNode = engine::SceneObject::Find("MapNode");
  Nav()->BtnPreClicked();
  world.Step(3);
  EXPECT_EQ(mapNode->transform().childCount(), 0u);
}

TEST_F(Chapter3Test, WithoutItsBoardTheChapterLogsAndStaysUsable) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"no board template", [&] { RemoveAsset(RChapter3MainUI::kBoardTemplate); }, "no template at"},
      {"no MapNode", [&] { engine::Object::DestroyImmediate(engine::SceneObject::Find("MapNode")); }, "no \"MapNode\""},
      {"no map", [&] { RemoveAsset(Board::kMapAddress); }, "rubbishCar19Data.json could not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Open cannot be used, since it insists on a working board. The steps are done by hand
    // instead: enter, break one thing, close the current page and open page 4, which is chapter 3.
    Enter();
    c.breakIt();
    Nav()->CloseCurPage();
    Nav()->CurrentProcedure = 4;
    Nav()->OpenCurPage();
    ASSERT_TRUE(world.RunUntil([&] { return Page<RChapter3MainUI>() != nullptr; }, 3.0));
    page = Page<RChapter3MainUI>();
    ASSERT_TRUE(UntilMaskHidden(page, 10.0)) << "the narration still ends";
    EXPECT_TRUE(Logged(c.line)) << world.log().Joined();
    // There may be no board to press at all. Where one exists, a press must not start a stroke.
    if (Scene() != nullptr) {
      Press({4, 0});
      EXPECT_FALSE(Scene()->_isDraging);
      input.Release(ScreenOfCell({4, 0}));
    }
    Nav()->BtnPreClicked();
    world.Step(3);
    EXPECT_EQ(Nav()->CurrentProcedure, 3) << "the navigator leads on";
    // Undoes the removals, so the next case lacks only the thing it breaks itself.
    shell->assets.erase(RChapter3MainUI::kBoardTemplate);
    shell->assets.erase(Board::kMapAddress);
  }
}

}  // namespace
}  // namespace orvo::rubbish
