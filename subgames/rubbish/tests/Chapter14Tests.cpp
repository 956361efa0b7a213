// Chapter 14, kitchen waste or other waste: the two explanation pictures, the tapping stages with their
// explanations (first piece of a stage, the bone and the oyster shell always), the wrong tap that names
// the real kind, the 2-s fly-in before a piece counts, and the end after both bins are full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/Button.h"
#include "subgames/rubbish/chapter14/RChapter14MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;
using Piece = RChapter14ClickItem;

// Ids 9 and -1 lie just outside the valid range 0 to 8 and must give an empty name. The ids do not
// follow the clip numbers: piece 0 has Item2 and piece 1 has Item1.
TEST(Chapter14Voices, EachPieceHasItsExplanationAndOtherIdsNone) {
  const std::vector<std::pair<int, std::string>> table = {
      {0, C::Chapter14Item2}, {1, C::Chapter14Item1}, {2, C::Chapter14Item4}, {3, C::Chapter14GutouVoice},
      {4, C::Chapter14Item5}, {5, C::Chapter14ShenghaoVoice}, {6, C::Chapter14Item6}, {7, C::Chapter14Item3},
      {8, C::Chapter14Item7}, {9, ""}, {-1, ""}};
  for (const auto& [id, clip] : table) EXPECT_EQ(Piece::VoiceOf(id), clip) << id;
}

// Order matters here. Piece 0 comes first, so its clip is the one explained when a test feeds the
// list through Suck, and the other four stay silent.
const std::vector<int> kKitchenPieces = {0, 1, 2, 4, 7};
const std::vector<int> kOtherPieces = {3, 5, 6, 8};

// Shared access to the opened page, and Open has to come first. Kind and stage use the same
// numbers: 0 is kitchen waste and 1 is other waste.
class Chapter14Test : public testing::RubbishChapter {
 protected:
  void Open(bool waitForStage = true) {
    page = OpenChapter<RChapter14MainUI>(14, {kHarmfulRoute, kKitchenRoute});
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    if (waitForStage) {
      // The limit is generous because the opening narration keeps the mask up for about 16 s.
      ASSERT_TRUE(UntilMaskHidden(page, 25.0));
    }
  }
  Piece* PieceOf(int id) const {
    auto* t = page->transform().Find("mMainPlay/Level2/Pieces/Piece" + std::to_string(id));
    return t != nullptr ? t->sceneObject()->GetComponent<Piece>() : nullptr;
  }
  void TapPiece(int id) { Tap(PieceOf(id)->rubbishBtn->sceneObject()); }
  // Taps a piece right and lets its explanation and fly-in run out.
  void Suck(int id) {
    // The count is read before the tap because it rises only when the fly-in ends. isComplete
    // changes at the tap itself, so a refused tap fails there and not at the later wait.
    const int before = PieceOf(id)->responseItem->curCount;
    TapPiece(id);
    ASSERT_TRUE(PieceOf(id)->isComplete) << id;
    ASSERT_TRUE(UntilMaskHidden(page, 6.0)) << id;
    ASSERT_EQ(PieceOf(id)->responseItem->curCount, before + 1) << id;
  }
  // Looks at track 0 and gives an empty string when nothing plays on it.
  static std::string Current(const engine::Ref<engine::anim::SkeletonGraphic>& skeleton) {
    auto entry = skeleton->state()->GetCurrent(0);
    return entry ? entry->animationName() : std::string();
  }
  bool Flying(int id) const {
    // The animator's states are numbered from 1 and the pieces from 0, so piece 0 flies in the
    // state Level2_1.
    return play->animator->GetCurrentAnimatorStateInfo(0).IsName("Level2_" + std::to_string(id + 1));
  }

  RChapter14MainUI* page = nullptr;
  RChapter14MainPlay* play = nullptr;
};

// Times run from the moment Open returns, and each change is checked about 0.2 s before and after
// it is due: the second picture at 6 s, the tapping stage at 12 s, and touches at 16 s.
TEST_F(Chapter14Test, TheNarrationExplainsBothKindsThenOpensTheKitchenStage) {
  Open(false);
  const double opened = engine::Time::time();
  EXPECT_TRUE(MaskShown(page));
  EXPECT_TRUE(play->level1->activeSelf());
  EXPECT_FALSE(play->level2->activeSelf());
  EXPECT_TRUE(play->level1State1->activeSelf());
  RunTo(opened + 5.8);
  EXPECT_TRUE(play->level1State1->activeSelf()) << "the kitchen picture for its three clips";
  EXPECT_EQ(Started(C::Chapter14KCB3), 1u);
  RunTo(opened + 6.2);
  EXPECT_TRUE(play->level1State2->activeSelf());
  EXPECT_FALSE(play->level1State1->activeSelf());
  EXPECT_EQ(Started(C::Chapter14KCB4), 1u);
  RunTo(opened + 11.8);
  EXPECT_TRUE(play->level1->activeSelf()) << "2 s after the last explanation";
  EXPECT_EQ(Started(C::Chapter14KCB5), 0u);
  RunTo(opened + 12.2);
  EXPECT_FALSE(play->level1->activeSelf());
  EXPECT_TRUE(play->level2->activeSelf());
  EXPECT_TRUE(play->level2State1->activeSelf());
  EXPECT_FALSE(play->level2State2->activeSelf());
  EXPECT_EQ(play->curStage, 0);
  EXPECT_EQ(Current(play->level2Skeleton1), "in");
  EXPECT_EQ(Started(C::Chapter14KCB5), 1u);
  RunTo(opened + 13.4);
  EXPECT_EQ(Current(play->level2Skeleton1), "idle");
  EXPECT_TRUE(play->level2Skeleton1->state()->GetCurrent(0)->loop);
  EXPECT_TRUE(MaskShown(page));
  RunTo(opened + 15.8);
  EXPECT_EQ(Started(C::Chapter14KCB6), 1u);
  EXPECT_TRUE(MaskShown(page));
  RunTo(opened + 16.2);
  EXPECT_FALSE(MaskShown(page));
  // The totals match the two piece lists above, five and four, so each bin is full exactly when
  // its list has been used up.
  EXPECT_EQ(play->chuyuResponse->totalCount, 5);
  EXPECT_EQ(play->qitaResponse->totalCount, 4);
}

TEST_F(Chapter14Test, ARightTapExplainsTheStagesFirstPieceSucksItInAndCountsItAfterTwoSeconds) {
  Open();
  TapPiece(0);
  EXPECT_TRUE(PieceOf(0)->isComplete) << "at once";
  EXPECT_TRUE(MaskShown(page));
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter14Item2) == 1; }, 0.5));
  EXPECT_EQ(Started(C::Chapter14CorrectVoice), 0u) << "the explanation first";
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter14CorrectVoice) == 1; }, 2.0));
  // The 2 s count from the sucking sound, not from the tap, because the explanation of the stage's
  // first piece plays in between.
  const double sucked = engine::Time::time();
  EXPECT_EQ(Current(play->level2Skeleton1), "xi");
  // One frame lets the animator enter the requested state before it is asked for.
  world.Step(1);
  EXPECT_TRUE(Flying(0));
  // Index 8 is the last place among the nine pieces, and later siblings are drawn on top.
  EXPECT_EQ(PieceOf(0)->transform().GetSiblingIndex(), 8) << "drawn above the others";
  RunTo(sucked + 1.9);
  EXPECT_EQ(play->chuyuResponse->curCount, 0);
  EXPECT_TRUE(PieceOf(0)->rubbishBtn->sceneObject()->activeSelf());
  EXPECT_TRUE(MaskShown(page));
  RunTo(sucked + 2.1);
  EXPECT_EQ(play->chuyuResponse->curCount, 1);
  EXPECT_FALSE(PieceOf(0)->rubbishBtn->sceneObject()->activeSelf());
  EXPECT_FALSE(MaskShown(page));
  EXPECT_EQ(Current(play->level2Skeleton1), "idle");
  // The stage's next piece goes straight in.
  TapPiece(1);
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter14CorrectVoice) == 2; }, 0.5));
  EXPECT_EQ(Started(C::Chapter14Item1), 0u);
  world.Step(1);
  EXPECT_TRUE(Flying(1));
  ASSERT_TRUE(UntilMaskHidden(page, 3.0));
  EXPECT_EQ(play->chuyuResponse->curCount, 2);
  EXPECT_EQ(play->qitaResponse->curCount, 0);
  // A tap on a piece that is in counts nothing more.
  PieceOf(1)->HandlerClickRubbish();
  // Longer than the 2 s fly-in, so a second count would have shown by now. The handler is called
  // directly because the piece's button is already hidden.
  world.RunFor(2.5);
  EXPECT_EQ(play->chuyuResponse->curCount, 2);
}

TEST_F(Chapter14Test, AWrongTapNamesTheRealKindAndLeavesThePieceTappable) {
  Open();
  struct Case {
    int stage, id;
    const char* clip;
  };
  for (const Case& c : {Case{0, 6, C::Chapter14Error1Voice}, Case{0, 3, C::Chapter14Error1Voice},
                        Case{1, 7, C::Chapter14Error0Voice}}) {
    SCOPED_TRACE(c.id);
    // The stage is set by hand, so a kitchen piece can be tapped in the other stage without
    // filling the first bin. The clip follows the piece's kind: pieces 6 and 3 give Error1, piece
    // 7 gives Error0.
    play->curStage = c.stage;
    const size_t before = Started(c.clip);
    TapPiece(c.id);
    EXPECT_FALSE(PieceOf(c.id)->isComplete);
    EXPECT_TRUE(MaskShown(page));
    ASSERT_TRUE(world.RunUntil([&] { return Started(c.clip) == before + 1; }, 0.5));
    world.RunFor(1.3);
    EXPECT_TRUE(MaskShown(page));
    world.RunFor(0.4);
    EXPECT_FALSE(MaskShown(page));
    EXPECT_TRUE(PieceOf(c.id)->rubbishBtn->sceneObject()->activeSelf());
    EXPECT_EQ(play->chuyuResponse->curCount + play->qitaResponse->curCount, 0);
    EXPECT_EQ(Started(C::Chapter14CorrectVoice), 0u);
  }
  EXPECT_EQ(Started(C::Chapter14Item6) + Started(C::Chapter14GutouVoice), 0u) << "a wrong tap explains nothing";
  // Right in its own stage.
  play->curStage = 1;
  // Piece 6 was refused in stage 0 and is now accepted, so the wrong tap left nothing behind on
  // it.
  Suck(6);
}

TEST_F(Chapter14Test, TheFirstFullBinOpensTheOtherStageTheBoneAndShellAreAlwaysExplainedAndTheSecondBinEndsTheChapter) {
  Open();
  for (int id : kKitchenPieces) Suck(id);
  EXPECT_EQ(Started(C::Chapter14Item2), 1u);
  for (const char* later : {C::Chapter14Item1, C::Chapter14Item4, C::Chapter14Item5, C::Chapter14Item3})
    EXPECT_EQ(Started(later), 0u) << later;
  // completeLv lists the kinds in the order in which their bins were filled. It changes before
  // curStage does, since the closing clip still has to run for 2 s.
  EXPECT_EQ(play->completeLv, std::vector<int>{0});
  EXPECT_EQ(play->curStage, 0) << "the kitchen bin's closing clip first";
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter14ChuYuEnd) == 1; }, 0.5));
  const double closing = engine::Time::time();
  RunTo(closing + 1.9);
  EXPECT_EQ(play->curStage, 0);
  RunTo(closing + 2.1);
  EXPECT_EQ(play->curStage, 1);
  EXPECT_TRUE(play->level2State2->activeSelf());
  EXPECT_FALSE(play->level2State1->activeSelf());
  EXPECT_EQ(Current(play->level2Skeleton2), "in");
  EXPECT_TRUE(MaskShown(page));
  EXPECT_EQ(Started(C::Chapter14QitaStart), 1u);
  ASSERT_TRUE(UntilMaskHidden(page, 2.5));
  // The stage's first piece, then the bone and the shell, each explained; the toilet paper is not.
  Suck(6);
  EXPECT_EQ(Started(C::Chapter14Item6), 1u);
  Suck(3);
  EXPECT_EQ(Started(C::Chapter14GutouVoice), 1u);
  Suck(8);
  EXPECT_EQ(Started(C::Chapter14Item7), 0u);
  // Tapped without Suck so that the wait ends on the count itself, and the end clip can then be
  // timed from its start.
  TapPiece(5);
  ASSERT_TRUE(world.RunUntil([&] { return play->qitaResponse->curCount == 4; }, 6.0));
  EXPECT_EQ(Started(C::Chapter14ShenghaoVoice), 1u);
  EXPECT_EQ(play->completeLv, (std::vector<int>{0, 1}));
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter14EndVoice) == 1; }, 0.5));
  const double full = engine::Time::time();
  // From the start of the end clip the reward appears after 2 s, and the page moves on after about
  // 7 s.
  RunTo(full + 1.9);
  EXPECT_FALSE(play->commonReward->activeSelf());
  RunTo(full + 2.1);
  EXPECT_TRUE(play->commonReward->activeSelf());
  EXPECT_EQ(Started(C::Chapter14SuccVoice), 1u);
  RunTo(full + 6.9);
  EXPECT_EQ(Nav()->CurrentProcedure, 15);
  RunTo(full + 7.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 16);
  EXPECT_NE(RecordFile().find(R"({"SceneName":"rChapter14","Finished":true})"), std::string::npos) << RecordFile();
}

TEST_F(Chapter14Test, WithoutItsClipsSkeletonsAndAnimatorTheTappingStillEnds) {
  for (const char* clip : {C::Chapter14KCB1, C::Chapter14Item2, C::Chapter14CorrectVoice, C::Chapter14ChuYuEnd, C::Chapter14EndVoice})
    RemoveAsset(clip);
  Open();
  // Only the second bin's skeleton is taken away, so the first stage still animates its bin while
  // it runs without the fly-in animator.
  play->level2Skeleton2 = nullptr;
  play->animator = nullptr;
  // Suck still passes without the animator, so the count must come from the timed wait and not
  // from the end of an animation.
  for (int id : kKitchenPieces) Suck(id);
  ASSERT_TRUE(world.RunUntil([&] { return play->curStage == 1; }, 1.0));
  ASSERT_TRUE(UntilMaskHidden(page, 3.0));
  EXPECT_TRUE(Logged("[rubbish] chapter 14: the bin of kind 1 has no skeleton"));
  EXPECT_TRUE(Logged("[rubbish] chapter 14: no fly-in animator"));
  for (int id : kOtherPieces) Suck(id);
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 16; }, 8.0));
}

}  // namespace
}  // namespace orvo::rubbish
