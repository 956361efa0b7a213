// The start and end pages on the shipped content, and the record they and the chapters write.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "subgames/rubbish/tests/RubbishWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;

// Walks the navigator from the start page to the end page without playing the chapters between.
// Enter and Next hide the base versions so that the chapter numbers are overwritten before each
// step. The waits in the tests are tuned to the shipped videos, so a longer or shorter video means
// new numbers here.
class StartEndTest : public testing::RubbishVisit {
 protected:
  // The chapters on the way are stand-ins, or open nothing.
  void Enter() {
    // The base call has to come first: it waits for the start page, and Chapters edits a table
    // that belongs to the navigator.
    RubbishVisit::Enter();
    Chapters();
  }
  // Choosing a route appends pages with their real classes, so the table is overwritten again
  // before each press. The three frames let the press take effect.
  void Next() {
    Chapters();
    Nav()->BtnNextClicked();
    world.Step(3);
  }
  // Music on the background channel, as chapter 1 starts it.
  void PlayMusic() {
    // An asset of another type casts to null and fails the check below, which leaves this helper
    // only and not the calling test.
    auto clip = std::dynamic_pointer_cast<engine::audio::AudioClip>(
        world.runtime().assets().Load(C::RubbishCarBGM, nullptr));
    ASSERT_NE(clip, nullptr);
    OrvoFramework::GameMain::Audio()->PlayBackgroundMusic(clip, true, 1.0f);
  }
  void Chapters() { chaptersOpenNothing ? Unbuild() : Stub(); }
  // Set it before Enter, which already applies the choice once.
  bool chaptersOpenNothing = false;
  bool MusicPlaying() { return OrvoFramework::GameMain::Audio()->IsBackgroundPlaying(); }
  // Opens the end page by routes chosen in `order`.
  void ToEndPage(std::initializer_list<RubbishType> order) {
    Enter();
    // Records the key directly, so the walk does not wait for the opening video.
    RecordAndPressNext("start");
    while (Nav()->CurrentProcedure < 6) Next();
    // Number 6 is the hub. Each call appends that route's pages, so the order given here decides
    // the numbers that follow.
    for (RubbishType route : order) {
      if (route == RubbishType::HarmfulRubbish) Nav()->SetHarmfulRubbishRoad();
      if (route == RubbishType::KitchenRubbish) Nav()->SetKitchenRubbishRoad();
      if (route == RubbishType::Recyclables) Nav()->SetRecyclablesRoad();
    }
    // The end page's number depends on the routes appended, so it is looked up by key: 11 after
    // the recyclables route alone, 22 after all three. Zero means that no end page is listed.
    int end = 0;
    for (const auto& [number, key] : Nav()->MainTaskStrDic)
      if (key == "end") end = number;
    ASSERT_GT(end, 0);
    while (Nav()->CurrentProcedure < end) Next();
    // The page's template arrives through a load, so the number is reached before the page exists.
    ASSERT_TRUE(world.RunUntil([&] { return Page<RubbishCarMainTaskEnd>() != nullptr; }, 3.0));
  }
};

TEST_F(StartEndTest, TheStartPageRecordsOnlyWhenItsVideoEnds) {
  Enter();
  EXPECT_FALSE(NextShown());
  EXPECT_FALSE(PreShown());
  // The video is still running after 3 seconds and has ended before 6, so this check and the wait
  // below bracket its end.
  world.RunFor(3.0);
  EXPECT_FALSE(std::filesystem::exists(RecordPath())) << "the video still plays";
  EXPECT_EQ(Nav()->CurrentProcedure, 1);
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 2; }, 3.0));
  EXPECT_TRUE(world.log().Contains("[rubbish] opening video ended"));
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"start","Finished":true}])");
  EXPECT_TRUE(world.log().Contains("成功存储对象 " + RecordPath().string() + R"( [{"SceneName":"start","Finished":true}])"));
  // Saves counts the log lines of successful writes to this path, so this proves a single write
  // and not just the right final content.
  EXPECT_EQ(Saves(), 1u);
}

TEST_F(StartEndTest, OnALaterVisitNextLeavesTheStartPageEarlyWithoutASecondWrite) {
  // Written before Enter because the record is read while the visit starts. This direct write logs
  // nothing, so Saves stays at 0.
  testing::WriteFile(RecordPath(), R"([{"SceneName":"start","Finished":true}])");
  Enter();
  EXPECT_TRUE(world.log().Contains("成功读取对象 " + RecordPath().string()));
  ASSERT_TRUE(NextShown());
  world.RunFor(1.0);
  Next();
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
  EXPECT_EQ(Page<RubbishCarMainTaskStart>(), nullptr);
  // Runs past the moment the video would have ended, so a callback left over from the closed page
  // would show up as a save or a page change.
  world.RunFor(6.0);
  EXPECT_EQ(Saves(), 0u);
  EXPECT_EQ(Nav()->CurrentProcedure, 2) << "the closed start page pressed nothing";
  EXPECT_FALSE(world.log().Contains("[rubbish] opening video ended"));
}

TEST_F(StartEndTest, AMissingOpeningVideoCountsAsEnded) {
  // Comes before Enter, as the start page asks for its video when it opens.
  RemoveAsset(C::OpeningVideo);
  Enter();
  // The limit of 2 seconds is shorter than the shipped video, so passing shows that nothing waited
  // for it.
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 2; }, 2.0));
  EXPECT_TRUE(world.log().Contains("opening video " + std::string(C::OpeningVideo) + " is missing"));
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"start","Finished":true}])");
}

TEST_F(StartEndTest, TheClosingVoiceStartsWithTheStarWhenTheVideoEndsThenTheHubOpensAndTheMusicResumes) {
  ToEndPage({RubbishType::Recyclables});
  PlayMusic();
  auto* end = Page<RubbishCarMainTaskEnd>();
  EXPECT_FALSE(end->GetVariable("mWhiteStar")->activeSelf());
  // The closing video ends between 3.5 and 4.5 seconds: nothing may have started yet, and the star
  // must appear within the next second.
  world.RunFor(3.5);
  EXPECT_EQ(Started(C::ChapterEndVideoVoice), 0u);
  ASSERT_TRUE(world.RunUntil([&] { return end->GetVariable("mWhiteStar")->activeSelf(); }, 1.0));
  EXPECT_EQ(Started(C::ChapterEndVideoVoice), 1u) << "at the video's end, with the star";
  // The key is recorded after the voice, not at the video's end.
  EXPECT_FALSE(world.log().Contains(R"("SceneName":"end")"));
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->KeyOf(Nav()->CurrentProcedure) == "rChapter5"; }, 4.0));
  EXPECT_TRUE(world.log().Contains(R"({"SceneName":"end","Finished":true}])"));
  // Only one of the three routes is done, so the hub follows and the visit is not over.
  EXPECT_EQ(shell->subTaskOverCalls, 0);
  world.RunFor(2.5);
  EXPECT_TRUE(MusicPlaying()) << "closing the end page resumes the music";
}

TEST_F(StartEndTest, AsTheLastPageTheEndPageEndsTheVisitAndTheMusicStaysPaused) {
  ToEndPage({RubbishType::HarmfulRubbish, RubbishType::KitchenRubbish, RubbishType::Recyclables});
  // With all three routes appended nothing follows number 22, so completing it ends the visit
  // instead of pressing next.
  EXPECT_EQ(Nav()->CurrentProcedure, 22);
  PlayMusic();
  world.RunFor(2.5);
  ASSERT_TRUE(world.RunUntil([&] { return shell->subTaskOverCalls == 1; }, 8.0));
  EXPECT_NE(Page<RubbishCarMainTaskEnd>(), nullptr) << "it stays under the hub's result page";
  // Destroying the navigator stands for leaving the game. The music must not resume then, and the
  // end of the visit must not be reported twice.
  OrvoFramework::GameMain::UI()->DestroyUI<RubbishCarMainTaskHelperPage>();
  world.RunFor(2.5);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(shell->subTaskOverCalls, 1);
}

TEST_F(StartEndTest, WithoutItsClosingVoiceTheEndPageMovesOnAtTheVideosEnd) {
  RemoveAsset(C::ChapterEndVideoVoice);
  ToEndPage({RubbishType::Recyclables});
  // Five seconds cover the video, so the hub opens without a wait for a voice that never comes.
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->KeyOf(Nav()->CurrentProcedure) == "rChapter5"; }, 5.0));
  EXPECT_TRUE(world.log().Contains("未找到音频 " + std::string(C::ChapterEndVideoVoice)));
  EXPECT_TRUE(world.log().Contains(R"({"SceneName":"end","Finished":true}])"));
}

// An end page whose player has no clip counts its video as ended: the star and the voice come at once.
TEST_F(StartEndTest, AnEndPageWithoutItsVideoGoesStraightToTheVoice) {
  // Takes the shipped template, drops the clip from the player under the first child and serves
  // the result at the same address. It must be in place before the walk loads the page.
  const std::string address = C::TemplateOf("EndWindow");
  nlohmann::json page = nlohmann::json::parse(testing::ReadFile(testing::kPackageDir + "/" + address));
  for (auto& component : page["children"][0]["components"])
    if (component["type"] == "VideoPlayer") component.erase("clip");
  shell->assets[address] = OrvoFramework::Testing::TemplateFrom(address, page.dump());
  ToEndPage({RubbishType::Recyclables});
  world.Step(2);
  EXPECT_TRUE(world.log().Contains("closing video is missing"));
  EXPECT_TRUE(Page<RubbishCarMainTaskEnd>()->GetVariable("mWhiteStar")->activeSelf());
  EXPECT_EQ(Started(C::ChapterEndVideoVoice), 1u);
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->KeyOf(Nav()->CurrentProcedure) == "rChapter5"; }, 4.0));
  EXPECT_TRUE(world.log().Contains(R"({"SceneName":"end","Finished":true}])"));
}

// A closing video that ends before its voice has loaded waits for the voice.
TEST_F(StartEndTest, AVideoThatEndsBeforeTheVoiceArrivesWaitsForIt) {
  // Loads are held: pages on the way whose template would load would hold the walk.
  chaptersOpenNothing = true;
  // Loads are held only from the next line on, so the start page still opens normally.
  Enter();
  shell->holdLoads = true;
  RecordAndPressNext("start");
  while (Nav()->CurrentProcedure < 6) Next();
  Nav()->SetRecyclablesRoad();
  while (Nav()->CurrentProcedure < 11) Next();
  // Lets the page through while its voice stays held, which sets up the order under test.
  ASSERT_TRUE(shell->ReleaseLoad(C::TemplateOf("EndWindow")));
  ASSERT_TRUE(world.RunUntil([&] { return Page<RubbishCarMainTaskEnd>() != nullptr; }, 1.0));
  // Five seconds outlast the video, so only the voice can still be holding the page back.
  world.RunFor(5.0);
  EXPECT_TRUE(world.log().Contains("[rubbish] closing video ended"));
  EXPECT_EQ(Started(C::ChapterEndVideoVoice), 0u);
  EXPECT_EQ(Nav()->CurrentProcedure, 11) << "still waiting for the voice";
  ASSERT_TRUE(shell->ReleaseLoad(C::ChapterEndVideoVoice));
  world.Step(3);
  EXPECT_EQ(Started(C::ChapterEndVideoVoice), 1u);
  EXPECT_TRUE(Page<RubbishCarMainTaskEnd>()->GetVariable("mWhiteStar")->activeSelf());
  // Released before the page moves on, or the load of the next page would be held as well.
  shell->holdLoads = false;
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 12; }, 4.0));
}

// What the record file holds after pages complete, and what a damaged file leaves.
TEST_F(StartEndTest, TheRecordHoldsEachKeyOnceInTheOrderFirstRecorded) {
  Enter();
  RecordAndPressNext("start");
  RecordAndPressNext("rChapter1");
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"start","Finished":true},{"SceneName":"rChapter1","Finished":true}])");
  auto* record = OrvoFramework::GameMain::DataModel()->GetGlobalControl<RubbishMainTaskRecordGlobalControl>();
  // Compared as a difference, because the two pages above have already saved.
  const size_t saves = Saves();
  record->SetBusMainTaskSceneFinished("rChapter1", true);
  EXPECT_EQ(Saves(), saves + 1) << "a key recorded twice writes again";
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"start","Finished":true},{"SceneName":"rChapter1","Finished":true}])");
  // A key outside ASCII must reach the file as its own characters, not as escape sequences.
  record->SetBusMainTaskSceneFinished("中文", true);
  EXPECT_NE(RecordFile().find(R"({"SceneName":"中文","Finished":true})"), std::string::npos) << "stored raw";
  EXPECT_TRUE(record->GetBusMainTaskSceneFinished("中文"));
  EXPECT_FALSE(record->GetBusMainTaskSceneFinished("rchapter1")) << "keys compare case-sensitively";

  // Read back on the next visit.
  world.runtime().scenes().LoadScene(testing::kEntrance);
  ASSERT_TRUE(world.RunUntil([&] { return Page<RubbishCarMainTaskStart>() != nullptr; }, 5.0));
  // Fetched again, since the reload starts a new visit and the earlier pointer belongs to the old
  // one.
  record = OrvoFramework::GameMain::DataModel()->GetGlobalControl<RubbishMainTaskRecordGlobalControl>();
  EXPECT_TRUE(record->GetBusMainTaskSceneFinished("中文"));
  EXPECT_TRUE(NextShown());
}

TEST_F(StartEndTest, ADamagedRecordIsSetAsideAndTheVisitStartsEmpty) {
  // The array is cut off after its first member, so it cannot be parsed.
  testing::WriteFile(RecordPath(), "[{\"SceneName\":\"start\",");
  Enter();
  EXPECT_FALSE(NextShown()) << "an empty record";
  const std::string corrupt = RecordPath().string() + ".corrupt";
  EXPECT_EQ(testing::ReadFile(corrupt), "[{\"SceneName\":\"start\",");
  // The new record goes to the normal path and must leave the copy set aside untouched.
  RecordAndPressNext("start");
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"start","Finished":true}])");
  EXPECT_EQ(testing::ReadFile(corrupt), "[{\"SceneName\":\"start\",") << "the damaged file is kept";
}

}  // namespace
}  // namespace orvo::rubbish
