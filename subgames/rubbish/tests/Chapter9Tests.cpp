// Chapter 9, sorting the ground's rubbish into the harmful and the recyclables bin: the explanation
// stages, the first piece's sentence under the mask, the cards of the thermometer and the medicine, and
// the end 3 s after the second bin is full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subgames/rubbish/chapter9/RChapter9MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;
using Bin = RChapter9ResponseItem;

// Calls the static lookup directly, so no world or page is needed. The ten indices with a sentence
// are those of the ten pieces sorted below.
TEST(Chapter9Sentences, EachNamedIndexHasItsSentenceAndTheOthersNone) {
  struct Case {
    int index;
    const char* clip;
  };
  // 13 and -1 lie just outside the range of indices and must give an empty text like the unnamed
  // ones, not a null pointer.
  const Case cases[] = {{0, C::Chapter9Index0},   {1, C::Chapter9Index1},   {2, ""},  {3, ""},
                        {4, ""},                  {5, C::Chapter9Index5},   {6, C::Chapter9Index6},
                        {7, C::Chapter9Index7},   {8, C::Chapter9Index8},   {9, C::Chapter9Index9},
                        {10, C::Chapter9Index10}, {11, C::Chapter9Index11}, {12, C::Chapter9Index12},
                        {13, ""},                 {-1, ""}};
  for (const Case& c : cases) EXPECT_STREQ(Bin::GetVoiceByIndex(c.index), c.clip) << c.index;
}

class Chapter9Test : public testing::RubbishChapter {
 protected:
  // With false it returns while the narration is still running, for the test that follows the
  // explanations. Otherwise it waits until the mask is down; the 25 s cover a narration of about
  // 14 s and the start of the sorting stage.
  void Open(bool waitForSorting = true) {
    page = OpenChapter<RChapter9MainUI>(9, &RubbishCarMainTaskHelperPage::SetHarmfulRubbishRoad);
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    if (waitForSorting) {
      ASSERT_TRUE(UntilMaskHidden(page, 25.0));
    }
  }
  // Gives null for an index that has no node, which Drag reports as a failure. The indices have
  // gaps: 2, 3 and 4 are in neither list of pieces below.
  engine::SceneObject* Piece(int index) const {
    auto* t = page->transform().Find("mMainPlay/Level2/Pieces/Piece" + std::to_string(index));
    return t != nullptr ? &t->object() : nullptr;
  }
  // The path and the component are taken for granted, so only bins 0 and 1 may be asked for, and
  // only after Open().
  Bin* BinOf(int number) const {
    return page->transform().Find("mMainPlay/Level2/Bins/Bin" + std::to_string(number))->object().GetComponent<Bin>();
  }
  // Counts the stars that are switched on. A bin lights one for each piece it accepts, so this
  // should agree with curCounts.
  size_t Lit(int number) const {
    size_t n = 0;
    for (const auto& s : BinOf(number)->star) n += s->activeSelf() ? 1 : 0;
    return n;
  }
  bool CardShown() const { return play->card->sceneObject()->activeSelf(); }
  // Drops a piece into a bin and lets its effects and any card run out.
  void Put(int index, int bin) {
    // Taken before the drop, so that the check below holds for whichever piece of the bin this is.
    const int before = BinOf(bin)->curCounts;
    Drag(Piece(index), BinOf(bin)->sceneObject());
    ASSERT_FALSE(Piece(index)->activeSelf()) << index;
    ASSERT_EQ(BinOf(bin)->curCounts, before + 1) << index;
    world.RunFor(1.2);  // past the star's sound, after which a card may open
    // Waiting for this straight after the drop would end at once for a later piece, because no
    // mask is up and its card has not opened yet. The 1.2 s above prevent that.
    ASSERT_TRUE(world.RunUntil([&] { return !MaskShown(page) && !CardShown(); }, 10.0));
  }

  RChapter9MainUI* page = nullptr;
  RChapter9MainPlay* play = nullptr;
};

// These numbers are both the ending of the bins' node names and what completeLv records when a bin
// is full.
constexpr int kHarmful = 0, kRecyclables = 1;
// Five pieces for each bin, matching the totalCounts of 5 checked below. The order matters to the
// tests that put them in one after another.
const std::vector<int> kHarmfulPieces = {1, 8, 9, 11, 12};
const std::vector<int> kRecyclablePieces = {0, 5, 6, 7, 10};

TEST_F(Chapter9Test, TheNarrationShowsTheTwoExplanationsThenTheSortingStage) {
  Open(false);
  // The times below count from here. The picture changes between 7.8 s and 8.3 s, and the sorting
  // stage comes between 13.8 s and 14.3 s.
  const double opened = engine::Time::time();
  EXPECT_TRUE(play->level1->activeSelf());
  EXPECT_FALSE(play->level2->activeSelf());
  EXPECT_TRUE(play->level1State1->activeSelf());
  EXPECT_FALSE(play->level1State2->activeSelf());
  RunTo(opened + 7.8);
  EXPECT_TRUE(play->level1State1->activeSelf()) << "the harmful picture for the four clips about it";
  EXPECT_EQ(Started(C::Chapter9KCB4), 1u);
  RunTo(opened + 8.3);
  EXPECT_TRUE(play->level1State2->activeSelf());
  EXPECT_FALSE(play->level1State1->activeSelf());
  EXPECT_EQ(Started(C::Chapter9KCB5), 1u);
  RunTo(opened + 13.8);
  EXPECT_TRUE(play->level1->activeSelf());
  RunTo(opened + 14.3);
  EXPECT_TRUE(play->level2->activeSelf());
  EXPECT_FALSE(play->level1->activeSelf());
  EXPECT_TRUE(play->level2State1->activeSelf());
  EXPECT_FALSE(play->level2State2->activeSelf());
  EXPECT_EQ(Started(C::Chapter9Level2Start), 1u);
  // The sorting stage is already visible but can't be touched yet: the mask stays up for a while
  // after its opening voice has started.
  EXPECT_TRUE(MaskShown(page));
  ASSERT_TRUE(UntilMaskHidden(page, 2.5));
  for (int bin : {kHarmful, kRecyclables}) {
    EXPECT_EQ(BinOf(bin)->totalCounts, 5);
    EXPECT_EQ(BinOf(bin)->curCounts, 0);
    EXPECT_EQ(Lit(bin), 0u);
  }
}

TEST_F(Chapter9Test, TheFirstPieceIntoABinMasksAndSpeaksLaterOnesDoNot) {
  Open();
  // Put() would let all the effects run out, so the piece is dragged directly to watch them one by
  // one.
  Drag(Piece(0), BinOf(kRecyclables)->sceneObject());
  const double dropped = engine::Time::time();
  EXPECT_FALSE(Piece(0)->activeSelf());
  EXPECT_TRUE(MaskShown(page));
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter9StarLight) == 1; }, 0.5));
  EXPECT_EQ(Lit(kRecyclables), 1u);
  RunTo(dropped + 0.9);
  EXPECT_EQ(Started(C::Chapter9Index0), 0u) << "the sentence waits for the star's sound";
  RunTo(dropped + 1.3);
  EXPECT_EQ(Started(C::Chapter9Index0), 1u);
  EXPECT_TRUE(MaskShown(page));
  // The sentence starts about 1 s after the drop and lasts about 2 s, so the mask should go at
  // about 3 s; it is checked at 2.9 s and 3.3 s.
  RunTo(dropped + 2.9);
  EXPECT_TRUE(MaskShown(page));
  RunTo(dropped + 3.3);
  EXPECT_FALSE(MaskShown(page));
  Drag(Piece(5), BinOf(kRecyclables)->sceneObject());
  EXPECT_FALSE(MaskShown(page)) << "a later piece leaves the touches open";
  world.RunFor(1.5);
  EXPECT_EQ(Started(C::Chapter9StarLight), 2u);
  // Over the two drops the star's sound plays twice but this one only once.
  EXPECT_EQ(Started(C::Chapter9DragSucc), 1u);
  EXPECT_EQ(Started(C::Chapter9Index5), 0u) << "only the first piece is named";
  EXPECT_EQ(Lit(kRecyclables), 2u);
  EXPECT_EQ(BinOf(kRecyclables)->curCounts, 2);
}

TEST_F(Chapter9Test, EveryThermometerAndMedicineOpensItsCardAfterTheBinsSounds) {
  Open();
  // The first piece of a bin has its sentence spoken before the card, so this card opens at about
  // 3 s.
  Drag(Piece(1), BinOf(kHarmful)->sceneObject());  // the thermometer, first into its bin
  const double dropped = engine::Time::time();
  RunTo(dropped + 2.9);
  EXPECT_FALSE(CardShown()) << "not before the sentence has ended";
  RunTo(dropped + 3.3);
  ASSERT_TRUE(CardShown());
  // The thermometer shows card2 and the medicine card1, and the other one must be off each time,
  // since the same card object serves both.
  EXPECT_TRUE(play->card->card2->activeSelf());
  EXPECT_FALSE(play->card->card1->activeSelf());
  EXPECT_TRUE(MaskShown(page));
  EXPECT_EQ(Started(C::Chapter9OpenCard), 1u);
  RunTo(dropped + 4.3);
  EXPECT_EQ(Started(C::Chapter9CardTiwenji), 1u);
  RunTo(dropped + 6.5);
  EXPECT_FALSE(CardShown());
  EXPECT_FALSE(MaskShown(page));
  Drag(Piece(8), BinOf(kHarmful)->sceneObject());  // the medicine, a later piece
  const double second = engine::Time::time();
  // A later piece has no sentence to wait for, so its card comes right after the star's sound, at
  // about 1 s instead of 3 s.
  RunTo(second + 0.9);
  EXPECT_FALSE(CardShown());
  RunTo(second + 1.3);
  ASSERT_TRUE(CardShown());
  EXPECT_TRUE(play->card->card1->activeSelf());
  EXPECT_FALSE(play->card->card2->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter9Yaopin) == 1; }, 2.0));
  ASSERT_TRUE(world.RunUntil([&] { return !CardShown(); }, 3.0));
  // A plain piece opens no card.
  Drag(Piece(9), BinOf(kHarmful)->sceneObject());
  world.RunFor(2.0);
  EXPECT_FALSE(CardShown());
  // Still two, one for the thermometer and one for the medicine.
  EXPECT_EQ(Started(C::Chapter9OpenCard), 2u);
}

TEST_F(Chapter9Test, APieceDroppedOnTheOtherBinOrNowhereReturnsWithTheErrorSound) {
  Open();
  // Kept to show that both failed drops bring the piece back to exactly where it lay.
  const engine::Vec3 start = Piece(0)->transform().position();
  Drag(Piece(0), BinOf(kHarmful)->sceneObject());
  world.Step(3);
  // A point on the screen is given instead of a node, because this drop must land on no bin at
  // all.
  DragPoints(ScreenOf(*Piece(0)), {960, 700});
  world.Step(3);
  EXPECT_EQ(Started(C::ErrorVoice), 2u);
  EXPECT_TRUE(Piece(0)->activeSelf());
  EXPECT_EQ(Piece(0)->transform().position(), start);
  EXPECT_EQ(BinOf(kHarmful)->curCounts, 0);
  EXPECT_FALSE(MaskShown(page));
}

TEST_F(Chapter9Test, AFullBinIgnoresMorePieces) {
  Open();
  Bin* bin = BinOf(kRecyclables);
  for (int index : kRecyclablePieces) Put(index, kRecyclables);
  ASSERT_EQ(bin->curCounts, 5);
  const size_t dings = Started(C::Chapter9StarLight);
  // All five pieces are used up and hidden, so none is left to drag. A sixth success is reported
  // to the bin directly instead.
  bin->Succ(RChapter9RubbishType::Common, 0);
  world.RunFor(2.0);
  EXPECT_EQ(bin->curCounts, 5);
  EXPECT_EQ(Started(C::Chapter9StarLight), dings);
  // The bin enters its number when it becomes full; a second entry would make the chapter count
  // two full bins when there is only one.
  EXPECT_EQ(play->completeLv, std::vector<int>{kRecyclables}) << "reported full once";
}

TEST_F(Chapter9Test, TheFirstFullBinChangesTheHintAndTheSecondEndsTheChapterThreeSecondsLater) {
  Open();
  for (int index : kRecyclablePieces) Put(index, kRecyclables);
  EXPECT_EQ(Lit(kRecyclables), 5u);
  EXPECT_TRUE(play->level2State2->activeSelf());
  EXPECT_FALSE(play->level2State1->activeSelf());
  // All but the last piece go in with Put(). Writing i + 1 < size keeps the comparison free of an
  // unsigned subtraction.
  for (size_t i = 0; i + 1 < kHarmfulPieces.size(); ++i) Put(kHarmfulPieces[i], kHarmful);
  // Put() would wait past the moment at which the bin becomes full, so the last piece is dragged
  // directly and its end can be timed.
  Drag(Piece(kHarmfulPieces.back()), BinOf(kHarmful)->sceneObject());
  ASSERT_TRUE(world.RunUntil([&] { return play->completeLv.size() == 2; }, 5.0));
  const double full = engine::Time::time();
  // The entries stand in the order in which the bins were filled, not in the order of their
  // numbers.
  EXPECT_EQ(play->completeLv, (std::vector<int>{kRecyclables, kHarmful}));
  RunTo(full + 2.9);
  ASSERT_EQ(Nav()->CurrentProcedure, 10);
  RunTo(full + 3.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 11);
  EXPECT_NE(RecordFile().find(R"({"SceneName":"rChapter9","Finished":true})"), std::string::npos);
}

// Without the first piece's sentence or the card's voice the mask still comes down and the card goes.
TEST_F(Chapter9Test, MissingSentencesAndCardVoicesAreLoggedAndTheSortingGoesOn) {
  // Both clips are removed before the page opens. The thermometer needs the two of them, so a
  // single drop meets both gaps.
  RemoveAsset(C::Chapter9Index1);
  RemoveAsset(C::Chapter9CardTiwenji);
  Open();
  Drag(Piece(1), BinOf(kHarmful)->sceneObject());
  ASSERT_TRUE(world.RunUntil([&] { return CardShown(); }, 3.0));
  ASSERT_TRUE(world.RunUntil([&] { return !CardShown() && !MaskShown(page); }, 3.0));
  EXPECT_TRUE(Logged("8_温度计是有")) << world.log().Joined();
  // A further piece must still be accepted, which shows that the missing clips have not left the
  // bin or the mask stuck.
  Put(8, kHarmful);
  EXPECT_EQ(BinOf(kHarmful)->curCounts, 2);
}

}  // namespace
}  // namespace orvo::rubbish
