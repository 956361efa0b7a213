// Chapter 2 on its shipped page: a tap selects, a tap on the selected cell turns it; a failed check
// warns and changes nothing; a solved level runs its animation, voice and celebration and opens the
// next level once however often start is pressed; the fourth level completes the chapter.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "subgames/train/chapter2/Chapter2MainUI.h"
#include "subgames/train/chapter2/Chapter2Play.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;
using D = CellDirection;

// Taps cells and the start button of the live page and reads the level state behind them. Open
// fills both page and play, which the other helpers go through, so it comes first. Levels are
// counted from 0, while cells are found by their cellID and not by their place in the list. A
// solved level takes about 5 s with the clip lengths of SetUp: 1 s of voice, 1 s of end voice and
// 3 s, and the waits in the tests are measured against that.
class Chapter2Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    for (const char* voice : {C::Chapter2WeiQi1, C::Chapter2WeiQi2, C::Chapter2WeiQi3, C::Chapter2WeiQi4})
      Clip(voice, 1.0);
    Clip(C::Chapter2EndVoice, 1.0);
  }
  void Open() {
    page = OpenChapter<Chapter2MainUI>(3, 10.0);
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
  }
  Chapter2LevelPlay* Level(int index) const { return play->levels[static_cast<size_t>(index)].get(); }
  Chapter2CellItem* Cell(int level, int id) const {
    for (const auto& cell : Level(level)->cells)
      if (cell->cellID == id) return cell.get();
    // No cell of the level has this id; the callers use the result unchecked, so they must pass an
    // id that exists.
    return nullptr;
  }
  void TapCell(int level, int id) { Tap(Cell(level, id)->sceneObject()); }
  void Start(int level) { Tap(Level(level)->startBtn->sceneObject()); }
  // Turns the cells as the solution of each level has them.
  void Solve(int level) {
    const std::vector<std::vector<std::pair<int, std::vector<D>>>> solutions = {
        {{16, {D::Right, D::Left}}, {18, {D::Right, D::Left}}},
        {{9, {D::Down, D::Left}}, {24, {D::Right, D::Left}}},
        {{23, {D::Up, D::Right}}, {25, {D::Right, D::Left}}},
        {{9, {D::Right, D::Left}}, {19, {D::Right, D::Left}}, {24, {D::Left, D::Up}}}};
    // Writes the directions straight into the cells, without taps, so neither the selection nor
    // the click count changes. Cells that are not listed keep the direction they were shipped
    // with.
    for (const auto& [id, dirs] : solutions[static_cast<size_t>(level)]) Cell(level, id)->dir = dirs;
  }

  Chapter2MainUI* page = nullptr;
  Chapter2MainPlay* play = nullptr;
};

TEST_F(Chapter2Test, TheFirstTapSelectsAndEachTapOnTheSelectedCellTurnsItAQuarter) {
  Open();
  Chapter2CellItem* cell = Cell(0, 16);
  const std::vector<D> start = cell->dir;
  TapCell(0, 16);
  EXPECT_TRUE(cell->isSelected);
  EXPECT_TRUE(cell->highLight->sceneObject()->activeSelf());
  EXPECT_EQ(cell->dir, start) << "the first tap only selects";
  TapCell(0, 15);
  EXPECT_FALSE(cell->isSelected) << "selecting another cell deselects";
  EXPECT_FALSE(cell->highLight->sceneObject()->activeSelf());
  // Cell 15 took the selection, so this tap selects 16 again and the loop's first tap is already a
  // turn.
  TapCell(0, 16);
  for (int turn = 1; turn <= 4; ++turn) {
    TapCell(0, 16);
    // Vector equality heeds order, so the same two directions swapped still count as different
    // from the start; only the fourth turn may match.
    EXPECT_EQ(cell->dir == start, turn == 4) << turn;
    // The angle falls by 90 a turn: 270, 180, 90, then 0.
    EXPECT_NEAR(cell->transform().localEulerAngles().z, std::fmod(360.0f - 90.0f * turn, 360.0f), 0.5f) << turn;
  }
  // Seven taps were made, three that selected and four that turned; the click belongs to the
  // turns.
  EXPECT_EQ(Single(C::Chapter2Click), 4u);
}

TEST_F(Chapter2Test, AFailedCheckWarnsAndKeepsTheCells) {
  Open();
  TapCell(0, 16);
  Start(0);
  world.Step(3);
  EXPECT_EQ(Single(C::Chapter2Error), 1u);
  EXPECT_TRUE(Cell(0, 16)->isSelected);
  // The search moves the trains' current positions, so after a failure they must be back on their
  // starting cells.
  EXPECT_EQ(Level(0)->search().trainsCurPosID, Level(0)->trainsInCellID);
  // Longer than the 5 s or so of a solved level, so an advance started by mistake would show here.
  world.RunFor(6.0);
  EXPECT_EQ(play->levelIndex, 0);
}

TEST_F(Chapter2Test, ASolvedLevelRunsItsSequenceAndADoublePressAdvancesOneLevel) {
  Open();
  // For each of the two cells the first tap selects and the second turns it a quarter, which is
  // enough to solve the level.
  TapCell(0, 16);
  TapCell(0, 16);
  TapCell(0, 18);
  TapCell(0, 18);
  Start(0);
  Start(0);
  EXPECT_FALSE(Cell(0, 18)->isSelected) << "success clears the selection";
  auto track = Level(0)->skeletonAnim->state()->GetCurrent(0);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->animationName(), "Levels01");
  EXPECT_EQ(Single(C::Chapter2WeiQi1), 1u);
  world.RunFor(1.1);
  EXPECT_EQ(Single(C::Chapter2EndVoice), 1u);
  // 1.1 s and 3.5 s make 4.6 s, still short of the 5 s; the next 0.6 s goes to 5.2 s, just past
  // it.
  world.RunFor(3.5);
  EXPECT_EQ(play->levelIndex, 0) << "the celebration and 3 s";
  world.RunFor(0.6);
  ASSERT_EQ(play->levelIndex, 1);
  EXPECT_TRUE(Level(1)->sceneObject()->activeSelf());
  EXPECT_FALSE(Level(0)->sceneObject()->activeSelf());
  // Room for a whole second sequence, had the second press started one.
  world.RunFor(6.0);
  EXPECT_EQ(play->levelIndex, 1) << "a second press does not move on again";
  EXPECT_EQ(Single(C::Chapter2WeiQi1), 1u);
  EXPECT_EQ(Level(0)->search().pathDic.size(), 1u) << "the path lists are cleared, not removed";
}

TEST_F(Chapter2Test, TheFourthLevelCompletesTheChapterAndRecordsPageThree) {
  Open();
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(play->levelIndex, level);
    Start(level);
    // Each level gets one failed start before it is solved, so the total is one more than the
    // level's index.
    EXPECT_EQ(Single(C::Chapter2Error), static_cast<size_t>(level + 1)) << "unsolved";
    Solve(level);
    Start(level);
    if (level == 3) {
      // Read before the wait, because after the last level's 5.3 s this object no longer exists.
      EXPECT_EQ(Level(3)->search().pathDic.size(), 2u) << "two trains";
    }
    world.RunFor(5.3);
  }
  // The page is gone from here: the navigator has moved on to chapter 3.
  ASSERT_TRUE(world.RunUntil([&] { return testing::fs::exists(RecordPath()); }, 1.0));
  EXPECT_EQ(RecordFile(), R"([{"SceneID":3,"Finished":true}])");
  EXPECT_EQ(Single(C::Chapter2WeiQi4), 1u);
  EXPECT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 4; }, 2.0));
}

}  // namespace
}  // namespace orvo::train
