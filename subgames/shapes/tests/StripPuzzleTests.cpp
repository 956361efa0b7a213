// Chapter 4 on its shipped page: strips are dragged through the engine's input; a drop on another cell
// of the strip's own column swaps the two; six agreeing rows solve a level; the clock runs from the end
// of the intro to the end of the second level.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/Text.h"
#include "subgames/shapes/chapter4/GChapter4LevelPlay.h"
#include "subgames/shapes/chapter4/GChapter4MainUI.h"
#include "subgames/shapes/chapter4/GChapter4Play.h"
#include "subgames/shapes/tests/ChapterWorld.h"

namespace orvo::shapes {
namespace {

using C = GraphConstants;

// Plays chapter 4 through real drags. A level has six rows of three cells and eighteen strips
// lying over them. A swap trades the uuids, not the strip objects: each strip returns to its place
// and shows what its cell shows, so (row, column) keeps naming the same strip and cell throughout
// a test.
class StripPuzzleTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    // Three one-second intro clips keep the wait for the mask well inside its 10 second limit.
    Clip(C::GChapter4KCB1, "intro-one", 1.0);
    Clip(C::GChapter4KCB2, "intro-two", 1.0);
    Clip(C::GChapter4KCB3, "intro-three", 1.0);
    Clip(C::GChapter4DragVoice, "swap", 0.2);
    Clip(C::ErrorVoice, "error", 0.2);
    Clip(C::GreatVoice, "great", 1.0);
    Clip(C::GChapter4EndVoice, "end-four", 2.0);
  }

  // Opens the page and lets the intro run out.
  GChapter4Play* OpenAndPlay() {
    // Sets page_, which Level depends on. Null means the page or its play is missing, so callers
    // assert on the result; an intro that overruns merely records a failure and the play is still
    // returned.
    page_ = OpenPage<GChapter4MainUI>();
    if (page_ == nullptr || page_->play() == nullptr) return nullptr;
    EXPECT_TRUE(world.RunUntil([&] { return !page_->mask->activeSelf(); }, 10.0));
    return page_->play();
  }
  GChapter4LevelPlay* Level(int index) const { return page_->play()->levels[index].get(); }
  // Any column other than 0 or 1 falls through to the right cell, so callers must keep to 0, 1 and
  // 2.
  static GChapter4TriggerItem* Cell(GChapter4LevelPlay* level, int row, int column) {
    GChapter4ResponseItem* item = level->items[row].get();
    return column == 0   ? item->GetLeftTriggerItem()
           : column == 1 ? item->GetMiddleTriggerItem()
                         : item->GetRightTriggerItem();
  }
  // Strips are stored row by row, three to a row: row 2, column 1 is dragItems[7].
  static GChapter4DragItem* Strip(GChapter4LevelPlay* level, int row, int column) {
    return level->dragItems[3 * row + column].get();
  }
  // Drags the strip lying over (row, column) to the centre of `to`.
  void DragStrip(GChapter4LevelPlay* level, int row, int column, engine::Vec2 to) {
    DragAlong(ScreenOf(*Strip(level, row, column)), {to});
  }
  // Returns copies from top to bottom, so a column read before a drag can be compared with the one
  // after it.
  std::vector<std::string> Column(GChapter4LevelPlay* level, int column) const {
    std::vector<std::string> ids;
    for (int r = 0; r < 6; ++r) ids.push_back(Cell(level, r, column)->uuid);
    return ids;
  }
  // Brings, by drags, every row to the picture its left cell shows.
  void Solve(GChapter4LevelPlay* level) {
    // The left column stays put as the reference. For each row of the other two, the strip with
    // the wanted picture is dragged in, and the one it displaces goes to the row it came from.
    // Pictures are unique within a column, so rows already settled are not disturbed, and five
    // drops per column are enough.
    int drops = 0;
    for (int c = 1; c < 3; ++c) {
      for (int r = 0; r < 6; ++r) {
        const int want = GChapter4LevelPlay::PictureOf(Cell(level, r, 0)->uuid);
        for (int s = 0; s < 6; ++s) {
          // A row that is already right finds no match and costs no drag. After a drop the picture
          // sits in row r, which is skipped, so the search cannot match a second time.
          if (s == r || GChapter4LevelPlay::PictureOf(Cell(level, s, c)->uuid) != want) continue;
          DragStrip(level, s, c, ScreenOf(*Cell(level, r, c)));
          ++drops;
          ASSERT_EQ(GChapter4LevelPlay::PictureOf(Cell(level, r, c)->uuid), want)
              << "row " << r << " column " << c;
        }
      }
    }
    // A shuffle that came out solved still waits for a drop: on the strip's own cell.
    if (drops == 0) DragStrip(level, 0, 0, ScreenOf(*Cell(level, 0, 0)) + engine::Vec2(0, 5));
  }

  // Points into the open page, so it must be set again when a page is destroyed and reopened, as
  // OpenAndPlay does.
  GChapter4MainUI* page_ = nullptr;
};

TEST_F(StripPuzzleTest, BothLevelsAreSolvedByDragsAndThePageCompletes) {
  // Counting starts before the page opens, so no completion can be missed.
  int* completed = CountCompletions<GChapter4CompleteEvent>();
  page_ = OpenPage<GChapter4MainUI>();
  ASSERT_NE(page_, nullptr);
  GChapter4Play* play = page_->play();
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(page_->mask->activeSelf()) << "the intro runs behind the mask";
  EXPECT_TRUE(Level(0)->object().activeSelf());
  EXPECT_FALSE(Level(1)->object().activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return !page_->mask->activeSelf(); }, 10.0));
  EXPECT_TRUE(world.log().Contains("started intro-three"));
  EXPECT_EQ(play->timeTmp->text, "00:00");
  // The extra 0.05 seconds puts the check just past the tick instead of on it.
  world.RunFor(1.05);
  EXPECT_EQ(play->timeTmp->text, "00:01") << "the first tick comes one second after the intro";

  for (int level = 0; level < 2; ++level) {
    SCOPED_TRACE(level);
    GChapter4LevelPlay* lp = Level(level);
    ASSERT_TRUE(lp->object().activeSelf());
    EXPECT_TRUE(
        world.log().Contains("[shapes] chapter 4 level " + std::to_string(level + 1) + " strips: left"));
    // Each column holds the six strips of its side, pictures 1-6 on level 0 and 7-12 on level 1.
    for (int c = 0; c < 3; ++c) {
      std::set<int> pictures;
      for (const std::string& id : Column(lp, c)) {
        // An id reads level_picture_column, the column counted from 1, so "0_4_3" is picture 4 in
        // the right column of level 0. The number in the id runs from 1 to 6 on both levels; the
        // prefix tells them apart.
        EXPECT_EQ(id.substr(0, 2), std::to_string(level) + "_");
        EXPECT_EQ(id.back(), static_cast<char>('1' + c));
        pictures.insert(GChapter4LevelPlay::PictureOf(id));
      }
      // Six ids that fill this set leave no room for a duplicate, which Solve relies on.
      EXPECT_EQ(pictures, (std::set<int>{1, 2, 3, 4, 5, 6}));
    }
    Solve(lp);
    EXPECT_FALSE(lp->dragRoot->activeSelf()) << "a solved level's strips go";
    // The second level must be showing when the loop comes round, and it follows the first level's
    // stars.
    world.RunFor(1.2);  // the stars
  }
  EXPECT_FALSE(play->isTiming) << "the clock stops when the second level is solved";
  const std::string stopped = play->timeTmp->text;
  ASSERT_TRUE(world.RunUntil([&] { return *completed > 0; }, 10.0));
  EXPECT_TRUE(play->succImg->activeSelf());
  EXPECT_TRUE(world.log().Contains("started end-four"));
  // The text was saved before the wait for the end voice, so a clock still running would show
  // here.
  EXPECT_EQ(play->timeTmp->text, stopped);
  EXPECT_EQ(*completed, 1);
}

// The cases share one level without a reset, so each starts from the order the previous one left
// and compares against its own snapshot.
TEST_F(StripPuzzleTest, DropsSwapOnlyWithinTheColumnAndWithTheCellTouchedFirst) {
  ASSERT_NE(OpenAndPlay(), nullptr);
  GChapter4LevelPlay* lp = Level(0);
  struct Case {
    const char* what;
    int row, column;      // the strip dragged
    int toRow, toColumn;  // the cell aimed at
    engine::Vec2 offset;  // from that cell's centre (screen pixels)
    int approachFromRow;  // -1: straight there; else over this row's cell of the target column first
    const char* sound;
    int swappedRow;  // the cell of the strip's column that trades places, -1 for none
  };
  // Dropping on its own cell plays the swap sound but changes nothing. In the last two rows the 65
  // pixel offset aims between neighbours: below row 3 when coming down from row 0, and above row 5
  // after first visiting row 5. Rows crossed earlier and left again do not count.
  const Case cases[] = {
      {"own cell, after a detour", 2, 1, 2, 1, {0, 0}, 4, "swap", -1},
      {"another column", 2, 1, 2, 2, {0, 0}, -1, "error", -1},
      {"nothing", 2, 1, 2, 1, {-500, 0}, -1, "error", -1},
      {"another row", 0, 2, 4, 2, {0, 0}, -1, "swap", 4},
      // Between two rows, touching both: the cell touched first wins.
      {"two cells, from above", 0, 0, 3, 0, {0, -65}, -1, "swap", 3},
      {"two cells, from below", 0, 0, 5, 0, {0, 65}, 5, "swap", 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<std::string> before[3] = {Column(lp, 0), Column(lp, 1), Column(lp, 2)};
    const size_t swaps = world.log().Count("started swap"), errors = world.log().Count("started error");
    const engine::Vec2 aim = ScreenOf(*Cell(lp, k.toRow, k.toColumn)) + k.offset;
    std::vector<engine::Vec2> path;
    if (k.approachFromRow >= 0) path.push_back(ScreenOf(*Cell(lp, k.approachFromRow, k.toColumn)));
    path.push_back(aim);
    DragAlong(ScreenOf(*Strip(lp, k.row, k.column)), path);
    EXPECT_EQ(world.log().Count("started swap"), swaps + (std::string(k.sound) == "swap" ? 1 : 0));
    EXPECT_EQ(world.log().Count("started error"), errors + (std::string(k.sound) == "error" ? 1 : 0));
    for (int c = 0; c < 3; ++c) {
      std::vector<std::string> expected = before[c];
      // Just the dragged strip's column may change. For row 0 to row 4 in column 2, entries 0 and
      // 4 trade places there, and the other two columns must match their snapshots.
      if (c == k.column && k.swappedRow >= 0) std::swap(expected[k.row], expected[k.swappedRow]);
      EXPECT_EQ(Column(lp, c), expected) << "column " << c;
    }
    // The strips always lie over the cells showing the same strip, all shown, all cells opaque.
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(Strip(lp, r, c)->uuid, Cell(lp, r, c)->uuid);
        EXPECT_TRUE(Strip(lp, r, c)->object().activeSelf());
        EXPECT_EQ(Cell(lp, r, c)->Alpha(), 1.0f);
        // Checks that the strip object itself went back to its starting place, even after a swap.
        EXPECT_EQ(Strip(lp, r, c)->m_rt->anchoredPosition(), Strip(lp, r, c)->StartPos);
      }
    }
  }
}

TEST_F(StripPuzzleTest, ADraggedStripAloneIsShownAndItsCellIsClearedUntilTheDrop) {
  ASSERT_NE(OpenAndPlay(), nullptr);
  GChapter4LevelPlay* lp = Level(0);
  GChapter4DragItem* strip = Strip(lp, 1, 1);
  const engine::Vec2 from = ScreenOf(*strip);
  // Input is injected step by step because the strip must be looked at while the pointer is still
  // down.
  injector_.Press(from);
  injector_.Move(from + engine::Vec2(30, 0));
  injector_.Move(from + engine::Vec2(60, 0));
  world.Step(4);
  int shown = 0;
  for (const auto& s : lp->dragItems) shown += s->object().activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(strip->object().activeSelf());
  // The picture travels with the strip, so a cell left opaque would show it twice.
  EXPECT_EQ(Cell(lp, 1, 1)->Alpha(), 0.0f);
  EXPECT_NEAR(ScreenOf(*strip).x, from.x + 60, 1.0) << "the strip keeps its grab offset";
  injector_.Release(from + engine::Vec2(60, 0));
  world.Step(3);
  EXPECT_EQ(Cell(lp, 1, 1)->Alpha(), 1.0f);
  EXPECT_EQ(ScreenOf(*strip), from);
}

TEST_F(StripPuzzleTest, TheClockCountsMinutesPastNinetyNineAndStartsAgainOnAReopenedPage) {
  struct Row {
    int seconds;
    const char* text;
  };
  // Minutes are not carried into hours and may grow to three digits: 6061 is 101 * 60 + 1, shown
  // as 101:01.
  for (const Row& row : {Row{0, "00:00"}, Row{59, "00:59"}, Row{60, "01:00"}, Row{61, "01:01"},
                         Row{3599, "59:59"}, Row{6000, "100:00"}, Row{6061, "101:01"}}) {
    EXPECT_EQ(GChapter4Play::FormatClock(row.seconds), row.text) << row.seconds;
  }

  GChapter4Play* play = OpenAndPlay();
  ASSERT_NE(play, nullptr);
  // Setting the counter directly saves a minute of simulated time. The next tick makes it 59;
  // since the check falls 0.05 seconds after a tick, each further second holds exactly one more.
  play->timer = 58;
  world.RunFor(1.05);
  EXPECT_EQ(play->timeTmp->text, "00:59");
  world.RunFor(1.0);
  EXPECT_EQ(play->timeTmp->text, "01:00");
  play->timer = 5999;
  world.RunFor(1.0);
  EXPECT_EQ(play->timeTmp->text, "100:00");

  OrvoFramework::GameMain::UI()->DestroyUI<GChapter4MainUI>();
  EXPECT_FALSE(play->isTiming) << "closing the page stops the clock";
  world.Step(2);
  play = OpenAndPlay();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->timer, 0);
  EXPECT_EQ(play->timeTmp->text, "00:00");
  // The clock is already running after the intro, so this is a second start. Two clocks would
  // count every second twice and show 00:04 after two seconds.
  play->StartTimer();
  world.RunFor(2.05);
  EXPECT_EQ(play->timeTmp->text, "00:02") << "one clock, not two";
}

TEST_F(StripPuzzleTest, StarsWithoutTheirAnimationStillLetTheLevelMoveOn) {
  ASSERT_NE(OpenAndPlay(), nullptr);
  GChapter4LevelPlay* lp = Level(0);
  // Without skeleton data the stars have no animation that could end, so moving on must not depend
  // on one ending.
  for (const auto& star : lp->stars) star->skeletonData = nullptr;
  Solve(lp);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "star(s) without animation"));
  // No time is run after Solve, so the level must have changed within the frames of the last drag.
  EXPECT_TRUE(Level(1)->object().activeSelf()) << "the second level starts at once";
  EXPECT_FALSE(page_->mask->activeSelf());
  for (const auto& star : lp->stars) EXPECT_FALSE(star->object().activeSelf());
}

TEST_F(StripPuzzleTest, ALevelOutsideTheTablesKeepsItsStripsAndSaysSo) {
  ASSERT_NE(OpenAndPlay(), nullptr);
  GChapter4LevelPlay* lp = Level(0);
  const std::vector<std::string> before = Column(lp, 0);
  // The levels are 0 and 1, so 2 is the first index past the tables.
  lp->GameStart(2);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "InitList: level 2 超出范围"));
  // Six strips still prefixed "0_" show that the failed start neither emptied nor partly refilled
  // the list.
  EXPECT_EQ(lp->leftImgs.size(), 6u);
  for (const auto& strip : lp->leftImgs) EXPECT_EQ(strip.uuid.substr(0, 2), "0_");
  // The picture is the middle field of the id; one that is not a number gives -1, which matches no
  // real picture.
  EXPECT_EQ(GChapter4LevelPlay::PictureOf("1_4_2"), 4);
  EXPECT_EQ(GChapter4LevelPlay::PictureOf("1_x_2"), -1);
}

}  // namespace
}  // namespace orvo::shapes
