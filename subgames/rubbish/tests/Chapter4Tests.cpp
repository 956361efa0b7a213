// Chapter 4 on its shipped page: each driver dragged into the cab of his colour speaks, the mask is up
// meanwhile, and the chapter ends 3 s after the last cab counts as complete.
#include <gtest/gtest.h>

#include "subgames/rubbish/chapter4/RChapter4MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;

// The fixture for the cab tests. Open waits until the opening mask is down, because the mask would
// take the first drag. Drivers and cabs are then looked up by colour name, and the tests compare
// the state objects of the cab with the voices started.
class Chapter4Test : public testing::RubbishChapter {
 protected:
  void Open() {
    page = OpenChapter<RChapter4MainUI>(4);
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(UntilMaskHidden(page));
  }
  // The lookup also finds an inactive driver, so he can still be checked after his cab has taken
  // him.
  engine::SceneObject* Driver(const std::string& colour) const {
    return &page->transform().Find("mMainPlay/Drivers/Driver" + colour)->object();
  }
  RChapter4ResponseItem* Cab(const std::string& colour) const {
    return page->transform().Find("mMainPlay/Trucks/" + colour + "/Cab")->object().GetComponent<RChapter4ResponseItem>();
  }
  RChapter4MainUI* page = nullptr;
  RChapter4MainPlay* play = nullptr;
};

// A plain test without the fixture: VoiceOf is static and needs no page. 7 and -1 lie outside the
// four colours 0 to 3 and must fall back to the red voice.
TEST(Chapter4Voices, EachColourHasItsDriversVoiceAndAnyOtherValueTheRedOne) {
  struct Case {
    int type;
    const char* voice;
  };
  for (const Case& c : {Case{0, C::Chapter4RedVoice}, Case{1, C::Chapter4BlueVoice}, Case{2, C::Chapter4YellowVoice},
                        Case{3, C::Chapter4GreenVoice}, Case{7, C::Chapter4RedVoice}, Case{-1, C::Chapter4RedVoice}}) {
    EXPECT_STREQ(RChapter4ResponseItem::VoiceOf(static_cast<EChapter4Type>(c.type)), c.voice) << c.type;
  }
}

TEST_F(Chapter4Test, TheMaskIsUpWhileADriverSpeaksSoNoSecondDriverCanBeDropped) {
  Open();
  for (const char* colour : {"Red", "Blue", "Yellow", "Green"}) EXPECT_TRUE(Cab(colour)->noneState->activeSelf());
  Drag(Driver("Red"), Cab("Red")->sceneObject());
  EXPECT_TRUE(MaskShown(page));
  EXPECT_FALSE(Driver("Red")->activeSelf()) << "hidden at once";
  EXPECT_TRUE(Cab("Red")->hasPeopleState->activeSelf());
  EXPECT_FALSE(Cab("Red")->noneState->activeSelf());
  EXPECT_TRUE(Cab("Red")->EffNode->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter4RedVoice) == 1; }, 1.0));
  Drag(Driver("Blue"), Cab("Blue")->sceneObject());
  EXPECT_TRUE(Driver("Blue")->activeSelf()) << "the mask took the touch";
  EXPECT_FALSE(Cab("Blue")->hasPeopleState->activeSelf());
  ASSERT_TRUE(UntilMaskHidden(page, 3.0));
  // The same drag as before, now with the mask down. That it works shows the mask alone stopped
  // the first try.
  Drag(Driver("Blue"), Cab("Blue")->sceneObject());
  EXPECT_TRUE(Cab("Blue")->hasPeopleState->activeSelf());
}

TEST_F(Chapter4Test, AWrongCabSendsTheDriverBackWithTheWrongSound) {
  Open();
  Drag(Driver("Red"), Cab("Green")->sceneObject());
  world.RunFor(0.5);
  EXPECT_EQ(Started(C::ErrorVoice), 1u);
  EXPECT_TRUE(Driver("Red")->activeSelf());
  EXPECT_FALSE(Cab("Green")->hasPeopleState->activeSelf());
  EXPECT_FALSE(MaskShown(page));
}

TEST_F(Chapter4Test, TheChapterEndsThreeSecondsAfterTheLastCabCompletesOneSecondAfterItsVoice) {
  Open();
  for (const char* colour : {"Red", "Blue", "Yellow"}) {
    Drag(Driver(colour), Cab(colour)->sceneObject());
    ASSERT_TRUE(UntilMaskHidden(page, 4.0));
    // A cab counts as complete one second after its voice, so 1.1 s is just enough for the check
    // below.
    world.RunFor(1.1);
    EXPECT_TRUE(Cab(colour)->IsComplete()) << colour;
  }
  Drag(Driver("Green"), Cab("Green")->sceneObject());
  ASSERT_TRUE(UntilMaskHidden(page, 4.0));
  // The mask goes down when the voice ends, so this moment is the zero point. The cab completes at
  // +1 s and the chapter ends 3 s later, at +4 s; the checks at 0.9, 1.1, 3.9 and 4.2 s stand on
  // either side of both.
  const double voiceEnd = engine::Time::time();
  RunTo(voiceEnd + 0.9);
  EXPECT_FALSE(Cab("Green")->IsComplete());
  RunTo(voiceEnd + 1.1);
  EXPECT_TRUE(Cab("Green")->IsComplete());
  RunTo(voiceEnd + 3.9);
  // Page 5 is chapter 4 itself, and page 6 is the route hub that follows it.
  ASSERT_EQ(Nav()->CurrentProcedure, 5) << "still on the chapter";
  RunTo(voiceEnd + 4.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 6);
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"rChapter4","Finished":true}])");
}

}  // namespace
}  // namespace orvo::rubbish
