// Chapter 18, the scattered recyclables: each correct drop's put-down sound and bin animation under the
// mask, the first piece's clip about the bin's kind, the one-piece bin, and the end 3 s after the
// victory sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonComponents.h"
#include "subgames/rubbish/chapter18/RChapter18MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;
using Bin = RChapter18ResponseItem;

// Checks the first-piece clip table, then sorts the seven pieces on the opened page. Each piece
// names its own bin through Posobj, so the tests find bins by way of pieces instead of by layout.
// A correct drop raises the bin's curCounts at once, while isComplete follows only after the
// effect and any clip. The mask covers that time, so a test must wait for it to go before the next
// drag.
TEST(Chapter18Clips, EachBinKindHasItsFirstPieceClip) {
  EXPECT_STREQ(Bin::FirstClipOf(0), C::Chapter18CorrectZhi);
  EXPECT_STREQ(Bin::FirstClipOf(1), C::Chapter18CorrectPingzi);
  EXPECT_STREQ(Bin::FirstClipOf(2), C::Chapter18CorrectYifu);
  EXPECT_STREQ(Bin::FirstClipOf(3), C::Chapter18CorrectXie);
  EXPECT_STREQ(Bin::FirstClipOf(4), "");
}

class Chapter18Test : public testing::RubbishChapter {
 protected:
  void Open() {
    // The previous chapters' routes are handed over as well. Open returns only when the mask has
    // gone, because pieces cannot be dragged before that.
    page = OpenChapter<RChapter18MainUI>(18, {kHarmfulRoute, kKitchenRoute, kRecyclablesRoute});
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(UntilMaskHidden(page, 6.0));
  }
  RChapter18DragItem* Piece(int i) const {
    auto* t = page->transform().Find("mMainPlay/Pieces/Piece" + std::to_string(i));
    return t != nullptr ? t->sceneObject()->GetComponent<RChapter18DragItem>() : nullptr;
  }
  // Several pieces may lead to the same bin. The cast gives null if the piece's target is of
  // another type, and i must name an existing piece, 0 to 6.
  Bin* BinOf(int i) const { return dynamic_cast<Bin*>(Piece(i)->Posobj.get()); }
  bool Effect(const Bin* bin) const { return bin->skeleAnim->sceneObject()->activeSelf(); }
  // Drops a piece into its bin and waits for its effect (the last bin's keeps the mask up).
  void Put(int i) {
    Drag(Piece(i)->sceneObject(), BinOf(i)->sceneObject());
    ASSERT_FALSE(Piece(i)->sceneObject()->activeSelf()) << i;
    Bin* bin = BinOf(i);
    // Read after the drop, so it already includes this piece. In a two-piece bin the first drop
    // gives 1 and the wait ends with the mask; the second gives 2, and isComplete may end it too.
    // Without that second condition the very last piece would time out, as its mask stays up.
    const int count = bin->curCounts;
    ASSERT_TRUE(world.RunUntil([&] { return !MaskShown(page) || (count >= bin->completeCounts && bin->isComplete); }, 5.0)) << i;
  }

  RChapter18MainUI* page = nullptr;
  RChapter18MainPlay* play = nullptr;
};

TEST_F(Chapter18Test, TheFirstPieceIntoABinPlaysItsKindsClipAfterTheAnimationLaterOnesOnlyTheSoundAndAnimation) {
  Open();
  EXPECT_EQ(Started(C::Chapter18KCB1), 1u);
  EXPECT_EQ(Started(C::Chapter18KCB2), 1u);
  // Pieces 0 and 1 are the paper bin's.
  Bin* paper = BinOf(0);
  // The steps below hold only for a bin shared by these two pieces and full at two, so the
  // template is checked first.
  ASSERT_EQ(BinOf(1), paper);
  ASSERT_EQ(paper->completeCounts, 2);
  Drag(Piece(0)->sceneObject(), paper->sceneObject());
  EXPECT_EQ(paper->curCounts, 1);
  EXPECT_TRUE(MaskShown(page));
  ASSERT_TRUE(world.RunUntil([&] { return Effect(paper); }, 0.5));
  EXPECT_EQ(Started(C::Chapter18Put), 1u);
  const double shown = engine::Time::time();
  RunTo(shown + 0.9);
  // The animation takes about 1 s, so at 0.9 s the clip must still be waiting.
  EXPECT_EQ(Started(C::Chapter18CorrectZhi), 0u) << "after the animation";
  EXPECT_TRUE(MaskShown(page));
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter18CorrectZhi) == 1; }, 0.5));
  EXPECT_FALSE(Effect(paper));
  const double clip = engine::Time::time();
  // The clip lasts 2 s here, so the mask is looked at just before and just after its end.
  RunTo(clip + 1.9);
  EXPECT_TRUE(MaskShown(page)) << "through the clip";
  RunTo(clip + 2.1);
  EXPECT_FALSE(MaskShown(page));
  EXPECT_FALSE(paper->isComplete);
  // The second piece: the sound and the animation only, then the bin is full.
  Drag(Piece(1)->sceneObject(), paper->sceneObject());
  ASSERT_TRUE(world.RunUntil([&] { return Effect(paper); }, 0.5));
  EXPECT_TRUE(MaskShown(page));
  // The limit also shows that no clip plays: 1 s of animation and a 2 s clip would keep the mask
  // up well past 1.5 s.
  ASSERT_TRUE(world.RunUntil([&] { return !MaskShown(page); }, 1.5));
  EXPECT_EQ(Started(C::Chapter18CorrectZhi), 1u);
  EXPECT_EQ(Started(C::Chapter18Put), 2u);
  EXPECT_TRUE(paper->isComplete);
  EXPECT_FALSE(play->rewardUI->activeSelf()) << "the other bins are not full";
}

TEST_F(Chapter18Test, APieceOnAnotherBinOrNowhereOnlyPlaysTheErrorSound) {
  Open();
  Bin* own = BinOf(0);
  Bin* other = BinOf(2);
  ASSERT_NE(own, other);
  Drag(Piece(0)->sceneObject(), other->sceneObject());
  // The second drop ends 160 units away from the piece, to stand for a release over no bin.
  DragPoints(ScreenOf(*Piece(0)->sceneObject()), ScreenOf(*Piece(0)->sceneObject()) + engine::Vec2(0, 160));
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::ErrorVoice) == 2; }, 0.5));
  EXPECT_FALSE(MaskShown(page));
  // One sum covers both bins: neither may have counted the piece.
  EXPECT_EQ(own->curCounts + other->curCounts, 0);
  EXPECT_TRUE(Piece(0)->sceneObject()->activeSelf());
  EXPECT_TRUE(Piece(0)->isDrag);
}

TEST_F(Chapter18Test, TheOnePieceBinPlaysItsClipThenReportsFullAndAllBinsFullEndTheChapter) {
  Open();
  int shoe = -1;
  for (int i = 0; i < 7; ++i)
    if (BinOf(i)->completeCounts == 1) shoe = i;
  // The one-piece bin is found by its size, not by a fixed index. Without a match shoe stays -1,
  // which names no piece.
  ASSERT_GE(shoe, 0);
  Drag(Piece(shoe)->sceneObject(), BinOf(shoe)->sceneObject());
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter18CorrectXie) == 1; }, 1.5));
  EXPECT_FALSE(BinOf(shoe)->isComplete) << "full after its clip";
  ASSERT_TRUE(UntilMaskHidden(page, 3.0));
  EXPECT_TRUE(BinOf(shoe)->isComplete);
  for (int i = 0; i < 7; ++i) {
    if (i != shoe) Put(i);
    // A failed ASSERT inside Put leaves only Put, so the test has to stop itself.
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(MaskShown(page)) << "up through the ending";
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter18End) == 1; }, 3.0));
  // The closing clip comes first and the victory sound after it; the 3 s to the end run from the
  // latter.
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter14SuccVoice) == 1; }, 3.0));
  const double victory = engine::Time::time();
  EXPECT_TRUE(play->rewardUI->activeSelf());
  RunTo(victory + 2.9);
  EXPECT_EQ(Nav()->CurrentProcedure, 19);
  RunTo(victory + 3.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 20);
  EXPECT_NE(RecordFile().find(R"({"SceneName":"rChapter18","Finished":true})"), std::string::npos) << RecordFile();
}

TEST_F(Chapter18Test, WithoutItsSoundsAndABinsAnimationTheSortingStillEnds) {
  // Removed before the page opens, so that the chapter meets the missing clips from the start.
  for (const char* clip : {C::Chapter18Put, C::Chapter18CorrectZhi, C::Chapter18End}) RemoveAsset(clip);
  Open();
  // Pieces 0 and 1 share this bin, so two drops have to manage without the animation.
  BinOf(0)->skeleAnim = nullptr;
  for (int i = 0; i < 7; ++i) {
    Put(i);
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(Logged("[rubbish] chapter 18: the star burst has no skeleton"));
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 20; }, 8.0));
}

}  // namespace
}  // namespace orvo::rubbish
