// Chapter 4 on its shipped page with a fixed seed: each level's rows change places and three or four
// seats from distinct rows leave as pictures; a right drop's voices name the row by its position and the
// column by its order; a placed picture counts once; the levels end with the chapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "subgames/train/chapter4/Chapter4.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Plays a level whose layout is drawn at random, so the tests read the layout from play and never
// assume which seats are gone. A removed seat stays in its row with alpha 0; the pictures in
// dragList point to their seats through Posobj, and a right drop brings the seat's alpha back to
// 1. Open starts the first level and fills page and play, which the other helpers need. The waits
// are measured from the drops, and FillLevel leaves the clock close to the end of the last answer.
class Chapter4Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    // Seeded before Open, because opening the page already draws the first level. Expectations
    // such as both 3 and 4 seats turning up depend on the draws this seed gives.
    engine::Random::InitState(20261228);
    Clip(C::SuccSound, 0.5);
    Clip(C::ErrorSound, 0.5);
    Clip(C::Chapter4KCB, 1.5);
  }
  void Open() {
    page = OpenChapter<Chapter4MainUI>(5, 5.0);
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
  }
  // The object must carry a CanvasGroup; the component is used without a check.
  static float Alpha(const engine::SceneObject* object) { return object->GetComponent<engine::ui::CanvasGroup>()->alpha; }
  std::vector<Chapter4ResponseItem*> Removed() const {
    std::vector<Chapter4ResponseItem*> seats;
    for (const auto& row : play->rowList) {
      for (size_t c = 0; c < row->transform().childCount(); ++c) {
        // Invisible seats are still children of their row, so child order keeps giving the column
        // and nothing shifts when a seat is taken.
        auto& seat = row->transform().GetChild(c)->object();
        if (Alpha(&seat) == 0.0f) seats.push_back(seat.GetComponent<Chapter4ResponseItem>());
      }
    }
    return seats;
  }
  size_t PicturesShown() const {
    return static_cast<size_t>(std::count_if(play->dragList.begin(), play->dragList.end(),
                                             [](const auto& item) { return item->sceneObject()->activeSelf(); }));
  }
  void Drop(int picture, const engine::SceneObject* on) {
    DragTo(ScreenOf(play->dragList[picture]->sceneObject()), ScreenOf(on));
  }
  // Every shown picture onto its own seat, each answer routine run out.
  void FillLevel() {
    // The pictures in use are the first curRandomCounts entries of dragList. The next level draws
    // a new count 3 s after the last answer, so the bound holds for the whole loop.
    for (int k = 0; k < play->curRandomCounts; ++k) {
      Drop(k, play->dragList[k]->Posobj->sceneObject());
      // Long enough for the answer routine to end and the mask to drop. A longer wait would eat
      // into the 3 s that the level test measures from there.
      world.RunFor(3.85);
    }
  }

  Chapter4MainUI* page = nullptr;
  Chapter4LevelPlay* play = nullptr;
};

TEST_F(Chapter4Test, EveryLevelTakesThreeOrFourSeatsFromDistinctRowsAndShowsAsManyPictures) {
  Open();
  std::vector<float> rowY;
  // Taken once, after the first shuffle: the rows trade places, but the set of heights stays, so
  // entry i of rowList must stand at height i in every level.
  for (const auto& row : play->rowList) rowY.push_back(row->transform().position().y);
  std::set<std::string> orders;
  std::set<int> counts;
  for (int level = 0; level < 12; ++level) {
    SCOPED_TRACE(level);
    if (level > 0) {
      for (const auto& row : play->rowList) {
        // StartLevel is called here without any answers, so the seats taken by the level before
        // have to be shown again or Removed would count them too.
        for (size_t c = 0; c < row->transform().childCount(); ++c) row->transform().GetChild(c)->object().GetComponent<engine::ui::CanvasGroup>()->alpha = 1;
      }
      play->StartLevel();
    }
    const auto removed = Removed();
    ASSERT_EQ(static_cast<int>(removed.size()), play->curRandomCounts);
    counts.insert(play->curRandomCounts);
    std::set<const engine::Transform*> rows;
    // A set keeps one entry per row, so four seats with two in the same row would give 3 and fail
    // the comparison.
    for (auto* seat : removed) rows.insert(seat->transform().parent());
    EXPECT_EQ(rows.size(), removed.size()) << "never two from one row";
    EXPECT_EQ(PicturesShown(), removed.size());
    std::string order;
    for (size_t i = 0; i < play->rowList.size(); ++i) {
      const auto& row = play->rowList[i];
      order += row->name();
      EXPECT_FLOAT_EQ(row->transform().position().y, rowY[i]) << "entry " << i << " stands at row position " << i;
      for (size_t c = 0; c < row->transform().childCount(); ++c) {
        // The row and col stored in each seat must follow the shuffle, since they have to match
        // the place where the seat now stands.
        auto* seat = row->transform().GetChild(c)->object().GetComponent<Chapter4ResponseItem>();
        EXPECT_EQ(seat->row, static_cast<int>(i));
        EXPECT_EQ(seat->col, static_cast<int>(c));
      }
    }
    orders.insert(order);
    for (int k = 0; k < play->curRandomCounts; ++k) {
      auto* seat = play->dragList[k]->Posobj.get();
      ASSERT_NE(seat, nullptr);
      EXPECT_NE(std::find(removed.begin(), removed.end(), seat), removed.end());
      EXPECT_EQ(play->dragList[k]->sceneObject()->GetComponent<engine::ui::Image>()->sprite,
                seat->sceneObject()->GetComponent<engine::ui::Image>()->sprite)
          << "the picture shows its seat";
      EXPECT_FLOAT_EQ(Alpha(play->dragList[k]->sceneObject()), 1.0f);
    }
  }
  EXPECT_EQ(counts, (std::set<int>{3, 4}));
  // Twelve levels were drawn, so this asks for at least seven different orders and allows some
  // repeats.
  EXPECT_GT(orders.size(), 6u) << "each level shuffles the rows anew";
  EXPECT_TRUE(world.log().Contains("chapter 4 level 1: rows "));
  EXPECT_TRUE(world.log().Contains("; seats removed "));
}

TEST_F(Chapter4Test, ARightDropNamesTheRowByItsPositionAndTheColumnByItsOrderAndCountsOnce) {
  Open();
  const std::vector<std::string> rowsSaid = play->RowAudios();
  const std::vector<std::string> colsSaid = play->ColAudios();
  ASSERT_EQ(rowsSaid.size(), 5u);
  EXPECT_EQ(testing::ClipName(rowsSaid[2]), "第三行") << "row three";
  EXPECT_EQ(testing::ClipName(colsSaid[2]), "第C列") << "column C";

  Chapter4ResponseItem* seat = play->dragList[0]->Posobj.get();
  const auto& rows = play->rowList;
  // Finds where the seat's row stands now. If no row matched, position would be the size of the
  // list, and the check below keeps it from being used as an index into the five row voices.
  const int position = static_cast<int>(std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
                                          return &r->transform() == seat->transform().parent();
                                        }) - rows.begin());
  const int order = seat->transform().GetSiblingIndex();
  ASSERT_LT(position, 5);

  // A wrong seat first: only the wrong-drop sound.
  Drop(1, seat->sceneObject());
  EXPECT_EQ(Single(C::ErrorSound), 1u);
  EXPECT_EQ(Single(C::SuccSound), 0u);
  EXPECT_FLOAT_EQ(Alpha(seat->sceneObject()), 0.0f);

  Drop(0, seat->sceneObject());
  EXPECT_FLOAT_EQ(Alpha(seat->sceneObject()), 1.0f) << "the seat is back";
  EXPECT_FLOAT_EQ(Alpha(play->dragList[0]->sceneObject()), 0.0f);
  EXPECT_EQ(Single(C::SuccSound), 1u);
  EXPECT_TRUE(page->MaskActive());
  // Readings at 0.7 s and 0.9 s bracket the start of the row's voice, and those at about 2.2 s and
  // 2.4 s do the same for the column's.
  world.RunFor(0.7);
  EXPECT_EQ(Single(rowsSaid[position]), 0u);
  world.RunFor(0.2);
  EXPECT_EQ(Single(rowsSaid[position]), 1u) << "the row by its position";
  world.RunFor(1.3);
  EXPECT_EQ(Single(colsSaid[order]), 0u);
  world.RunFor(0.2);
  EXPECT_EQ(Single(colsSaid[order]), 1u) << "the column by its order in the row";
  EXPECT_TRUE(page->MaskActive());
  // About 3.9 s after the drop the routine is over: the mask is down and the answer is counted.
  world.RunFor(1.5);
  EXPECT_FALSE(page->MaskActive());
  EXPECT_EQ(play->curLevelComplete, 1);

  // The placed picture dragged onto its seat again changes nothing.
  Drop(0, seat->sceneObject());
  // Longer than a whole answer routine, so a second count would have arrived by now.
  world.RunFor(4.0);
  EXPECT_EQ(play->curLevelComplete, 1);
  EXPECT_EQ(Single(C::SuccSound), 1u);
  // One answer out of three or four does not finish a level.
  EXPECT_EQ(play->curCompleteCounts, 0);
}

TEST_F(Chapter4Test, TheLevelsEndThreeSecondsAfterTheLastAnswerAndRecordPageFive) {
  Open();
  ASSERT_EQ(play->CompleteCounts, 2);
  FillLevel();
  EXPECT_EQ(play->curCompleteCounts, 1);
  EXPECT_TRUE(play->successObj->activeSelf());
  EXPECT_FALSE(page->MaskActive()) << "the page takes input while the level's success shows";
  // 2.7 s and then 0.4 s more read on either side of the 3 s between the last answer and the next
  // level.
  world.RunFor(2.7);
  EXPECT_TRUE(play->successObj->activeSelf());
  world.RunFor(0.4);
  EXPECT_FALSE(play->successObj->activeSelf()) << "the next level after 3 s";
  EXPECT_EQ(play->curLevelComplete, 0);
  // The answers brought back the seats of the first level, so the empty ones are just those the
  // second level took.
  EXPECT_EQ(Removed().size(), static_cast<size_t>(play->curRandomCounts));
  EXPECT_TRUE(world.log().Contains("chapter 4 level 2: rows "));
  FillLevel();
  EXPECT_EQ(play->curCompleteCounts, 2);
  EXPECT_EQ(RecordFile(), "");
  // The last level keeps the same 3 s: nothing is recorded at 2.7 s, and the record is there at
  // 3.1 s.
  world.RunFor(2.7);
  EXPECT_EQ(RecordFile(), "");
  world.RunFor(0.4);
  EXPECT_EQ(RecordFile(), R"([{"SceneID":5,"Finished":true}])");
}

}  // namespace
}  // namespace orvo::train
