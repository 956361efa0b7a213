// Chapter 8, packing the grocery's boxes: the draws of each turn, what counts as the right drop, the
// box's send-off between turns and the chapter's end after the fourth.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "subgames/rubbish/chapter8/RChapter8MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;
using Play = RChapter8MainPlay;

// Tests the draws on a bare play component, with no page or navigator around it. A test that draws
// seeds the random state itself, so its results repeat from run to run.
class Chapter8DrawsTest : public engine::testing::WorldTest {
 protected:
  Play* Bare() { return world.CreateWith<Play>("play"); }
  // Searches the kinds' lists in order and returns the first kind that holds the picture. A
  // picture found in no list is recorded as a failure, and some kind is still returned so that the
  // calling test can run on.
  static RChapter8Type KindOf(const Play& play, const std::string& picture) {
    for (const auto& [type, data] : play.allImageDic)
      if (std::find(data.imgs.begin(), data.imgs.end(), picture) != data.imgs.end()) return type;
    ADD_FAILURE() << picture << " is no good of any kind";
    return RChapter8Type::YiSui;
  }
};

TEST_F(Chapter8DrawsTest, TheKindsAreEnteredMetalFragileSchoolBallsWithFourPicturesEach) {
  Play* play = Bare();
  ASSERT_EQ(play->allImageDic.size(), 4u);
  // The entries are read by position, so the order in which the kinds were entered counts as well
  // as their contents.
  const RChapter8Type order[] = {RChapter8Type::JinShu, RChapter8Type::YiSui, RChapter8Type::Study, RChapter8Type::Ball};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(play->allImageDic[i].first, order[i]);
    EXPECT_EQ(play->allImageDic[i].second.imgs.size(), 4u);
    // Round 0 marks a kind that has not been played yet. A turn writes its own number here, which
    // the four-turn test below reads back.
    EXPECT_EQ(play->allImageDic[i].second.round, 0);
  }
  EXPECT_EQ(play->allImageDic[1].second.imgs.front(), C::Chapter8YiSui1);
}

// Every order of three comes out of the shuffle about equally often (a shuffle that never leaves an entry
// in place, or favours one, fails).
TEST_F(Chapter8DrawsTest, ShuffleListGivesEveryOrderAboutEquallyOften) {
  engine::Random::InitState(8);
  std::map<std::string, int> seen;
  for (int i = 0; i < 2400; ++i) {
    std::vector<std::string> list = {"a", "b", "c"};
    Play::ShuffleList(list);
    // The three letters joined make the key, so a list left as b, c, a is counted under "bca".
    ++seen[list[0] + list[1] + list[2]];
  }
  // 2400 shuffles over 6 orders give about 400 each. One standard deviation is about 18, so the
  // bounds of 300 and 500 lie more than five away and a fair shuffle hardly ever crosses them.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 300) << order;
    EXPECT_LT(count, 500) << order;
  }
  // A single entry has nothing to change places with, so it must come through unchanged.
  std::vector<std::string> one = {"x"};
  Play::ShuffleList(one);
  EXPECT_EQ(one, std::vector<std::string>{"x"});
}

TEST_F(Chapter8DrawsTest, TheOtherGoodsAreDistinctAndOfOtherKindsAndTooFewGiveWhatThereIs) {
  engine::Random::InitState(9);
  Play* play = Bare();
  for (int i = 0; i < 200; ++i) {
    // i % 4 runs through the values 0 to 3, so in 200 draws each of them is the excluded kind 50
    // times.
    const auto exclude = static_cast<RChapter8Type>(i % 4);
    const auto drawn = play->GetRandomImagesFromOtherTypes(exclude, 2);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NE(drawn[0], drawn[1]);
    for (const auto& picture : drawn) EXPECT_NE(KindOf(*play, picture), exclude) << picture;
  }
  // Leaving out one kind still leaves 3 x 4 = 12 pictures for a draw of two, so the shortage must
  // not have been logged. This has to be checked before the dictionary is cut down below, where
  // the same message is expected.
  EXPECT_FALSE(world.log().Contains("其他类型中的图片数量不足"));
  // Only one other kind with two pictures left: asked for five, the draw gives those two and ends.
  play->allImageDic = {{RChapter8Type::YiSui, RChaptper8Data({"a", "b", "c", "d"})},
                       {RChapter8Type::Ball, RChaptper8Data({"e", "f"})}};
  auto drawn = play->GetRandomImagesFromOtherTypes(RChapter8Type::YiSui, 5);
  // The draw's order is random, so the result is sorted before it is compared with the fixed list.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<std::string>{"e", "f"}));
  EXPECT_TRUE(world.log().Contains("其他类型中的图片数量不足"));
}

// Plays the chapter on its real page. Open() sets page and play, and the other helpers read them
// without a null check, so it must come first in a test or, as in the test without pictures, be
// replaced by the same steps.
class Chapter8Test : public testing::RubbishChapter {
 protected:
  // The seed is set before the page opens because the first turn's draws are already made by the
  // time this returns. It comes back once the mask is down and the first turn can be played.
  void Open(uint64_t seed = 1) {
    engine::Random::InitState(seed);
    page = OpenChapter<RChapter8MainUI>(8, &RubbishCarMainTaskHelperPage::SetHarmfulRubbishRoad);
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->responseItem.size(), 4u);
    ASSERT_EQ(play->dragItems.size(), 3u);
    ASSERT_TRUE(UntilMaskHidden(page));
    ASSERT_TRUE(UntilTurnReady());
  }
  // A turn can be played only when the three offers and the four places have both finished
  // appearing. Returns false if that has not happened within 3 s.
  bool UntilTurnReady() {
    return world.RunUntil([&] { return Offered() && Empty() >= 0; }, 3.0);
  }
  // The empty place: the one whose good is hidden; -1 while none is ready.
  int Empty() const {
    int empty = -1;
    for (size_t i = 0; i < play->responseItem.size(); ++i) {
      auto& place = *play->responseItem[i];
      // One place that is still fading in makes the whole answer -1, so that a hidden good is not
      // taken for the empty place too early.
      if (place.canvasGroup->alpha < 1.0f) return -1;
      if (!place.Img->sceneObject()->activeSelf()) empty = static_cast<int>(i);
    }
    return empty;
  }
  // The group is tested for null before its alpha is read. The alpha must be exactly 1, so an
  // offer in the middle of its fade does not count, and neither does one that cannot be dragged
  // yet.
  bool Offered() const {
    return std::all_of(play->dragItems.begin(), play->dragItems.end(), [](const auto& item) {
      return item->sceneObject()->activeSelf() && item->canvasGroup && item->canvasGroup->alpha == 1.0f && item->isDrag;
    });
  }
  // The offered good of the missing kind.
  int Right() const {
    // Only the good of the turn's kind has Posobj set; the four-turn test confirms this against
    // the pictures. Returns -1 when no offer has it.
    for (size_t j = 0; j < play->dragItems.size(); ++j)
      if (play->dragItems[j]->Posobj) return static_cast<int>(j);
    return -1;
  }
  // Read from the first place, which the tests take to speak for the whole turn.
  RChapter8Type Kind() const { return play->responseItem[0]->correctType; }
  // The index must be 0 to 2: a -1 from Right() would turn into a huge unsigned number, so
  // PlayTurn checks for it first.
  engine::SceneObject* Item(int j) const { return play->dragItems[static_cast<size_t>(j)]->sceneObject(); }
  engine::SceneObject* Place(int i) const { return play->responseItem[static_cast<size_t>(i)]->sceneObject(); }
  std::string Picture(const engine::Ref<engine::ui::Image>& image) const {
    return image->sprite ? image->sprite->name : std::string();
  }
  // Drops the right good on the empty place and waits for the next turn (or the chapter's end).
  void PlayTurn() {
    // Both indices are read before the drag, because the drop fills the place and hides the good,
    // after which neither could be found again.
    const int right = Right(), empty = Empty();
    ASSERT_GE(right, 0);
    ASSERT_GE(empty, 0);
    Drag(Item(right), Place(empty));
    // The mask going up is the sign that the drop was accepted. Nothing here waits for the
    // following turn: callers do that themselves with RunUntil.
    ASSERT_TRUE(MaskShown(page));
  }
  bool Playing(const char* state) const {
    return play->animator->GetCurrentAnimatorStateInfo().IsName(state);
  }

  RChapter8MainUI* page = nullptr;
  Play* play = nullptr;
};

// Four turns with seed 3: each kind once; the empty place and the right offer vary; the two other goods
// differ and are of other kinds; the fragile box and its label only in the fragile turn.
TEST_F(Chapter8Test, FourTurnsPlayEachKindOnceWithTheirOwnBoxes) {
  // With only four turns an even draw could leave the empty place the same each time (about 1
  // chance in 64). A fixed seed keeps the checks on variety at the end from failing by chance.
  Open(3);
  std::set<RChapter8Type> kinds;
  std::set<int> empties, rights;
  for (int turn = 1; turn <= 4; ++turn) {
    SCOPED_TRACE(turn);
    EXPECT_EQ(play->curRound, turn);
    const RChapter8Type kind = Kind();
    EXPECT_TRUE(kinds.insert(kind).second) << "a kind played twice";
    const bool fragile = kind == RChapter8Type::YiSui;
    EXPECT_EQ(play->box1->activeSelf(), fragile);
    EXPECT_EQ(play->boxTag->activeSelf(), fragile);
    EXPECT_EQ(play->box2->activeSelf(), !fragile);
    // This refers into the play's own dictionary rather than to a copy, so the round read below is
    // the live one.
    const auto& own = std::find_if(play->allImageDic.begin(), play->allImageDic.end(),
                                   [&](const auto& entry) { return entry.first == kind; })->second;
    EXPECT_EQ(own.round, turn);
    std::set<std::string> wrong;
    for (int j = 0; j < 3; ++j) {
      const std::string picture = Picture(play->dragItems[size_t(j)]->image);
      // The list holds addresses while the sprite gives its own name, so both go through ClipName
      // to be compared in the same form.
      const bool ofKind = std::any_of(own.imgs.begin(), own.imgs.end(),
                                      [&](const std::string& a) { return testing::ClipName(a) == testing::ClipName(picture); });
      // Checks both directions at once: the good marked as right is of the turn's kind, and the
      // other two are not.
      EXPECT_EQ(ofKind, j == Right()) << picture;
      if (j != Right()) wrong.insert(picture);
    }
    // A set drops duplicates, so a size of 2 proves that the two wrong goods differ.
    EXPECT_EQ(wrong.size(), 2u) << "two different other goods";
    empties.insert(Empty());
    rights.insert(Right());
    EXPECT_TRUE(Logged("[rubbish] chapter 8 turn " + std::to_string(turn) + " kind " + std::to_string(int(kind)) +
                       " empty place " + std::to_string(Empty())));
    PlayTurn();
    if (turn < 4) {
      // The round number changes while the mask is still up, so both conditions are needed. The 8
      // s leave room for a send-off of about 6 s.
      ASSERT_TRUE(world.RunUntil([&] { return play->curRound == turn + 1 && !MaskShown(page); }, 8.0));
      ASSERT_TRUE(UntilTurnReady());
    }
  }
  EXPECT_EQ(kinds.size(), 4u);
  EXPECT_GT(empties.size(), 1u) << "the empty place varies";
  EXPECT_GT(rights.size(), 1u) << "the right good's place among the offers varies";
}

TEST_F(Chapter8Test, ARightGoodOnAFilledPlaceOrAWrongGoodOnTheEmptyPlaceIsWrong) {
  Open();
  const int right = Right(), empty = Empty();
  // Wraps round to a neighbouring place, which is filled because only one is empty: with place 3
  // empty, place 0 is used. The wrong offer below is chosen the same way among three.
  const int filled = (empty + 1) % 4;
  const int wrong = (right + 1) % 3;
  Drag(Item(right), Place(filled));
  Drag(Item(wrong), Place(empty));
  world.Step(3);
  EXPECT_EQ(Started(C::ErrorVoice), 2u);
  EXPECT_FALSE(MaskShown(page));
  EXPECT_TRUE(Item(right)->activeSelf());
  EXPECT_TRUE(Item(wrong)->activeSelf());
  EXPECT_EQ(Empty(), empty) << "the place stays empty";
  EXPECT_EQ(Item(right)->transform().parent(), page->transform().Find("mMainPlay/Offers")) << "back under the offers";
  // The same good must still be accepted after two errors, which shows that a failed drop leaves
  // the turn as it was.
  Drag(Item(right), Place(empty));
  world.Step(2);
  EXPECT_TRUE(MaskShown(page));
  EXPECT_FALSE(Item(right)->activeSelf());
  EXPECT_TRUE(world.RunUntil([&] { return Started(C::Chapter8DragSucc) == 1; }, 0.5));
  EXPECT_TRUE(play->responseItem[size_t(empty)]->Img->sceneObject()->activeSelf()) << "the good fills its place";
}

// After the right drop: star and voice at 1 s, lid at the voice's end (3 s), box animation then, label
// 0.45 s later with the places emptied, the next turn 1.7 s after that and the mask down 0.75 s later.
TEST_F(Chapter8Test, ACorrectDropSendsTheBoxOffAndTheNextTurnComesOnItsTimeline) {
  Open();
  const int empty = Empty();
  Drag(Item(Right()), Place(empty));
  // The drop is timed from the frame after the release. Later checks run to absolute times from
  // here, so waiting errors don't add up, and each event is looked for on both sides of its
  // moment, such as 0.9 s and 1.1 s for the star.
  const double dropped = engine::Time::time();
  auto* star = play->responseItem[size_t(empty)]->Star.get();
  RunTo(dropped + 0.9);
  EXPECT_FALSE(star->sceneObject()->activeSelf());
  // Kind() is read afresh at each call, so the voice may be looked up this way only while the
  // first round lasts.
  EXPECT_EQ(Started(Play::VoiceOf(Kind())), 0u);
  RunTo(dropped + 1.1);
  EXPECT_TRUE(star->sceneObject()->activeSelf());
  EXPECT_EQ(Started(Play::VoiceOf(Kind())), 1u);
  RunTo(dropped + 2.3);
  EXPECT_FALSE(star->sceneObject()->activeSelf()) << "hidden when its animation completes";
  RunTo(dropped + 2.9);
  EXPECT_EQ(Started(C::Chapter8Close), 0u);
  RunTo(dropped + 3.1);
  EXPECT_EQ(Started(C::Chapter8Close), 1u);
  EXPECT_TRUE(Playing("RChapter8UI_in"));
  EXPECT_EQ(Started(C::Chapter8TieTag), 0u);
  RunTo(dropped + 3.55);
  EXPECT_EQ(Started(C::Chapter8TieTag), 1u);
  for (const auto& place : play->responseItem) EXPECT_EQ(place->canvasGroup->alpha, 0.0f);
  EXPECT_EQ(play->curRound, 1);
  // 3 + 0.45 + 1.7 = 5.15 s, so the second round has begun by now. The mask is still up, which
  // keeps the child from dragging before the new turn has appeared.
  RunTo(dropped + 5.3);
  EXPECT_EQ(play->curRound, 2);
  EXPECT_TRUE(MaskShown(page));
  RunTo(dropped + 5.95);
  EXPECT_TRUE(MaskShown(page));
  RunTo(dropped + 6.15);
  EXPECT_FALSE(MaskShown(page));
}

TEST_F(Chapter8Test, TheFourthBoxLeavesByItsOwnAnimationAndTheChapterEndsThreeSecondsAfterItsLabel) {
  Open();
  for (int turn = 1; turn <= 3; ++turn) {
    PlayTurn();
    ASSERT_TRUE(world.RunUntil([&] { return play->curRound == turn + 1 && !MaskShown(page); }, 8.0));
    ASSERT_TRUE(UntilTurnReady());
  }
  PlayTurn();
  // Each turn plays the label's sound once, so the fourth start marks the last box and gives the
  // moment from which the end is timed.
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter8TieTag) == 4; }, 6.0));
  const double label = engine::Time::time();
  EXPECT_TRUE(Playing("RChapter8UI_in1"));
  EXPECT_EQ(play->curRound, 4) << "no fifth turn";
  RunTo(label + 2.9);
  // A chapter's page number is one more than its own: page 9 is this chapter and page 10 the next.
  ASSERT_EQ(Nav()->CurrentProcedure, 9);
  RunTo(label + 3.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 10);
  EXPECT_NE(RecordFile().find(R"({"SceneName":"rChapter8","Finished":true})"), std::string::npos);
}

// Without the goods' pictures nothing is offered, each missing picture is logged and the navigator still
// leads on.
TEST_F(Chapter8Test, WithoutThePicturesNothingIsOfferedAndTheNavigatorStillLeads) {
  for (const char* picture : {C::Chapter8YiSui1, C::Chapter8YiSui2, C::Chapter8YiSui3, C::Chapter8YiSui4,
                              C::Chapter8JinShu1, C::Chapter8JinShu2, C::Chapter8JinShu3, C::Chapter8JinShu4,
                              C::Chapter8Study1, C::Chapter8Study2, C::Chapter8Study3, C::Chapter8Study4,
                              C::Chapter8Ball1, C::Chapter8Ball2, C::Chapter8Ball3, C::Chapter8Ball4})
    RemoveAsset(picture);
  // Open() can't be used here, since it insists on a playable turn and none comes without
  // pictures. The assets are removed first so that the page already misses them while loading.
  page = OpenChapter<RChapter8MainUI>(8, &RubbishCarMainTaskHelperPage::SetHarmfulRubbishRoad);
  ASSERT_NE(page, nullptr);
  play = page->play();
  ASSERT_TRUE(UntilMaskHidden(page));
  EXPECT_EQ(world.log().Count("[rubbish] chapter 8: no picture at"), 7u) << "four places and three offers";
  for (int j = 0; j < 3; ++j) EXPECT_FALSE(Item(j)->activeSelf());
  ASSERT_TRUE(PreShown());
  Nav()->BtnPreClicked();
  // From page 9 the back button leads to page 8, which is chapter 7.
  EXPECT_EQ(Nav()->CurrentProcedure, 8);
}

TEST_F(Chapter8Test, WithoutTheKindsVoiceTheBoxStillGoes) {
  // The first turn's kind is drawn at random, so the voices of all four are removed to be sure
  // that the one needed is missing.
  for (const char* voice : {C::Chapter8YiSui, C::Chapter8JinShu, C::Chapter8Study, C::Chapter8Ball})
    RemoveAsset(voice);
  Open();
  PlayTurn();
  EXPECT_TRUE(world.RunUntil([&] { return play->curRound == 2 && !MaskShown(page); }, 8.0)) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::rubbish
