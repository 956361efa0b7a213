// Chapter 16 on its shipped page, on fixed seeds: the first view of a landmark never matches its photo and
// every opening draws anew; a match takes the photo once (shutter, then the landmark's voice, then the
// hint at "next"); "next" before the match only clicks, after the last match the page is recorded.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "subgames/train/chapter16/Chapter16.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Runs the cases on page 17 with fixture clips of known length. Open stores the page and its play
// in raw pointers that the helpers read, so a test calls it first, and again after leaving the
// page. The clip lengths set the timing measured below: 0.5 s of shutter and 1 s of voice bring
// the hint about 1.5 s after a match.
class Chapter16Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::Chapter16KCB1, 1.0);
    Clip(C::Chapter16KCB2, 1.0);
    Clip(C::Chapter16PhotoVoice, 0.5);
    Clip(C::Chapter16ClickVoice, 0.5);
    for (auto* voice : {C::Chapter16Zhonglou, C::Chapter16Gulou, C::Chapter16DaYanTa, C::Chapter16XxiaoYanTa}) Clip(voice, 1.0);
  }
  void Open(bool waitOpening = true) {
    // Enter runs only on the first call, so a loop can leave for page 16 and call Open again.
    if (Nav() == nullptr) Enter();
    Goto(17);
    page = Page<Chapter16MainUI>();
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->levels.size(), 4u);
    if (waitOpening) {
      ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 3.0));
    }
  }
  Chapter16LevelPlay* Level() const { return play->GetPlayLevel(); }
  // Gives the index of the one active image, or -1 when none is active. A second active image
  // fails the expectation, and the later index is returned.
  static int Shown(const std::vector<engine::ui::Image*>& images) {
    int shown = -1;
    for (size_t i = 0; i < images.size(); ++i) {
      if (!images[i]->sceneObject()->activeSelf()) continue;
      EXPECT_EQ(shown, -1) << "one image at a time";
      shown = static_cast<int>(i);
    }
    return shown;
  }
  // The order top, left, right has to follow the numeric values of EAngleType, because the cases
  // compare this index with the enum cast to int.
  static int PhotoShown(const Chapter16LevelPlay& l) { return Shown({l.photoTopImg.get(), l.photoLeftImg.get(), l.photoRightImg.get()}); }
  static int ViewShown(const Chapter16LevelPlay& l) { return Shown({l.buildTopImg.get(), l.buildLeftImg.get(), l.buildRightImg.get()}); }
  engine::ui::Button* AngleButton(EAngleType angle) const {
    switch (angle) {
      case EAngleType::Top: return play->topBtn.get();
      case EAngleType::Left: return play->leftBtn.get();
      case EAngleType::Right: return play->rightBtn.get();
    }
    return nullptr;
  }
  void Press(engine::ui::Button* button) { Tap(button->sceneObject()); }
  // Presses the photo's angle and waits until the hint at "next" shows.
  void Match() {
    Press(AngleButton(Level()->correctType));
    ASSERT_TRUE(world.RunUntil([&] { return play->guideGo->activeSelf(); }, 3.0));
  }

  Chapter16MainUI* page = nullptr;
  Chapter16MainPlay* play = nullptr;
};

TEST_F(Chapter16Test, TheFirstViewNeverMatchesThePhotoAndEveryOpeningDrawsAnew) {
  Enter();
  std::set<std::vector<std::tuple<BuildType, EAngleType, EAngleType>>> draws;
  std::set<BuildType> firsts;
  std::set<EAngleType> photos;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    // The seed is set before the page opens, since the opening makes the draw. Open(false) lets
    // the draw be read at once, with nothing pressed yet.
    engine::Random::InitState(seed);
    Open(false);
    std::vector<std::tuple<BuildType, EAngleType, EAngleType>> draw;
    std::set<BuildType> types;
    for (size_t i = 0; i < play->levels.size(); ++i) {
      const Chapter16LevelPlay& level = *play->levels[i];
      types.insert(level.buildType);
      EXPECT_EQ(level.sceneObject()->activeSelf(), i == 0) << "the first landmark alone";
      EXPECT_EQ(PhotoShown(level), static_cast<int>(level.correctType));
      EXPECT_EQ(ViewShown(level), static_cast<int>(level.ShownAngle()));
      EXPECT_NE(level.ShownAngle(), level.correctType) << "the first view is never the photo's";
      EXPECT_FALSE(level.isComplete);
      draw.emplace_back(level.buildType, level.correctType, level.ShownAngle());
      photos.insert(level.correctType);
    }
    EXPECT_EQ(types.size(), 4u);
    draws.insert(draw);
    firsts.insert(play->levels[0]->buildType);
    EXPECT_FALSE(play->effNode->activeSelf());
    EXPECT_FALSE(play->guideGo->activeSelf());
    // Leaving for page 16 makes the next Goto(17) a new opening with a draw of its own.
    Goto(16);
  }
  // A draw is the ordered list of landmarks with photo and first view, so the same landmarks in
  // another order count as new. Seven of eight tolerates one repeat.
  EXPECT_GE(draws.size(), 7u) << "order, photos and first views change from opening to opening";
  EXPECT_GE(firsts.size(), 3u) << "the landmarks come in a new order";
  EXPECT_EQ(photos.size(), 3u) << "every angle is a photo's";
}

TEST_F(Chapter16Test, AMatchTakesThePhotoOnceThenTheVoiceThenTheHintAtNext) {
  engine::Random::InitState(3);
  Open(false);
  EXPECT_TRUE(page->MaskActive());
  Press(play->topBtn.get());
  Press(play->leftBtn.get());
  EXPECT_EQ(Single(C::Chapter16ClickVoice), 0u) << "the buttons wait under the mask for the opening";
  ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 2.5));
  EXPECT_EQ(Single(C::Chapter16KCB2), 1u);
  Chapter16LevelPlay* level = Level();
  const EAngleType first = level->ShownAngle();
  // The angle already shown, then the third angle: clicks only.
  Press(AngleButton(first));
  EXPECT_EQ(Single(C::Chapter16ClickVoice), 1u);
  // The three angles have the values 0, 1 and 2, which sum to 3, so taking away two different ones
  // leaves the third: first 0 and photo 2 give 3 - 0 - 2 = 1.
  const EAngleType third = static_cast<EAngleType>(3 - static_cast<int>(first) - static_cast<int>(level->correctType));
  Press(AngleButton(third));
  EXPECT_EQ(ViewShown(*level), static_cast<int>(third));
  EXPECT_EQ(Single(C::Chapter16ClickVoice), 2u);
  EXPECT_EQ(Single(C::Chapter16PhotoVoice), 0u);
  EXPECT_FALSE(level->isComplete);

  Press(AngleButton(level->correctType));
  EXPECT_EQ(ViewShown(*level), static_cast<int>(level->correctType));
  EXPECT_TRUE(level->isComplete);
  EXPECT_EQ(Single(C::Chapter16PhotoVoice), 1u);
  EXPECT_TRUE(play->effNode->activeSelf()) << "the photo's flash";
  EXPECT_TRUE(page->MaskActive());
  const std::string voice = Chapter16LevelPlay::VoiceOf(level->buildType);
  // The shutter clip lasts 0.5 s: at 0.3 s the voice must not have begun, at 0.6 s it must have.
  world.RunFor(0.3);
  EXPECT_EQ(Single(voice), 0u) << "the voice after the shutter";
  world.RunFor(0.3);
  EXPECT_EQ(Single(voice), 1u);
  EXPECT_TRUE(play->effNode->activeSelf());
  // About 1.3 s after the match the 1 s voice is still running, so there is no hint yet. The next
  // 0.4 s pass its end at about 1.5 s.
  world.RunFor(0.7);
  EXPECT_FALSE(play->guideGo->activeSelf());
  world.RunFor(0.4);
  EXPECT_FALSE(play->effNode->activeSelf());
  EXPECT_TRUE(play->guideGo->activeSelf()) << "the hint points at next";
  EXPECT_FALSE(page->MaskActive());

  // Turning on after the match: the view turns, no second photo.
  Press(AngleButton(first));
  EXPECT_EQ(ViewShown(*level), static_cast<int>(first));
  Press(AngleButton(level->correctType));
  world.RunFor(2.0);
  EXPECT_EQ(Single(C::Chapter16PhotoVoice), 1u);
  EXPECT_EQ(Single(voice), 1u);
  // Two clicks before the match, the matching press itself and two turns after it make five.
  EXPECT_EQ(Single(C::Chapter16ClickVoice), 5u);
}

TEST_F(Chapter16Test, NextBeforeTheMatchOnlyClicksAndAfterTheLastMatchThePageIsRecorded) {
  engine::Random::InitState(5);
  Open();
  std::vector<BuildType> seen;
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    Chapter16LevelPlay* level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level, play->levels[k].get());
    seen.push_back(level->buildType);
    // The count is taken anew each round because Match adds a click as well.
    const size_t clicks = Single(C::Chapter16ClickVoice);
    Press(play->nextBtn.get());
    EXPECT_EQ(Single(C::Chapter16ClickVoice), clicks + 1);
    EXPECT_EQ(Level(), level) << "next waits for the match";
    Match();
    // The fourth round stops after its match, which leaves the press that records the page to the
    // end of the test.
    if (k < 3) {
      Press(play->nextBtn.get());
      EXPECT_FALSE(play->guideGo->activeSelf());
      for (size_t i = 0; i < 4; ++i) EXPECT_EQ(play->levels[i]->sceneObject()->activeSelf(), i == k + 1) << i;
      EXPECT_EQ(RecordFile(), "");
    }
  }
  EXPECT_EQ(std::set<BuildType>(seen.begin(), seen.end()).size(), 4u);
  Press(play->nextBtn.get());
  EXPECT_NE(RecordFile().find(R"({"SceneID":17,"Finished":true})"), std::string::npos) << RecordFile();
}

TEST_F(Chapter16Test, ALandmarkVoiceThatDoesNotLoadStillBringsTheHint) {
  // All four voices are removed because the draw decides which landmark comes first.
  for (auto* voice : {C::Chapter16Zhonglou, C::Chapter16Gulou, C::Chapter16DaYanTa, C::Chapter16XxiaoYanTa}) RemoveClip(voice);
  RemoveClip(C::Chapter16PhotoVoice);
  Open();
  Press(AngleButton(Level()->correctType));
  // With both clips in place the hint would take 1.5 s, so a limit of 1 s shows that nothing waits
  // for the missing ones.
  ASSERT_TRUE(world.RunUntil([&] { return play->guideGo->activeSelf(); }, 1.0));
  EXPECT_FALSE(page->MaskActive());
  Press(play->nextBtn.get());
  EXPECT_TRUE(play->levels[1]->sceneObject()->activeSelf());
}

}  // namespace
}  // namespace orvo::train
