// Chapter 20, nine shoes into three boxes by a common feature: the feature table, a full box closed to
// the other shoes in the call that fills it, the confirm button lit when all are full, a wrong grouping
// that empties every box and frees every shoe without a mask, and the right grouping's clips and end.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "subgames/rubbish/chapter20/RChapter20MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;
using Play = RChapter20MainPlay;

TEST(Chapter20Tables, TheFirstFeatureOnWhichAllThreeShoesAgreeCounts) {
  struct Case {
    std::vector<int> first, second, third;
    int feature;
  };
  const Case cases[] = {
      {{0, 0, 0}, {2, 1, 2}, {2, 1, 0}, 1},  // the first digit
      {{1, 2, 0}, {2, 2, 2}, {0, 1, 2}, 2},  // the wearer
      {{1, 2, 0}, {2, 1, 2}, {0, 0, 0}, 3},  // the kind
      {{0, 0, 0}, {2, 2, 2}, {1, 1, 1}, 1},  // agreeing on more: the first of them
      {{1, 1, 1}, {1, 2, 2}, {1, 1, 1}, 1},  //
      {{0, 1, 2}, {2, 1, 1}, {2, 2, 0}, -1}, // mixed in every digit
      {{0, 0}, {2, 2}, {1, 1}, -1},          // two shoes are no group
      {{}, {}, {}, -1}};
  for (const Case& c : cases) EXPECT_EQ(Play::GetSatisfiedProperty(c.first, c.second, c.third), c.feature) << c.feature;
  EXPECT_STREQ(Play::SuccessClipOf(1), C::Chapter20Succ1Voice);
  EXPECT_STREQ(Play::SuccessClipOf(2), C::Chapter20Succ2Voice);
  EXPECT_STREQ(Play::SuccessClipOf(3), C::Chapter20Succ3Voice);
  EXPECT_STREQ(Play::SuccessClipOf(-1), "");
  Play play;
  play.initDic();
  EXPECT_EQ(play.imgDic.size(), 9u);
  EXPECT_EQ(play.GetImgUrl("022"), C::Chapter20ResItem0);
  EXPECT_EQ(play.GetImgUrl("121"), C::Chapter20ResItem8);
  EXPECT_THROW(play.GetImgUrl("000"), std::out_of_range);
}

// The shoes on the template: 0 "022", 1 "120", 2 "221", 3 "112", 4 "011", 5 "210", 6 "222", 7 "020", 8 "121".
const std::vector<std::vector<int>> kByKind = {{1, 5, 7}, {2, 4, 8}, {0, 3, 6}};
const std::vector<std::vector<int>> kByWearer = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
const std::vector<std::vector<int>> kByFirstDigit = {{0, 4, 7}, {1, 3, 8}, {2, 5, 6}};

class Chapter20Test : public testing::RubbishChapter {
 protected:
  void Open() {
    page = OpenChapter<RChapter20MainUI>(20, {kHarmfulRoute, kKitchenRoute, kRecyclablesRoute});
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(UntilMaskHidden(page, 6.0));
  }
  RChapter20DragItem* Shoe(int i) const { return play->shoes[static_cast<size_t>(i)].get(); }
  RChapter20ResponseItem* Box(int b) const { return play->boxes[static_cast<size_t>(b)].get(); }
  void Place(const std::vector<std::vector<int>>& groups) {
    for (size_t b = 0; b < groups.size(); ++b) {
      for (int s : groups[b]) {
        const int before = Box(static_cast<int>(b))->curCompleteCount;
        Drag(Shoe(s)->sceneObject(), Box(static_cast<int>(b))->sceneObject());
        ASSERT_EQ(Box(static_cast<int>(b))->curCompleteCount, before + 1) << "shoe " << s << " into box " << b;
      }
    }
  }
  bool Lit() const { return play->lightOk->activeSelf(); }
  bool Unlit() const { return play->grayOk->activeSelf(); }
  void Confirm() { Tap(play->lightOk->transform().Find("Button")->sceneObject()); }

  RChapter20MainUI* page = nullptr;
  Play* play = nullptr;
};

TEST_F(Chapter20Test, AFullBoxIsClosedToTheOtherShoesInTheCallThatFillsItAndAllFullLightTheButton) {
  Open();
  EXPECT_TRUE(Unlit());
  EXPECT_FALSE(Lit());
  Place({{1, 5}});
  EXPECT_EQ(Shoe(7)->Posobj.size(), 3u);
  // The third shoe: the box is full at once and the unplaced shoes take only the other two boxes.
  Box(0)->Succ("0_2_0");
  Shoe(7)->isDragComplete = true;
  EXPECT_TRUE(Box(0)->isComplete);
  for (int s : {0, 2, 3, 4, 6, 8}) {
    ASSERT_EQ(Shoe(s)->Posobj.size(), 2u) << s;
    EXPECT_EQ(Shoe(s)->Posobj[0].get(), Box(1));
    EXPECT_EQ(Shoe(s)->Posobj[1].get(), Box(2));
  }
  const size_t errors = Started(C::ErrorVoice);
  Drag(Shoe(0)->sceneObject(), Box(0)->sceneObject());
  EXPECT_EQ(Box(0)->curCompleteCount, 3) << "a full box takes no more";
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::ErrorVoice) == errors + 1; }, 0.5));
  EXPECT_TRUE(Shoe(0)->sceneObject()->activeSelf());
  Place({{}, {2, 4, 8}});
  EXPECT_TRUE(Unlit());
  Place({{}, {}, {0, 3, 6}});
  EXPECT_TRUE(Lit());
  EXPECT_FALSE(Unlit());
  // The pictures of the placed shoes in their boxes, in order of arrival.
  world.RunFor(1.0);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Box(2)->correctImg[static_cast<size_t>(k)]->sceneObject()->activeSelf()) << k;
  EXPECT_EQ(Box(2)->correctList, (std::vector<std::string>{"0_2_2", "1_1_2", "2_2_2"}));
}

TEST_F(Chapter20Test, AWrongGroupingEmptiesEveryBoxUnlightsTheButtonAndFreesEveryShoeWithoutAMask) {
  Open();
  Place(kByKind);
  world.RunFor(0.5);
  // The third box agreeing on another feature (the first digit): wrong, though each box agrees on one.
  Box(2)->correctList = {"0_2_2", "0_1_1", "0_2_0"};
  Confirm();
  EXPECT_TRUE(Logged("[rubbish] chapter 20 grouping wrong"));
  EXPECT_FALSE(MaskShown(page));
  EXPECT_TRUE(Unlit());
  EXPECT_FALSE(Lit());
  for (int b = 0; b < 3; ++b) {
    EXPECT_FALSE(Box(b)->isComplete) << b;
    EXPECT_EQ(Box(b)->curCompleteCount, 0) << b;
    EXPECT_TRUE(Box(b)->correctList.empty()) << b;
    for (const auto& image : Box(b)->correctImg) EXPECT_FALSE(image->sceneObject()->activeSelf()) << b;
  }
  for (int s = 0; s < 9; ++s) {
    EXPECT_TRUE(Shoe(s)->sceneObject()->activeSelf()) << s;
    EXPECT_TRUE(Shoe(s)->isDrag) << s;
    EXPECT_FALSE(Shoe(s)->isDragComplete) << s;
    EXPECT_EQ(Shoe(s)->Posobj.size(), 3u) << s;
  }
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter20ErrorVoice) == 1; }, 0.5));
  // The child may drag again while the clip plays; a box mixed in every digit is wrong too.
  Place({{0, 3, 5}, {1, 2, 8}, {4, 6, 7}});
  ASSERT_TRUE(Lit());
  Confirm();
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter20ErrorVoice) == 2; }, 0.5));
  EXPECT_TRUE(Unlit());
  EXPECT_EQ(Box(0)->curCompleteCount, 0);
}

TEST_F(Chapter20Test, GroupedByKindTheStarsTheKindsClipTheClosingClipAndTheResultEndTheChapter) {
  Open();
  Place(kByKind);
  Confirm();
  EXPECT_TRUE(Logged("[rubbish] chapter 20 grouped by feature 3"));
  EXPECT_FALSE(Lit());
  EXPECT_FALSE(Unlit());
  for (int b = 0; b < 3; ++b) EXPECT_TRUE(Box(b)->StarAnim->activeSelf()) << b;
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter20Succ3Voice) == 1; }, 0.5));
  const double success = engine::Time::time();
  EXPECT_EQ(Started(C::Chapter20Succ1Voice) + Started(C::Chapter20Succ2Voice), 0u);
  RunTo(success + 1.9);
  EXPECT_FALSE(play->resultPart->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter20EndVoice) == 1; }, 0.5));
  const double closing = engine::Time::time();
  EXPECT_TRUE(play->resultPart->activeSelf());
  RunTo(closing + 2.4);
  EXPECT_FALSE(play->succImg->activeSelf());
  RunTo(closing + 2.6);
  EXPECT_TRUE(play->succImg->activeSelf());
  RunTo(closing + 5.4);
  EXPECT_EQ(Nav()->CurrentProcedure, 21);
  RunTo(closing + 5.7);
  EXPECT_EQ(Nav()->CurrentProcedure, 22);
  EXPECT_NE(RecordFile().find(R"({"SceneName":"rChapter20","Finished":true})"), std::string::npos) << RecordFile();
}

TEST_F(Chapter20Test, GroupedByTheFirstDigitOrByTheWearerPlaysThatFeaturesClip) {
  struct Case {
    const std::vector<std::vector<int>>* groups;
    int feature;
    const char* clip;
  };
  Open();
  // Each case's boxes are filled and confirmed as the child would; the previous case's end is cut off by
  // emptying the boxes (a wrong grouping would do the same).
  for (const Case& c : {Case{&kByFirstDigit, 1, C::Chapter20Succ1Voice}, Case{&kByWearer, 2, C::Chapter20Succ2Voice}}) {
    SCOPED_TRACE(c.feature);
    play->ResetState();
    Place(*c.groups);
    Confirm();
    EXPECT_TRUE(Logged("[rubbish] chapter 20 grouped by feature " + std::to_string(c.feature)));
    ASSERT_TRUE(world.RunUntil([&] { return Started(c.clip) == 1; }, 0.5));
    play->StopAllRoutines();
  }
}

TEST_F(Chapter20Test, WithoutAShoesPictureOrTheClipsTheGroupingStillEnds) {
  for (const char* missing : {C::Chapter20ResItem0, C::Chapter20PutVoice, C::Chapter20Succ3Voice, C::Chapter20EndVoice})
    RemoveAsset(missing);
  Open();
  Place(kByKind);
  Confirm();
  EXPECT_TRUE(Logged(std::string("[rubbish] chapter 20: no picture at ") + C::Chapter20ResItem0));
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 22; }, 5.0));
}

}  // namespace
}  // namespace orvo::rubbish
