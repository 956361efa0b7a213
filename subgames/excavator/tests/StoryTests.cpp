// The story's chapter controller: the chapter flow, the arrows, the record, and the story scene script.
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/story/SceneBase.h"
#include "subgames/excavator/tests/StoryWorld.h"

// The name registered here is the "type" that the templates built in StoryWorld::SetUp ask for,
// and the Index field lets each template hand its stub a chapter number. A stub left at its
// default would report -1, which Current() also uses for no chapter.
ENGINE_REGISTER_TYPE(orvo::excavator::testing::StubChapter, "StubChapter") {
  t.Base<engine::Behaviour>();
  t.Field("Index", &orvo::excavator::testing::StubChapter::Index);
}

namespace orvo::excavator {
namespace {

using testing::StubChapter;

class StoryFlowTest : public testing::StoryWorld {};

// With endAtOnce set, each stub reports its end from its own Start, so the flow runs from chapter
// 0 to 12 with no input. The flag has to be set before the canvas runs its first frame. Thirteen
// chapters start but only twelve exit, which is why the exits and the record stop at 11.
TEST_F(StoryFlowTest, AFirstVisitPlaysEveryChapterAndRecordsAllButTheLast) {
  StubChapter::endAtOnce = true;
  MakeCanvas();
  ASSERT_TRUE(world.RunUntil([&] { return Current() == 12; }, 10.0));
  world.Step(3);
  EXPECT_EQ(StubChapter::started, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(StubChapter::exited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(RecordText(), FinishedUpTo(11));
  EXPECT_TRUE(world.log().Contains("[excavator] chapter 12 Chapter12 instantiated"));
  EXPECT_TRUE(world.log().Contains("[excavator] chapter 11 destroyed"));
  // The last chapter ends the sub-game by itself: neither end report nor a forward step moves on.
  canvas->EndAni(false);
  canvas->NextState(false);
  world.Step(3);
  EXPECT_EQ(Current(), 12);
  EXPECT_EQ(RecordText(), FinishedUpTo(11));
  EXPECT_FALSE(front->activeSelf());
}

// The record holds chapters 0 to 5, and six forward steps visit 1 to 6. The arrow needs both a
// finished chapter and a loaded next one, so it is hidden right after each step, comes back on 1
// to 5, and stays hidden on 6.
TEST_F(StoryFlowTest, OnAReturningVisitTheFrontArrowShowsOverFinishedChaptersOnceTheNextIsLoaded) {
  WriteRecord(FinishedUpTo(5));
  MakeCanvas();
  world.Step();
  EXPECT_FALSE(NextLoaded());
  EXPECT_TRUE(front->activeSelf()) << "on chapter 0 at once";
  EXPECT_FALSE(back->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 2.0));
  for (int chapter = 1; chapter <= 6; ++chapter) {
    canvas->NextState(true);
    EXPECT_EQ(Current(), chapter);
    EXPECT_FALSE(front->activeSelf()) << "chapter " << chapter << " before its next arrived";
    ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 2.0));
    EXPECT_EQ(front->activeSelf(), chapter <= 5) << "chapter " << chapter;
    EXPECT_FALSE(back->activeSelf());
  }
  // Passing through chapters 0 to 5 again leaves the text unchanged, so a chapter finished twice
  // still has a single entry.
  EXPECT_EQ(RecordText(), FinishedUpTo(5));
}

TEST_F(StoryFlowTest, TheFrontArrowIsNeverShownOnTheLastChapter) {
  // Even chapter 12 is marked finished here, so the hidden arrow can only come from its being the
  // last chapter and not from a gap in the record.
  WriteRecord(FinishedUpTo(12));
  MakeCanvas(12);
  world.Step(4);
  EXPECT_EQ(Current(), 12);
  EXPECT_FALSE(front->activeSelf());
}

// The path is 3, back to 2, forward to 3, then on to 4. Each step waits for the next chapter
// first, because a forward step without it would be held and not change Current() at once.
TEST_F(StoryFlowTest, AStepBackShowsTheBackArrowAndTheNextForwardStepGoesToTheChapterLeft) {
  WriteRecord(FinishedUpTo(5));
  MakeCanvas(3);
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 2.0));
  EXPECT_FALSE(back->activeSelf()) << "no back arrow before a step back";
  canvas->LastState(true);
  ASSERT_TRUE(world.RunUntil([&] { return Current() == 2 && NextLoaded(); }, 2.0));
  EXPECT_TRUE(back->activeSelf());
  EXPECT_TRUE(front->activeSelf());
  canvas->NextState(true);
  EXPECT_EQ(Current(), 3);
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 2.0));
  canvas->NextState(true);
  EXPECT_EQ(Current(), 4);
  // Chapter 2 recorded again where it was, chapter 3 once, nothing else.
  EXPECT_EQ(RecordText(), FinishedUpTo(5));
  EXPECT_FALSE(back->activeSelf());
}

TEST_F(StoryFlowTest, AStepBackFromTheFirstChapterOnlyStopsTheAudio) {
  MakeCanvas();
  world.Step(3);
  canvas->LastState(true);
  world.Step(3);
  EXPECT_EQ(Current(), 0);
  EXPECT_FALSE(back->activeSelf());
}

TEST_F(StoryFlowTest, AForwardStepBeforeTheNextChapterArrivedWaitsForIt) {
  MakeCanvas();
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 2.0));
  // The next chapter is loaded, so this end moves on within the call, with no frame in between.
  // The second end then finds nothing to show and is kept as a waiting step, which is carried out
  // on arrival without another call.
  canvas->EndAni(false);
  ASSERT_EQ(Current(), 1);
  // Chapter 2 is only asked for now.
  canvas->EndAni(false);
  EXPECT_EQ(Current(), 1);
  EXPECT_TRUE(canvas->IsStepWaiting());
  ASSERT_TRUE(world.RunUntil([&] { return Current() == 2; }, 2.0));
  EXPECT_FALSE(canvas->IsStepWaiting());
  EXPECT_EQ(RecordText(), FinishedUpTo(1));
}

TEST_F(StoryFlowTest, AChapterTemplateThatIsMissingIsLoggedAndTheFlowStaysOnItsChapter) {
  // SetUp has already filled the shell, so the template is taken out before the canvas exists and
  // can ask for it.
  shell->assets.erase(ExcavatorPathHelper::GetMainStoryTemplatesPath("Chapter1"));
  StubChapter::endAtOnce = true;
  MakeCanvas();
  world.Step(6);
  EXPECT_EQ(Current(), 0);
  EXPECT_FALSE(canvas->IsStepWaiting());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "[excavator] chapter 1 Chapter1 did not load"));
  // A step made by hand must not get past the gap either, and chapter 0 must survive it, since
  // there is nothing to put in its place.
  canvas->NextState(true);
  world.Step(2);
  EXPECT_EQ(Current(), 0);
  EXPECT_FALSE(world.log().Contains("[excavator] chapter 0 destroyed"));
}

TEST_F(StoryFlowTest, EndAniWithStopSilencesOnlyTheMusic) {
  // Both clips last 30 s and the test runs only a few frames, so a silent source has been stopped
  // and has not simply run out.
  shell->assets[ExcavatorPathHelper::AudiosDirectoryPath("m")] = engine::audio::AudioClip::Placeholder("m", 30);
  shell->assets[ExcavatorPathHelper::AudiosDirectoryPath("v")] = engine::audio::AudioClip::Placeholder("v", 30);
  MakeCanvas();
  world.Step(3);
  audio->PlayBGM("m", 0.8f, true);
  audio->PlayVoice("v", 1, false, false);
  world.Step(3);
  canvas->EndAni(true);
  world.Step();
  EXPECT_FALSE(audio->BgmAudioSource->isPlaying());
  EXPECT_TRUE(audio->VoiceAudioSource->isPlaying());
  EXPECT_EQ(Current(), 0);
}

TEST_F(StoryFlowTest, ADamagedRecordCountsAsEmptyAndTheStoryGoesOn) {
  // The text breaks off inside the array and so is not valid JSON. Read as empty, it gives no
  // finished chapter, which keeps the front arrow hidden while the flow still advances.
  WriteRecord("[{\"SceneID\":0,");
  StubChapter::endAtOnce = true;
  MakeCanvas();
  world.Step();
  EXPECT_FALSE(front->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return Current() == 2; }, 5.0));
}

TEST_F(StoryFlowTest, TheControllerWritesTheRecordWhenItGoesAndTheStorySceneTakesItsChapterAlong) {
  WriteRecord(FinishedUpTo(1));
  MakeCanvas();
  auto* script = world.CreateWith<StoryScene>("StoryScene");
  world.Step(3);
  // The Ref turns false once its object is destroyed, so it can still be tested after the frames
  // below, where a raw pointer would dangle.
  engine::Ref<engine::SceneObject> chapter = canvas->CurStory;
  ASSERT_TRUE(chapter);
  // With the old file gone, the text compared at the end must have been written by the controller
  // as it was destroyed.
  std::filesystem::remove(RecordPath());
  engine::Object::Destroy(&script->object());
  engine::Object::Destroy(&canvas->object());
  world.Step(2);
  EXPECT_FALSE(chapter);
  EXPECT_EQ(RecordText(), FinishedUpTo(1));
}

}  // namespace
}  // namespace orvo::excavator
