// Chapter 19 on its shipped page with fixture maps: the drawing rules stroke by stroke, the search on
// release (a gap fails and drawing goes on; the neighbour order breaks ties), the refresh (the end cell
// stays; a cell still loading is dropped), the opening in its order, the ending after the closing words
// and 3 s, and a scene that never comes.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "subgames/kit/maps/MapRoadUtils.h"
#include "subgames/train/chapter19/Chapter19.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;
using V = engine::Vec2;

// Rows from the bottom; the train on (4,1), the end on (0,1), (2,1) blocked.
constexpr const char* kFixtureMap = R"({"mapWidth":600,"mapHeight":300,"nodeWidth":100,"nodeHeight":100,
  "roadDataArr":[[0,0,0,0,0,0],[6,0,1,0,0,0],[0,0,0,0,0,0]],"mapItems":[{"cx":4,"cy":1}]})";

// Draws roads on page 20 with simulated touches. A test calls UseMap before Open, so that the page
// loads the fixture map. The cases then check two things side by side: the keys of the road cells,
// and the objects placed for them, which may arrive later or not at all. Scene() stays null until
// the map scene has loaded.
class Chapter19Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    // Clips of 1 s give the steps of the opening and the ending a known length, and the limits of
    // 1.2 s below are one clip plus a margin.
    for (auto* clip : {C::Chapter19KCB1, C::Chapter19KCB2, C::Chapter19Start, C::Chapter19End, C::Chapter19Refresh, C::Chapter19MissionComplete, C::Chapter19EndAudio})
      Clip(clip, 1.0);
    Clip(C::Chapter19Click, 0.5);
  }
  void UseMap(const char* text) {
    auto map = std::make_shared<engine::TextAsset>();
    map->bytes = text;
    shell->assets[C::Chapter19Map] = map;
  }
  void Open(bool waitOpening = true) {
    Enter();
    Goto(20);
    page = Page<Chapter19MainUI>();
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
    if (waitOpening) {
      ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 12.0)) << world.log().Joined();
    }
  }
  Chapter19SceneManager* Scene() const { return page->SceneManager(); }
  // Turns a cell into a touch point: the cell's pixel position is taken in the space of the
  // train's parent, carried to world space and projected by the map scene's own camera. The local
  // world is a point and hides the fixture's world.
  V ScreenOfCell(V cell) const {
    const V c = kit::MapRoadUtils::instance().GetPixelByDerect(static_cast<int>(cell.x), static_cast<int>(cell.y));
    const engine::Vec3 world = Scene()->train->transform().parent()->TransformPoint(engine::Vec3(c, 0.0f));
    return V(Scene()->camera->WorldToScreenPoint(world));
  }
  // A stroke through the cells, a few frames on each.
  void Stroke(const std::vector<V>& cells) {
    // The touches are queued here and played while the world runs below until the input is idle. A
    // stroke of one cell skips the loop and is a press and release in place.
    input.Press(ScreenOfCell(cells.front()));
    for (size_t i = 1; i < cells.size(); ++i) {
      input.Move(ScreenOfCell(cells[i]));
      input.Wait(2);
    }
    input.Release(ScreenOfCell(cells.back()));
    world.RunUntil([&] { return input.Idle(); }, 5.0);
    world.Step(3);
  }
  // Road asks for the key and RoadObjects counts the placed objects. The end cell has a key but
  // adds no object, so the two numbers differ even when all is loaded.
  bool Road(V cell) const { return Scene()->IsCellExists(cell); }
  size_t RoadObjects() const { return Scene()->cellParentNode->transform().childCount(); }

  Chapter19MainUI* page = nullptr;
  Chapter19LevelPlay* play = nullptr;
};

TEST_F(Chapter19Test, TheRoadStartsBesideTheTrainAndAStrokeStopsAtTheRoadTheTrainOrTheEnd) {
  UseMap(kFixtureMap);
  Open();
  auto* scene = Scene();
  EXPECT_EQ(scene->trainPos, V(4, 1));
  EXPECT_EQ(scene->endPos, V(0, 1));
  EXPECT_TRUE(Road({0, 1})) << "the end cell is road from the start";
  // A first press below or right of the train draws nothing.
  Stroke({{4, 0}, {3, 0}});
  Stroke({{5, 1}, {5, 2}});
  EXPECT_FALSE(Road({4, 0}));
  EXPECT_FALSE(Road({5, 1}));
  // The one key left is the end cell's, so neither stroke added anything.
  EXPECT_EQ(scene->rodeDataModelSet.size(), 1u);
  // Above the train, left along the top row, jumping over (2,2): a gap.
  input.Press(ScreenOfCell({4, 2}));
  input.Move(ScreenOfCell({3, 2}));
  input.Wait(2);
  // One move goes from x = 3 to x = 1, so no touch ever lands on (2,2).
  input.Move(ScreenOfCell({1, 2}));
  input.Wait(2);
  input.Move(ScreenOfCell({0, 2}));
  input.Wait(2);
  input.Move(ScreenOfCell({0, 1}));
  input.Wait(2);
  input.Move(ScreenOfCell({0, 0}));
  input.Release(ScreenOfCell({0, 0}));
  world.RunUntil([&] { return input.Idle(); }, 5.0);
  world.Step(3);
  for (V cell : {V(4, 2), V(3, 2), V(1, 2), V(0, 2)}) EXPECT_TRUE(Road(cell)) << cell.x << "," << cell.y;
  EXPECT_FALSE(Road({2, 2})) << "the fast finger skipped it";
  EXPECT_FALSE(Road({0, 0})) << "the stroke ended at the end cell";
  EXPECT_FALSE(scene->IsEnd()) << "a broken road finds no path";
  EXPECT_TRUE(scene->_isCanDrag) << "drawing goes on";
  // Four cells were drawn: (4,2), (3,2), (1,2) and (0,2). The end cell has no object of its own.
  EXPECT_EQ(RoadObjects(), 4u);
  EXPECT_EQ(Single(C::Chapter19Click), 4u) << "each cell clicks";
  // A press on a drawn cell starts nothing; a stroke into the road stops there.
  Stroke({{3, 2}, {3, 1}});
  EXPECT_FALSE(Road({3, 1}));
  Stroke({{3, 0}, {3, 1}});
  EXPECT_FALSE(Road({3, 0})) << "(3,0) touches no road";
  // (1,1) is drawn because it touches the end cell, and reaching the road at (1,2) ends the stroke
  // before (1,0). The gap at (2,2) is still open, so the train does not leave yet.
  Stroke({{1, 1}, {1, 2}, {1, 0}});
  EXPECT_TRUE(Road({1, 1})) << "next to the end cell";
  EXPECT_FALSE(Road({1, 0})) << "the stroke stopped at the road";
  // The gap closed: the search finds the road and the train drives.
  Stroke({{2, 2}});
  EXPECT_TRUE(scene->IsEnd());
  EXPECT_FALSE(scene->_isCanDrag);
  // Going from (1,2) to the end by (0,2) or by (1,1) takes seven cells either way, so this line
  // also pins which of two equal paths is chosen.
  EXPECT_TRUE(world.log().Contains("chapter 19: path 4_1 4_2 3_2 2_2 1_2 0_2 0_1"));
  Tap(play->refreshBtn->sceneObject());
  // The four cells of the first stroke, (1,1) and (2,2) make six, and all of them outlast the tap.
  EXPECT_EQ(RoadObjects(), 6u) << "no refresh once the train runs";
}

TEST_F(Chapter19Test, TheSearchTakesTheNeighbourOrderOnTiesAndTheRefreshKeepsOnlyTheEnd) {
  UseMap(R"({"mapWidth":300,"mapHeight":300,"nodeWidth":100,"nodeHeight":100,
    "roadDataArr":[[0,0,6],[0,0,0],[6,0,0]],"mapItems":[{"cx":0,"cy":0}]})");
  Open();
  auto* scene = Scene();
  EXPECT_EQ(scene->endPos, V(0, 2)) << "the last end cell scanned";
  EXPECT_TRUE(Road({2, 0}) && Road({0, 2})) << "both end cells are road";
  // The keys have the form x_y and are put in directly, past the drawing rules, to build two
  // routes of equal length from (0,0) to (1,1).
  for (const char* key : {"1_0", "0_1", "1_1"}) scene->rodeDataModelSet.insert(key);
  const auto path = scene->FindPath({0, 0}, {1, 1});
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (std::vector<V>{{0, 0}, {1, 0}, {1, 1}})) << "x + 1 comes first";
  // (2,2) has no key, so no path can end there.
  EXPECT_FALSE(scene->FindPath({0, 0}, {2, 2}));
  Tap(play->refreshBtn->sceneObject());
  // (2,0) was road as an end cell too, but it is not endPos and goes with the rest.
  EXPECT_EQ(scene->rodeDataModelSet, (std::set<std::string>{"0_2"})) << "only endPos after the refresh";
}

TEST_F(Chapter19Test, ACellStillLoadingAtARefreshIsDroppedAndAMissingCellTemplateKeepsItsKey) {
  UseMap(kFixtureMap);
  Open();
  // From here loads stay pending in the shell, which separates the moment a cell gets its key from
  // the moment its object arrives.
  shell->holdLoads = true;
  Stroke({{3, 1}});
  EXPECT_TRUE(Road({3, 1}));
  EXPECT_EQ(RoadObjects(), 0u) << "the cell is still loading";
  // The refresh removes the key while the load is still pending. When the load arrives afterwards,
  // it must not place an object for a cell that is no longer road.
  Tap(play->refreshBtn->sceneObject());
  shell->holdLoads = false;
  shell->ReleaseLoads();
  world.Step(3);
  EXPECT_EQ(RoadObjects(), 0u) << "no road cell without its key";
  EXPECT_FALSE(Road({3, 1}));
  shell->assets[C::Chapter19SceneItemTemplate] = nullptr;
  // The refresh emptied the road, so this stroke starts beside the train again, on the cell above
  // it.
  Stroke({{4, 2}});
  EXPECT_TRUE(world.log().Contains("chapter 19: no road cell template at"));
  EXPECT_TRUE(Road({4, 2})) << "the key stays";
}

TEST_F(Chapter19Test, TheOpeningRunsItsClipsAndHintsInOrderBeforeDrawingIsAllowed) {
  UseMap(kFixtureMap);
  Open(false);
  ASSERT_TRUE(world.RunUntil([&] { return Scene() != nullptr; }, 1.0));
  auto* scene = Scene();
  // The scene's camera draws into the same texture that the page's image shows, which is how the
  // map gets onto the page.
  EXPECT_EQ(scene->camera->targetTexture(), scene->currentRT);
  EXPECT_EQ(page->rawImg->texture(), scene->currentRT);
  EXPECT_FALSE(scene->_isCanDrag);
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter19KCB1) == 1; }, 0.5));
  EXPECT_EQ(Single(C::Chapter19KCB2), 0u);
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter19KCB2) == 1; }, 1.2)) << "the passengers' clip first";
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter19Start) == 1; }, 1.2));
  ASSERT_TRUE(world.RunUntil([&] { return scene->guideStep1->sceneObject()->activeSelf(); }, 1.2));
  EXPECT_TRUE(scene->guideStep1->GetCurrentAnimatorStateInfo(0).IsName(Chapter19SceneManager::kGuideAnim1));
  // The first hint began just before, so one second later it has given way to the second, and
  // another second ends that one too.
  world.RunFor(1.0);
  EXPECT_FALSE(scene->guideStep1->sceneObject()->activeSelf());
  EXPECT_TRUE(scene->guideStep2->sceneObject()->activeSelf());
  world.RunFor(1.0);
  EXPECT_FALSE(scene->guideStep2->sceneObject()->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return scene->guideStep3->sceneObject()->activeSelf(); }, 1.2));
  EXPECT_EQ(Single(C::Chapter19End), 1u);
  EXPECT_TRUE(scene->pinkStar->activeSelf());
  EXPECT_EQ(Single(C::Chapter19Refresh), 0u);
  // The third hint lasts as long as its clip, and the refresh clip follows it with the hint at the
  // button.
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter19Refresh) == 1; }, 1.2));
  EXPECT_FALSE(scene->guideStep3->sceneObject()->activeSelf());
  EXPECT_TRUE(play->clickGuide->activeSelf());
  EXPECT_TRUE(page->MaskActive());
  EXPECT_FALSE(scene->_isCanDrag);
  ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 1.2));
  EXPECT_FALSE(play->clickGuide->activeSelf());
  EXPECT_TRUE(scene->_isCanDrag);
  EXPECT_TRUE(scene->pinkStar->activeSelf()) << "the end stays marked";
  // The extra shared pointer keeps the texture object alive after the page is gone, so its
  // released state can still be asked for.
  const std::shared_ptr<engine::RenderTexture> target = scene->currentRT;
  Goto(19);
  world.Step(3);
  EXPECT_FALSE(target->IsCreated()) << "released when the page closes";
  EXPECT_EQ(engine::SceneObject::Find("MapNode")->transform().childCount(), 0u);
}

TEST_F(Chapter19Test, TheLastPageIsRecordedAfterTheClosingWordsAndThreeSecondsAndEndsTheSubGame) {
  UseMap(kFixtureMap);
  Open();
  // The road leaves the train on its left, goes down to the bottom row to pass the blocked cell
  // (2,1), and ends on the end cell.
  Stroke({{3, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 1}});
  ASSERT_TRUE(Scene()->IsEnd());
  const std::shared_ptr<engine::RenderTexture> target = Scene()->currentRT;
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter19MissionComplete) == 1; }, 3.0)) << "after the drive";
  EXPECT_TRUE(Scene()->skeletonStar->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter19EndAudio) == 1; }, 1.5));
  EXPECT_TRUE(Node(page, "mSuccImage")->activeSelf());
  // The closing words last 1 s and the pause 3 s. At 3.8 s nothing may be recorded, and at 4.2 s
  // the record must be there.
  world.RunFor(3.8);
  EXPECT_EQ(RecordFile().find(R"("SceneID":20)"), std::string::npos) << "not before the words and 3 s";
  world.RunFor(0.4);
  EXPECT_NE(RecordFile().find(R"({"SceneID":20,"Finished":true})"), std::string::npos) << RecordFile();
  world.Step(5);
  EXPECT_EQ(OpenPageNumber(), 20) << "no page after the last";
  EXPECT_EQ(shell->subTaskOverCalls, 1) << "the sub-game ends";
  // The last page stays open, so its texture is still in use, unlike in the case where the page is
  // left.
  EXPECT_TRUE(target->IsCreated());
}

TEST_F(Chapter19Test, AMapSceneArrivingAfterTheOpeningClipsGetsItsGuideOnArrival) {
  UseMap(kFixtureMap);
  Enter();
  // Loads are held only after Enter, so the sub-game itself starts normally and just the page's
  // loads have to be released by hand.
  shell->holdLoads = true;
  Nav()->CloseCurPage();
  Nav()->CurrentProcedure = 20;
  Nav()->OpenCurPage();
  auto allButTheScene = [&] {
    // The pending loads are copied before the loop, so releasing one cannot disturb the iteration.
    for (const auto& load : std::vector(shell->pending.begin(), shell->pending.end()))
      if (load.location != C::Chapter19SceneTemplate) shell->ReleaseLoad(load.location);
  };
  ASSERT_TRUE(world.RunUntil([&] { allButTheScene(); return Single(C::Chapter19KCB2) == 1; }, 4.0));
  // The condition is never true, so this runs the full 2 s and releases the other loads on the
  // way. The second clip ends within that time, and only the scene is still awaited.
  world.RunUntil([&] { allButTheScene(); return false; }, 2.0);
  page = Page<Chapter19MainUI>();
  EXPECT_EQ(Single(C::Chapter19Start), 0u) << "the guide waits for the scene";
  EXPECT_TRUE(page->MaskActive());
  // The assertion also proves that the scene's load was really pending until now.
  ASSERT_TRUE(shell->ReleaseLoad(C::Chapter19SceneTemplate));
  shell->holdLoads = false;
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter19Start) == 1; }, 1.0)) << "and starts on its arrival";
  ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 8.0));
  EXPECT_TRUE(page->SceneManager()->_isCanDrag);
}

TEST_F(Chapter19Test, WithoutTheMapSceneTheMaskStaysAndTheNavigatorLeadsAway) {
  // The record is written before the page opens, so the comparison at the end shows that page 20
  // added nothing to it.
  testing::WriteFile(RecordPath(), R"([{"SceneID":19,"Finished":true}])");
  shell->assets[C::Chapter19SceneTemplate] = nullptr;
  Open(false);
  // The 6 s are longer than the two opening clips, so the guide would have started by now if the
  // scene had come.
  world.RunFor(6.0);
  EXPECT_TRUE(world.log().Contains("chapter 19 cannot place its map: no template"));
  EXPECT_TRUE(page->MaskActive());
  EXPECT_EQ(Single(C::Chapter19Start), 0u);
  // The tap comes while the mask is up and no scene exists, and the navigator must still work
  // after it.
  Tap(play->refreshBtn->sceneObject());
  Tap(Nav()->GetVariable("mBtnPre"));
  EXPECT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 19; }, 3.0));
  EXPECT_EQ(RecordFile(), R"([{"SceneID":19,"Finished":true}])");
}

}  // namespace
}  // namespace orvo::train
