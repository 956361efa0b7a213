// Chapter 13, the back kitchen's tableware: the four levels in order, the sorting levels' boxes, hints and
// star bursts, the even-split levels' redirection to the box with room, the wrong-pair check and reset,
// the praise by the template's condition, and the end 3 s after level 4.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "subgames/rubbish/chapter13/RChapter13MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;
using Box1 = RChapter13ResponseItem;
using Box2 = RChapter13Play2ResponseItem;
using Piece1 = RChapter13DragItem;
using Piece2 = RChapter13Play2DragItem;

// The size check and the loop work as a pair. The loop visits only the expected keys, so an extra
// entry in imgDic would slip past it, while the count alone would not notice a changed picture.
TEST(Chapter13Tables, EverySplitLevelKeyHasItsPictureAndAnUnknownKeyIsAProgrammingError) {
  RChapter13MainPlay play;
  play.initDic();
  const std::string t = "Assets/ProjectSpace/RubbishCar/Artworks/Texture/Chapter13/";
  const std::vector<std::pair<std::string, std::string>> table = {
      {"200", "Level1/1.png"},      {"201", "Level1/2.png"},      {"202", "Level1/3.png"},      {"203", "Level1/4.png"},
      {"210", "Level1/1small.png"}, {"211", "Level1/2small.png"}, {"212", "Level1/3small.png"}, {"213", "Level1/4small.png"},
      {"400", "Level2/1.png"},      {"401", "Level2/1small.png"}, {"402", "Level2/2.png"},      {"403", "Level2/2small.png"},
      {"410", "Level2/3.png"},      {"411", "Level2/3small.png"}, {"412", "Level2/4.png"},      {"413", "Level2/4small.png"}};
  EXPECT_EQ(play.imgDic.size(), table.size());
  for (const auto& [key, picture] : table) EXPECT_EQ(play.GetResDicValue(key), t + picture) << key;
  // These keys are near misses: "204" is one past the last key that starts with "20", and "20" is
  // the start of four real keys, so a lookup by partial match would fail here.
  for (const char* unknown : {"300", "204", "", "20"}) EXPECT_THROW(play.GetResDicValue(unknown), std::out_of_range) << unknown;
}

// These checks need no opened chapter, since they call the static lookups and a bare level object.
// Levels are counted from 1 here, as in the node names, whereas curLvIndex counts from 0.
TEST(Chapter13Tables, TheSuccessClipFollowsTheLevelAndWhetherTheConditionIsMet) {
  struct Case {
    int lvIndex;
    bool matched;
    std::string clip;
  };
  // The last two rows pin the fallback: level 3 is a sorting level and 0 is no level, and both
  // give an empty clip name instead of an error.
  const Case cases[] = {{2, true, C::Chapter13Lv2Succ1},  {2, false, C::Chapter13Lv2Succ2}, {4, true, C::Chapter13Lv4Succ1},
                        {4, false, C::Chapter13Lv4Succ2}, {3, true, ""},                    {0, false, ""}};
  for (const Case& c : cases) EXPECT_EQ(RChapter13Type2Play::SuccessClipOf(c.lvIndex, c.matched), c.clip) << c.lvIndex;
  EXPECT_STREQ(RChapter13DragItem::HintOf(1), C::Chapter13SizeError);
  for (int other : {0, 2, 3, 4}) EXPECT_STREQ(RChapter13DragItem::HintOf(other), C::Chapter13HuaWen) << other;

  RChapter13Type2Play level;
  level.Condition = {0, 1};
  struct Contained {
    std::vector<int> list;
    bool contained;
  };
  // The test is containment, not equality. With the condition {0, 1}, the list {2, 0, 1} passes
  // because order and extra pieces do not matter, while {0, 2} fails because 1 is missing.
  const Contained lists[] = {{{0, 1}, true}, {{1, 0}, true}, {{2, 0, 1}, true}, {{0, 2}, false}, {{1}, false}, {{}, false}};
  for (const Contained& c : lists) EXPECT_EQ(level.IsConditionContained(c.list), c.contained) << c.list.size();
  level.Condition = {};
  EXPECT_TRUE(level.IsConditionContained({})) << "an empty condition is always met";
}

// Shared access to the opened page. Open has to run first, because it sets the page and play
// pointers that the other helpers use unchecked. Helpers take level numbers from 1 but box, piece
// and side numbers from 0, so the wait for curLvIndex == level means that the level after the
// given one is current.
class Chapter13Test : public testing::RubbishChapter {
 protected:
  // Pass false to look at the opening state while the first narration still blocks touches. A
  // failed ASSERT leaves only this method; the calling test carries on after it.
  void Open(bool waitForLevel = true) {
    page = OpenChapter<RChapter13MainUI>(13, {kHarmfulRoute, kKitchenRoute});
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->levels.size(), 4u);
    if (waitForLevel) {
      ASSERT_TRUE(UntilMaskHidden(page, 10.0));
    }
  }
  // Paths are relative to mMainPlay. A path that is not found gives null, which At passes on as
  // null.
  engine::SceneObject* Node(const std::string& path) const {
    auto* t = page->transform().Find("mMainPlay/" + path);
    return t != nullptr ? t->sceneObject() : nullptr;
  }
  template <class T>
  T* At(const std::string& path) const {
    auto* n = Node(path);
    return n != nullptr ? n->GetComponent<T>() : nullptr;
  }
  RChapter13Type1Play* Sorting(int level) const { return At<RChapter13Type1Play>("Level" + std::to_string(level)); }
  RChapter13Type2Play* Split(int level) const { return At<RChapter13Type2Play>("Level" + std::to_string(level)); }
  Piece1* SortPiece(int level, int i) const {
    return At<Piece1>("Level" + std::to_string(level) + "/Pieces/Piece" + std::to_string(i));
  }
  // Side 0 is the left and side 1 the right, the same mapping that Light and Gray use.
  Box2* SplitBox(int level, int side, int b) const { return Split(level)->BoxesOf(side)[static_cast<size_t>(b)].get(); }
  Piece2* SplitPiece(int level, int side, int p) const {
    return Split(level)->PiecesOf(side)[static_cast<size_t>(p)].get();
  }
  // Collects each active level, not just the current one, so comparing the result with a
  // one-element list also proves that the other levels are hidden.
  std::vector<int> ShownLevels() const {
    std::vector<int> shown;
    for (size_t i = 0; i < play->levels.size(); ++i)
      if (play->levels[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }
  // Waits until the page takes touches again.
  void Settle(double timeout = 10.0) { ASSERT_TRUE(UntilMaskHidden(page, timeout)); }
  // Drags every piece of a sorting level into its own box, letting each star burst run out.
  // Returns when the next level has opened (before its narration).
  void SortAll(int level) {
    for (int i = 0; i < 8; ++i) {
      Piece1* piece = SortPiece(level, i);
      // Posobj is the piece's own box on a sorting level, so this drop is a right one wherever the
      // boxes stand.
      Drag(piece->sceneObject(), piece->Posobj->sceneObject());
      ASSERT_FALSE(piece->sceneObject()->activeSelf()) << "level " << level << " piece " << i;
      // There is no wait after the eighth piece: its burst leads straight into the next level,
      // whose opening keeps the mask up, and waiting here would run through that opening.
      if (i < 7) Settle();
    }
    // For level 1 this waits for curLvIndex 1, which is level 2 counted from 0.
    ASSERT_TRUE(world.RunUntil([&] { return play->curLvIndex == level; }, 3.0));
  }
  // Places the pieces of a side: groups[b] are the pieces put into box b, in order.
  void Place(int level, int side, const std::vector<std::vector<int>>& groups) {
    // The position in groups is the box number, so {{}, {2}} leaves box 0 alone and puts piece 2
    // into box 1.
    for (size_t b = 0; b < groups.size(); ++b) {
      for (int p : groups[b]) {
        // The count is compared around each single drop, so a refused piece is reported at once
        // with its number and not later as a box that never fills.
        const int before = SplitBox(level, side, static_cast<int>(b))->curCompleteCount;
        Drag(SplitPiece(level, side, p)->sceneObject(), SplitBox(level, side, static_cast<int>(b))->sceneObject());
        ASSERT_EQ(SplitBox(level, side, static_cast<int>(b))->curCompleteCount, before + 1)
            << "level " << level << " side " << side << " piece " << p << " into box " << b;
      }
    }
  }
  engine::SceneObject* Light(int level, int side) const { return (side == 0 ? Split(level)->leftLight : Split(level)->rightLight).get(); }
  engine::SceneObject* Gray(int level, int side) const { return (side == 0 ? Split(level)->leftGray : Split(level)->rightGray).get(); }
  // The button is a child of the lit picture, so it is shown and hidden together with it.
  void Confirm(int level, int side) { Tap(Light(level, side)->transform().Find("Button")->sceneObject()); }
  // A right split of both sides, each confirmed, and the second side's success run out.
  void SplitBoth(int level) {
    // The two sides are split differently on purpose. Side 0 keeps pieces 0 and 1 together and
    // side 1 separates them, so a run through here takes both praise clips.
    Place(level, 0, {{0, 1}, {2, 3}});
    Confirm(level, 0);
    // The first side's success ends with touches allowed again, so the mask can be waited for.
    // After the second side the next level opens, and curLvIndex is the signal instead.
    Settle(8.0);
    Place(level, 1, {{0, 2}, {1, 3}});
    Confirm(level, 1);
    ASSERT_TRUE(world.RunUntil([&] { return play->curLvIndex == level; }, 8.0));
  }
  // Starts a later level as the play does when the one before it is done.
  void JumpTo(int level) {
    // CheckLvComplete moves on by one level, so the index is first set to the level before the
    // wanted one. For level 3 it is set to 1 and becomes 2. The pieces of skipped levels stay
    // unplaced.
    play->curLvIndex = level - 2;
    play->CheckLvComplete();
    Settle();
  }

  RChapter13MainUI* page = nullptr;
  RChapter13MainPlay* play = nullptr;
};

// Plays the whole chapter once. The clip counts are totals since the chapter opened, so the
// conveyor sound is expected 0, 1, 2 and 3 times as levels 1 to 4 open.
TEST_F(Chapter13Test, TheLevelsRunInOrderEachShownOnlyWhileCurrentAndTheChapterEndsThreeSecondsAfterLevelFour) {
  Open(false);
  EXPECT_EQ(play->curLvIndex, 0);
  EXPECT_EQ(ShownLevels(), std::vector<int>{0});
  EXPECT_TRUE(MaskShown(page));
  Settle();
  EXPECT_EQ(Started(C::Chapter13KCB), 1u);
  EXPECT_EQ(Started(C::Chapter13KCB2), 1u);
  EXPECT_EQ(Started(C::Chapter13Move), 0u) << "level 1 plays no conveyor sound";
  SortAll(1);
  EXPECT_EQ(play->curLvIndex, 1);
  EXPECT_EQ(ShownLevels(), std::vector<int>{1});
  EXPECT_TRUE(MaskShown(page)) << "level 2's narration";
  Settle();
  EXPECT_EQ(Started(C::Chapter13Move), 1u);
  EXPECT_EQ(Started(C::Chapter13Type2KCB), 1u);
  SplitBoth(2);
  EXPECT_EQ(play->curLvIndex, 2);
  EXPECT_EQ(ShownLevels(), std::vector<int>{2});
  EXPECT_TRUE(MaskShown(page)) << "level 3's conveyor sound";
  EXPECT_EQ(Started(C::Chapter13Move), 2u);
  Settle();
  SortAll(3);
  EXPECT_EQ(play->curLvIndex, 3);
  EXPECT_EQ(ShownLevels(), std::vector<int>{3});
  Settle();
  EXPECT_EQ(Started(C::Chapter13Move), 3u);
  EXPECT_EQ(Started(C::Chapter13Type2KCB), 2u);
  Place(4, 0, {{0, 1}, {2, 3}});
  Confirm(4, 0);
  Settle(8.0);
  Place(4, 1, {{0, 2}, {1, 3}});
  Confirm(4, 1);
  // Index 4 is one past the last entry of levels, so it marks the end of the chapter and no
  // further level is shown for it.
  ASSERT_TRUE(world.RunUntil([&] { return play->curLvIndex == 4; }, 8.0));
  // The clock is read when the index changes, so the checks at 2.9 s and 3.2 s close in on the 3 s
  // wait from both sides.
  const double done = engine::Time::time();
  EXPECT_EQ(ShownLevels(), std::vector<int>{3}) << "the last level stays until the page goes";
  RunTo(done + 2.9);
  // CurrentProcedure runs one ahead of the chapter number: it is 14 during chapter 13 and becomes
  // 15 when the page moves on.
  EXPECT_EQ(Nav()->CurrentProcedure, 14);
  RunTo(done + 3.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 15);
  EXPECT_NE(RecordFile().find(R"({"SceneName":"rChapter13","Finished":true})"), std::string::npos) << RecordFile();
}

// Both sorting levels run in one opened chapter, so the counts from level 1 are still there on
// level 3 and each expectation is relative to a count taken just before.
TEST_F(Chapter13Test, AWrongDropPlaysTheSizeHintOnLevelOneAndThePatternHintOnLevelThree) {
  Open();
  struct Case {
    int level;
    const char* hint;
  };
  for (const Case& c : {Case{1, C::Chapter13SizeError}, Case{3, C::Chapter13HuaWen}}) {
    SCOPED_TRACE(c.level);
    if (c.level == 3) JumpTo(3);
    // Taken after the jump. On level 3 the size hint has already played twice, from the two wrong
    // drops on level 1, and it must stay at 2.
    const size_t otherHints = Started(c.level == 1 ? C::Chapter13HuaWen : C::Chapter13SizeError);
    Piece1* piece = SortPiece(c.level, 0);
    auto* own = dynamic_cast<Box1*>(piece->Posobj.get());
    Box1* other = nullptr;
    for (const auto& box : Sorting(c.level)->lvType1ResItem)
      if (box.get() != own) other = box.get();
    ASSERT_NE(other, nullptr);
    const engine::Vec2 start = piece->StartPos;
    // Over the other box, then over no box at all.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Read again for each attempt, because the first wrong drop has already raised the count by
      // one when the second begins.
      const size_t before = Started(c.hint);
      if (attempt == 0) {
        Drag(piece->sceneObject(), other->sceneObject());
      } else {
        DragPoints(ScreenOf(*piece->sceneObject()), ScreenOf(*piece->sceneObject()) + engine::Vec2(0, 150));
      }
      ASSERT_TRUE(world.RunUntil([&] { return Started(c.hint) == before + 1; }, 0.5));
      EXPECT_TRUE(MaskShown(page)) << "touches wait for the hint";
      EXPECT_EQ(own->curCompleteCount + other->curCompleteCount, 0);
      EXPECT_TRUE(piece->sceneObject()->activeSelf());
      EXPECT_TRUE(piece->isDrag);
      // Checked while the hint is still playing, so the piece has to be back at its start before
      // the hint ends.
      EXPECT_EQ(piece->m_rt->anchoredPosition(), start);
      // Timed from the start of the hint: 1.3 s is still inside its 1.5 s, and the further 0.4 s
      // make 1.7 s, which is past it.
      world.RunFor(1.3);
      EXPECT_TRUE(MaskShown(page)) << "the hint is 1.5 s long";
      world.RunFor(0.4);
      EXPECT_FALSE(MaskShown(page));
    }
    EXPECT_EQ(Started(c.level == 1 ? C::Chapter13HuaWen : C::Chapter13SizeError), otherHints);
    // The piece may go into its own box right after.
    Drag(piece->sceneObject(), own->sceneObject());
    EXPECT_EQ(own->curCompleteCount, 1);
    Settle();
  }
}

// Follows one box to full while the other stays empty, then fills the other. This separates the
// two conditions for moving on: a box reports after its burst, and the level waits for both
// reports.
TEST_F(Chapter13Test, AFullBoxReportsOnlyAfterItsStarBurstAndALevelWaitsForAllItsBoxes) {
  Open();
  Box1* big = At<Box1>("Level1/Boxes/Big");
  Box1* small = At<Box1>("Level1/Boxes/Small");
  ASSERT_EQ(big->CompleteCount, 4);
  std::vector<Piece1*> bigPieces, smallPieces;
  // Groups the pieces by the box they belong to, so the test does not depend on which piece
  // numbers are the big ones.
  for (int i = 0; i < 8; ++i) (SortPiece(1, i)->Posobj.get() == big ? bigPieces : smallPieces).push_back(SortPiece(1, i));
  ASSERT_EQ(bigPieces.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    Piece1* piece = bigPieces[i];
    Drag(piece->sceneObject(), big->sceneObject());
    const double dropped = engine::Time::time();
    EXPECT_FALSE(piece->sceneObject()->activeSelf());
    EXPECT_TRUE(big->correctImg[static_cast<size_t>(piece->index)]->activeSelf()) << "its slot shows it";
    EXPECT_TRUE(MaskShown(page));
    ASSERT_TRUE(world.RunUntil([&] { return big->StarAnim->sceneObject()->activeSelf(); }, 0.5));
    EXPECT_EQ(Started(C::CorrectVoice), i + 1);
    // At this point the burst is still running. On the fourth piece the box already holds its 4
    // pieces, yet isComplete must still be false.
    RunTo(dropped + 0.8);
    EXPECT_TRUE(MaskShown(page)) << "until the burst has ended";
    EXPECT_FALSE(big->isComplete);
    ASSERT_TRUE(world.RunUntil([&] { return !big->StarAnim->sceneObject()->activeSelf(); }, 1.0));
    EXPECT_FALSE(MaskShown(page));
    // True only for the last piece (i is 3), and only now that the burst has gone.
    EXPECT_EQ(big->isComplete, i == 3);
  }
  EXPECT_EQ(play->curLvIndex, 0) << "the small box is not full";
  EXPECT_EQ(ShownLevels(), std::vector<int>{0});
  for (Piece1* piece : smallPieces) {
    Drag(piece->sceneObject(), small->sceneObject());
    ASSERT_TRUE(world.RunUntil([&] { return small->StarAnim->sceneObject()->activeSelf(); }, 0.5));
    // For the last small piece this shows that the level does not change at the drop or when the
    // burst starts. The index is read as 1 only after the loop, once that burst has ended.
    EXPECT_EQ(play->curLvIndex, 0);
    ASSERT_TRUE(world.RunUntil([&] { return !small->StarAnim->sceneObject()->activeSelf(); }, 1.0));
  }
  EXPECT_TRUE(small->isComplete);
  EXPECT_EQ(play->curLvIndex, 1);
}

TEST_F(Chapter13Test, APieceWhoseSlotIsNotInItsBoxStillCounts) {
  Open();
  Piece1* piece = SortPiece(1, 0);
  auto* box = dynamic_cast<Box1*>(piece->Posobj.get());
  // The index is set one past the last slot picture. The drop must still be counted and the mask
  // must still lift, with no slot lit.
  piece->index = static_cast<int>(box->correctImg.size());
  Drag(piece->sceneObject(), box->sceneObject());
  EXPECT_EQ(box->curCompleteCount, 1);
  for (const auto& slot : box->correctImg) EXPECT_FALSE(slot->activeSelf());
  Settle();
}

TEST_F(Chapter13Test, WhileNoBoxIsFullPiecesFollowTheirListsOnceOneIsFullTheRestGoToTheOtherAndAllFullLightsTheButton) {
  Open();
  JumpTo(2);
  Box2* box0 = SplitBox(2, 0, 0);
  Box2* box1 = SplitBox(2, 0, 1);
  EXPECT_TRUE(Gray(2, 0)->activeSelf());
  EXPECT_FALSE(Light(2, 0)->activeSelf());
  // Piece 1 starts with the first box only.
  const size_t errors = Started(C::ErrorVoice);
  // Refused because box 1 is not in this piece's Posobj list, although the box is empty and has
  // room.
  Drag(SplitPiece(2, 0, 1)->sceneObject(), box1->sceneObject());
  EXPECT_EQ(box1->curCompleteCount, 0);
  EXPECT_EQ(Started(C::ErrorVoice), errors + 1);
  EXPECT_FALSE(MaskShown(page)) << "no mask for the error sound";
  EXPECT_TRUE(SplitPiece(2, 0, 1)->sceneObject()->activeSelf());
  // Piece 2 may go either way; into the second box it goes.
  Place(2, 0, {{}, {2}});
  EXPECT_EQ(box1->curIndex, std::vector<int>{2});
  // Pieces 0 and 1 fill the first box: the unplaced piece 3, which could go either way, now takes only
  // the second box.
  Place(2, 0, {{0}});
  EXPECT_TRUE(Gray(2, 0)->activeSelf());
  // Box 0 holds one piece of its two here, so piece 3 must keep both choices. Redirecting starts
  // when a box is full, not when it gets its first piece.
  ASSERT_EQ(SplitPiece(2, 0, 3)->Posobj.size(), 2u);
  Place(2, 0, {{1}});
  EXPECT_TRUE(box0->isComplete);
  // Piece 1 was the second in box 0, which is now full, so the list of the unplaced piece 3
  // shrinks from two boxes to box 1 alone.
  ASSERT_EQ(SplitPiece(2, 0, 3)->Posobj.size(), 1u);
  EXPECT_EQ(SplitPiece(2, 0, 3)->Posobj[0].get(), box1);
  EXPECT_TRUE(Gray(2, 0)->activeSelf());
  EXPECT_FALSE(Light(2, 0)->activeSelf());
  Drag(SplitPiece(2, 0, 3)->sceneObject(), box0->sceneObject());
  EXPECT_EQ(box0->curCompleteCount, 2) << "a full box takes no more";
  EXPECT_EQ(Started(C::ErrorVoice), errors + 2);
  Place(2, 0, {{}, {3}});
  EXPECT_TRUE(Light(2, 0)->activeSelf());
  EXPECT_FALSE(Gray(2, 0)->activeSelf());
  // ...and the other side's pieces are not touched.
  EXPECT_EQ(SplitPiece(2, 1, 0)->Posobj.size(), 1u);
  EXPECT_EQ(SplitPiece(2, 1, 2)->Posobj.size(), 2u);
  EXPECT_TRUE(Gray(2, 1)->activeSelf());
  // The pictures of the placed pieces come into the boxes in order of arrival.
  world.RunFor(1.0);
  EXPECT_TRUE(box1->correctImg[0]->sceneObject()->activeSelf());
  // Piece 2 arrived in box 1 before piece 3, so it takes picture 0 and piece 3 takes picture 1.
  // Comparing the pointers checks that the very same sprite is used.
  EXPECT_EQ(box1->correctImg[0]->sprite.get(),
            SplitPiece(2, 0, 2)->sceneObject()->GetComponent<engine::ui::Image>()->sprite.get());
  EXPECT_EQ(box1->correctImg[1]->sprite.get(),
            SplitPiece(2, 0, 3)->sceneObject()->GetComponent<engine::ui::Image>()->sprite.get());
}

// A box counts as full in the call that places its last piece: the side's other pieces are sent on
// before anything loads, so a quick next drop (there is no mask) cannot overfill it.
TEST_F(Chapter13Test, TheBoxIsFullAndTheOthersAreSentOnInTheCallThatPlacesItsLastPiece) {
  Open();
  JumpTo(2);
  Box2* box0 = SplitBox(2, 1, 0);
  Box2* box1 = SplitBox(2, 1, 1);
  // Succ is called directly and no frame runs between the calls, so a result that waited for a
  // picture to load would fail here. As no drag takes place, the test sets isDragComplete itself
  // to mark the pieces as placed.
  box0->Succ(2);
  SplitPiece(2, 1, 2)->isDragComplete = true;
  box0->Succ(3);
  SplitPiece(2, 1, 3)->isDragComplete = true;
  EXPECT_TRUE(box0->isComplete);
  for (int p : {0, 1}) {
    // Piece 0 of this side starts with a single box, the first one, as SplitBoth's opening drop
    // shows. Having box 1 here means that the list was replaced, not merely cut down.
    ASSERT_EQ(SplitPiece(2, 1, p)->Posobj.size(), 1u) << p;
    EXPECT_EQ(SplitPiece(2, 1, p)->Posobj[0].get(), box1) << p;
  }
  box1->Succ(0);
  box1->Succ(1);
  EXPECT_TRUE(Light(2, 1)->activeSelf()) << "lit at once";
}

TEST_F(Chapter13Test, AWrongPairIsFoundByTheFirstPiecesPartner) {
  Open();
  JumpTo(2);
  RChapter13Type2Play* level = Split(2);
  // On the template piece 0's partner is 3 and piece 1's is 2 (and back).
  ASSERT_EQ(level->GetErrorIndex(0, 0), 3);
  ASSERT_EQ(level->GetErrorIndex(0, 1), 2);
  // -1 stands for no partner, and the cases with pieces 7 and 8 below rely on it.
  EXPECT_EQ(level->GetErrorIndex(0, 7), -1);
  struct Case {
    std::vector<int> first, second;
    bool wrong;
  };
  // Each box is judged alone: the first entry that has a partner sets the number to look for among
  // the entries after it. In {0, 3} piece 0 looks for 3 and finds it, so the split is wrong. In
  // {1, 0, 3} piece 1 looks for 2, so the pair 0 and 3 goes unnoticed. In {7, 8, 0} the search
  // starts at 0, with nothing after it.
  const Case cases[] = {
      {{0, 1}, {2, 3}, false},   // by shape
      {{0, 2}, {1, 3}, false},   // by pattern
      {{0, 3}, {1, 2}, true},    // the first piece's partner
      {{1, 0}, {3, 2}, false},   // neither first piece meets its partner
      {{2, 0}, {3, 1}, false},   //
      {{3, 1}, {2, 0}, false},   //
      {{1, 2}, {0, 3}, true},    // found in the first box already
      {{2, 3}, {0, 1}, false},   //
      {{1, 0, 3}, {}, false},    // a third piece is compared only with the first's partner
      {{0, 1, 3}, {}, true},     //
      {{7, 0, 3}, {}, true},     // no piece numbered 7: the next entry's partner is used
      {{7, 8, 0}, {}, false},    //
  };
  auto boxes = level->BoxesOf(0);
  for (const Case& c : cases) {
    // The lists are written straight into the boxes, which allows rows that drags would not
    // produce, such as three pieces in one box or a piece numbered 7.
    boxes[0]->curIndex = c.first;
    boxes[1]->curIndex = c.second;
    // On a failure the message reads c.first[0], so a new case needs at least one piece in its
    // first box.
    EXPECT_EQ(level->IsNeedRevert(0, boxes), c.wrong) << c.first.size() << " " << c.first[0];
  }
}

TEST_F(Chapter13Test, AWrongConfirmEmptiesTheSideFreesEveryPieceAndKeepsTheButtonLit) {
  Open();
  JumpTo(2);
  Box2* box0 = SplitBox(2, 0, 0);
  Box2* box1 = SplitBox(2, 0, 1);
  // Both boxes hold a partner pair here, 0 with 3 and 1 with 2, which makes the split wrong. The
  // second that follows lets the pictures arrive, so the reset has something to hide.
  Place(2, 0, {{0, 3}, {1, 2}});
  world.RunFor(1.0);
  ASSERT_TRUE(Light(2, 0)->activeSelf());
  Confirm(2, 0);
  EXPECT_TRUE(Logged("[rubbish] chapter 13 side 0 split wrong"));
  EXPECT_TRUE(MaskShown(page));
  for (Box2* box : {box0, box1}) {
    EXPECT_FALSE(box->isComplete);
    EXPECT_EQ(box->curCompleteCount, 0);
    EXPECT_TRUE(box->curIndex.empty());
    for (const auto& image : box->correctImg) EXPECT_FALSE(image->sceneObject()->activeSelf());
  }
  for (int p = 0; p < 4; ++p) {
    Piece2* piece = SplitPiece(2, 0, p);
    EXPECT_TRUE(piece->sceneObject()->activeSelf()) << p;
    EXPECT_TRUE(piece->isDrag) << p;
    EXPECT_FALSE(piece->isDragComplete) << p;
    EXPECT_EQ(piece->canvasGroup->alpha, 1.0f) << p;
    // After a reset each piece may go into either box. That is wider than at the start of the
    // level, when piece 1 was allowed in the first box only.
    ASSERT_EQ(piece->Posobj.size(), 2u) << p;
    EXPECT_EQ(piece->Posobj[0].get(), box0);
    EXPECT_EQ(piece->Posobj[1].get(), box1);
  }
  EXPECT_TRUE(Light(2, 0)->activeSelf()) << "the button stays lit";
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chpater13Type2Error) == 1; }, 0.5));
  Settle(2.0);
  // A press before the boxes are full does nothing.
  Place(2, 0, {{}, {0}});
  // The button is still lit but the side holds one piece of four, so the press must neither play
  // the error clip again nor complete the side.
  Confirm(2, 0);
  world.RunFor(0.5);
  EXPECT_EQ(Started(C::Chpater13Type2Error), 1u);
  EXPECT_FALSE(Split(2)->isCompleteLeft);
  EXPECT_EQ(box1->curIndex, std::vector<int>{0}) << "piece 0 goes into the second box now";
}

TEST_F(Chapter13Test, TheRightSplitsPraiseByTheConditionAndTheLevelEndsAtTheEndOfTheSecondSidesSuccess) {
  Open();
  JumpTo(2);
  Place(2, 0, {{2, 3}, {0, 1}});  // the condition's pieces together, in the second box
  Confirm(2, 0);
  EXPECT_TRUE(Split(2)->isCompleteLeft);
  EXPECT_FALSE(Light(2, 0)->activeSelf());
  EXPECT_FALSE(Gray(2, 0)->activeSelf());
  EXPECT_TRUE(MaskShown(page));
  for (int b : {0, 1}) EXPECT_TRUE(SplitBox(2, 0, b)->StarAnim->sceneObject()->activeSelf()) << b;
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter13Lv2Succ1) == 1; }, 0.5));
  // The 4 s are measured from the start of the clip, so the time it takes to begin does not blur
  // the checks at 3.9 s and 4.1 s.
  const double praised = engine::Time::time();
  world.RunFor(1.2);
  for (int b : {0, 1}) EXPECT_FALSE(SplitBox(2, 0, b)->StarAnim->sceneObject()->activeSelf()) << b;
  RunTo(praised + 3.9);
  EXPECT_TRUE(MaskShown(page)) << "4 s, not the clip's 2 s";
  RunTo(praised + 4.1);
  EXPECT_FALSE(MaskShown(page));
  EXPECT_EQ(play->curLvIndex, 1) << "the right side is still to do";
  // Pieces 0 and 1 are in different boxes, so neither box contains the condition and the second
  // praise clip is due, although the split is right.
  Place(2, 1, {{0, 2}, {1, 3}});
  Confirm(2, 1);
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter13Lv2Succ2) == 1; }, 0.5));
  const double second = engine::Time::time();
  EXPECT_EQ(Started(C::Chapter13Lv2Succ1), 1u);
  RunTo(second + 3.9);
  EXPECT_EQ(play->curLvIndex, 1);
  RunTo(second + 4.1);
  EXPECT_EQ(play->curLvIndex, 2);
  EXPECT_EQ(ShownLevels(), std::vector<int>{2});
  // Level 4 praises with its own pair of clips.
  Settle();
  SortAll(3);
  Settle();
  // The pair is dropped as 1, then 0, and still earns the first clip, because the order within a
  // box does not count.
  Place(4, 0, {{1, 0}, {2, 3}});
  Confirm(4, 0);
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter13Lv4Succ1) == 1; }, 0.5));
  Settle(8.0);
  Place(4, 1, {{0, 2}, {1, 3}});
  Confirm(4, 1);
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter13Lv4Succ2) == 1; }, 0.5));
}

// The clips and the picture are removed before Open, since the first narration is requested while
// the chapter opens. The star burst can be cleared only afterwards, when the page exists.
TEST_F(Chapter13Test, WithoutItsCluesAndPicturesTheChapterStillEnds) {
  for (const char* clip : {C::Chapter13KCB, C::Chapter13Move, C::CorrectVoice, C::Chapter13Type2KCB, C::Chapter13Lv2Succ1})
    RemoveAsset(clip);
  RemoveAsset(C::Chapter13Lv2LeftRes0);
  Open();
  At<Box1>("Level1/Boxes/Big")->StarAnim = nullptr;
  // Only the big box has lost its burst. The timeouts inside SortAll fail if its pieces no longer
  // lift the mask or no longer report the box as full.
  SortAll(1);
  EXPECT_TRUE(Logged("[rubbish] chapter 13: the star burst has no skeleton"));
  Settle();
  SplitBoth(2);
  EXPECT_EQ(play->curLvIndex, 2);
  EXPECT_TRUE(Logged(std::string("[rubbish] chapter 13: no picture at ") + C::Chapter13Lv2LeftRes0));
}

}  // namespace
}  // namespace orvo::rubbish
