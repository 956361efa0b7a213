// Chapter 17 on its shipped page: the opening scroll and the x-only limiter; a vehicle parks only on its
// own stop position, each position says its place and the mask lifts 3 s after each of the first five;
// part 2 after the sixth: three distinct prompts of eight, repeated 5 s after a prompt or a wrong tap,
// never after a right one; the departure's timeline and the event at the end of the 12 s drive; no
// timer fires after the page is left.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "subgames/train/chapter17/Chapter17.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Opens page 18 and plays it through real drags and taps. Part 1 parks vehicle i on stop i, and
// part 2 taps the parked cars to answer prompts. Open must come first, because the helpers read
// page and play, and Right and Wrong make sense only once prompts have been drawn. The waits in
// the cases are built on the clip lengths set in SetUp.
class Chapter17Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::Chapter17Task, 1.0);
    for (auto* place : {C::Chapter17Place0, C::Chapter17Place1, C::Chapter17Place2, C::Chapter17Place3, C::Chapter17Place4, C::Chapter17Place5}) Clip(place, 1.0);
    for (auto* prompt : {C::Chapter17Prompt1, C::Chapter17Prompt2, C::Chapter17Prompt3, C::Chapter17Prompt4, C::Chapter17Prompt5, C::Chapter17Prompt6,
                         C::Chapter17Prompt7, C::Chapter17Prompt8})
      Clip(prompt, 1.0);
    // Praise of 1 s is shorter than the star's 1.333 s, so the star decides when the page moves on
    // after a right tap.
    for (auto* praise : {C::Great, C::Good, C::Exactly, C::Fantastic, C::Perfect}) Clip(praise, 1.0);
    Clip(C::ErrorSound, 0.5);
    Clip(C::Chapter17TrainPass, 1.0);
  }
  void Open() {
    Enter();
    Goto(18);
    page = Page<Chapter17MainUI>();
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->targetItem.size(), 6u);
    // The 4 s cover the 1 s task clip and the 2 s scroll that follows it.
    ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 4.0));
  }
  engine::SceneObject* Vehicle(int i) const { return Node(page, "mMainPlay/RoadView/Road/Vehicle" + std::to_string(i)); }
  Chapter17ResponseItem* Stop(int i) const { return play->targetItem[static_cast<size_t>(i)].get(); }
  engine::Vec2 ContentAt() const { return play->scrollContent->anchoredPosition(); }
  // Drags vehicle `v` onto stop `s`.
  void Park(int v, int s) { DragTo(ScreenOf(Vehicle(v)), ScreenOf(Stop(s)->sceneObject())); }
  void ParkAll() {
    for (int i = 0; i < 6; ++i) {
      Park(i, i);
      ASSERT_TRUE(Stop(i)->isCompleteDrag) << i;
      // After the sixth vehicle there is no wait for the mask, since part 2 begins there and the
      // callers wait for its first prompt themselves.
      if (i < 5) {
        ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 3.5));
      }
    }
  }
  // The stop position whose vehicle answers the current prompt, and one that does not.
  int Right() const { return play->GetCurLvData()->index; }
  // Takes the next stop round the six, but never stop 2: an answer of 1 gives 3 instead of 2, and
  // an answer of 5 wraps to 0. For an answer from 0 to 5 the result always differs from it.
  int Wrong() const { return (Right() + 1) % 6 == 2 ? (Right() + 2) % 6 : (Right() + 1) % 6; }
  void TapCar(int s) { Tap(Stop(s)->car.get()); }
  // Sums the plays of all eight prompts, so a case can count prompts and repeats without knowing
  // which ones were drawn.
  size_t Prompts() {
    size_t n = 0;
    for (auto* prompt : {C::Chapter17Prompt1, C::Chapter17Prompt2, C::Chapter17Prompt3, C::Chapter17Prompt4, C::Chapter17Prompt5, C::Chapter17Prompt6,
                         C::Chapter17Prompt7, C::Chapter17Prompt8})
      n += Single(prompt);
    return n;
  }

  Chapter17MainUI* page = nullptr;
  Chapter17MainPlay* play = nullptr;
};

TEST_F(Chapter17Test, TheOpeningScrollsTheRoadInTwoSecondsAndTheLimiterBoundsXOnly) {
  Enter();
  // Open is not used here, because it returns only after the scroll that this case watches.
  Goto(18);
  page = Page<Chapter17MainUI>();
  play = page->Play();
  EXPECT_EQ(ContentAt(), engine::Vec2(-1920.0f, 0.0f)) << "the road starts at the crossing";
  EXPECT_TRUE(play->redLight->activeSelf());
  EXPECT_FALSE(play->greenLight->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter17Task) == 1; }, 1.0));
  // This second is the task clip, and the road starts to move after it. One more second is half of
  // the 2 s scroll, and at a mean 960 px/s the 80 px of tolerance are worth about 0.08 s.
  world.RunFor(1.0);
  EXPECT_FALSE(play->scrollRect->enabled()) << "no scrolling while the road moves";
  world.RunFor(1.0);
  EXPECT_NEAR(ContentAt().x, -960.0f, 80.0f) << "halfway after 1 s";
  EXPECT_TRUE(page->MaskActive());
  ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 1.2));
  EXPECT_EQ(ContentAt(), engine::Vec2(0.0f, 0.0f));
  EXPECT_TRUE(play->scrollRect->enabled());
  // Real drags on the road: x follows within its bounds, y never moves.
  DragTo({1500.0f, 100.0f}, {300.0f, 200.0f});
  EXPECT_LT(ContentAt().x, -900.0f);
  EXPECT_FLOAT_EQ(ContentAt().y, 0.0f);
  // Two drags of 1700 px ask for more than the 1920 px the road can travel, so the limiter has to
  // stop it. The pair below does the same the other way.
  DragTo({1800.0f, 100.0f}, {100.0f, 100.0f});
  DragTo({1800.0f, 100.0f}, {100.0f, 100.0f});
  EXPECT_GE(ContentAt().x, -1920.0f);
  DragTo({100.0f, 100.0f}, {1800.0f, 100.0f});
  DragTo({100.0f, 100.0f}, {1800.0f, 100.0f});
  EXPECT_LE(ContentAt().x, 0.0f);
  EXPECT_FLOAT_EQ(ContentAt().y, 0.0f);
}

TEST_F(Chapter17Test, AVehicleParksOnlyOnItsOwnStopAndEachStopSaysItsPlace) {
  Open();
  const engine::Vec2 start = ScreenOf(Vehicle(0));
  Park(0, 3);
  EXPECT_EQ(Single(C::ErrorSound), 1u) << "another vehicle's stop";
  EXPECT_FALSE(Stop(3)->isCompleteDrag);
  EXPECT_EQ(ScreenOf(Vehicle(0)), start) << "back at its start";
  // Across its own stop and released beyond it.
  DragTo(start, ScreenOf(Stop(0)->sceneObject()) + engine::Vec2(0.0f, -250.0f), 30);
  EXPECT_EQ(Single(C::ErrorSound), 2u);
  EXPECT_FALSE(Stop(0)->isCompleteDrag);
  Park(0, 0);
  EXPECT_TRUE(Stop(0)->isCompleteDrag);
  EXPECT_FALSE(Vehicle(0)->activeSelf()) << "the dragged vehicle is gone for good";
  EXPECT_TRUE(Stop(0)->car->activeSelf());
  EXPECT_FALSE(Stop(0)->line->activeSelf());
  EXPECT_TRUE(Stop(0)->effNode->activeSelf());
  EXPECT_TRUE(page->MaskActive());
  world.Step(3);
  EXPECT_EQ(Single(C::Chapter17Place0), 1u) << "the stop's own voice";
  world.RunFor(2.0);
  EXPECT_FALSE(Stop(0)->effNode->activeSelf());
  // This brings the time since the fill to about 2.75 s, still masked. The 0.4 s that follow end
  // at about 3.15 s, which brackets the 3 s.
  world.RunFor(0.75);
  EXPECT_TRUE(page->MaskActive());
  ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 0.4)) << "the mask lifts 3 s after the fill";
  EXPECT_FALSE(play->isCanClickCar);
  // Each stop says its own place, whichever vehicle came first.
  const char* voices[] = {C::Chapter17Place0, C::Chapter17Place1, C::Chapter17Place2, C::Chapter17Place3, C::Chapter17Place4, C::Chapter17Place5};
  // Stop 4 is filled second and stop 2 third, so a voice chosen by order of arrival would say the
  // wrong place.
  for (int i : {4, 2}) {
    Park(i, i);
    world.Step(3);
    EXPECT_EQ(Single(voices[i]), 1u) << i;
    ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 3.5));
  }
  EXPECT_EQ(Prompts(), 0u) << "part 2 waits for the sixth";
}

TEST_F(Chapter17Test, ThreeDistinctPromptsOfEightAreDrawnOnEveryOpening) {
  Open();
  std::set<std::vector<std::string>> draws;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    engine::Random::InitState(seed);
    // Calling GameStart directly draws again without reopening the page, so each seed gives one
    // fresh draw.
    play->GameStart();
    ASSERT_EQ(play->lv2VoiceInfo.size(), 3u);
    std::vector<std::string> clips;
    for (const auto& prompt : play->lv2VoiceInfo) clips.push_back(prompt.voiceUrl);
    EXPECT_EQ(std::set<std::string>(clips.begin(), clips.end()).size(), 3u);
    draws.insert(clips);
  }
  // The lists are compared in order, so the same three prompts in another order count as a new
  // draw.
  EXPECT_GE(draws.size(), 8u);
}

TEST_F(Chapter17Test, EachPromptRepeatsFiveSecondsAfterItOrAWrongTapAndARightTapMovesOn) {
  engine::Random::InitState(11);
  Open();
  ParkAll();
  ASSERT_TRUE(world.RunUntil([&] { return Prompts() == 1; }, 3.5)) << "part 2 after the sixth";
  EXPECT_TRUE(page->MaskActive()) << "taps wait for the prompt";
  ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 1.5));
  EXPECT_TRUE(play->isCanClickCar);
  // The prompt has just ended. At 4.8 s there must be no repeat, and at 5.1 s there must be one.
  world.RunFor(4.8);
  EXPECT_EQ(Prompts(), 1u);
  world.RunFor(0.3);
  EXPECT_EQ(Prompts(), 2u) << "the same prompt 5 s after it ended";
  EXPECT_EQ(play->curLv2Index, 0);
  ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 1.5));
  world.RunFor(2.0);
  TapCar(Wrong());
  EXPECT_EQ(Single(C::ErrorSound), 1u);
  // The wrong tap came 2 s into the wait, so the old timer would have fired 3 s after it. Silence
  // at 4.8 s shows that the tap started a new 5 s.
  world.RunFor(4.8);
  EXPECT_EQ(Prompts(), 2u) << "the wrong tap restarted the wait";
  world.RunFor(0.3);
  EXPECT_EQ(Prompts(), 3u);
  ASSERT_TRUE(world.RunUntil([&] { return !page->MaskActive(); }, 1.5));
  // A right tap late in the wait: the pending repeat must not come during the praise.
  world.RunFor(4.0);
  // The stop is kept in a local because Right() follows the current prompt and may change once the
  // page moves on.
  const int right = Right();
  TapCar(right);
  EXPECT_FALSE(play->isCanClickCar);
  EXPECT_TRUE(Stop(right)->star->sceneObject()->activeSelf());
  TapCar(Wrong());
  EXPECT_EQ(Single(C::ErrorSound), 1u) << "taps wait after a right one";
  // With the 4 s before the tap this makes 5.35 s, past the moment when the pending repeat was
  // due.
  world.RunFor(1.35);
  EXPECT_FALSE(Stop(right)->star->sceneObject()->activeSelf()) << "the star for 1.333 s";
  EXPECT_EQ(Prompts(), 3u) << "no repeat after a right tap";
  // Praise 1 s (under the star's 1.333 s), then 0.5 s: the next prompt.
  ASSERT_TRUE(world.RunUntil([&] { return play->curLv2Index == 1; }, 1.5));
  ASSERT_TRUE(world.RunUntil([&] { return Prompts() == 4; }, 0.5));
  // The second prompt lasts 1 s and repeats 5 s later, at about 6 s. Another repeat would come at
  // about 12 s, so just one falls within these 10 s.
  world.RunFor(10.0);
  EXPECT_EQ(Prompts(), 5u) << "no extra prompt from the right tap";
}

TEST_F(Chapter17Test, TheDepartureRunsItsTimelineAndTheEventComesAtTheEndOfTheTwelveSecondDrive) {
  engine::Random::InitState(4);
  Open();
  ParkAll();
  for (int k = 0; k < 3; ++k) {
    // Both conditions are needed: the mask must be up for taps to reach the cars, and the play
    // must accept them.
    ASSERT_TRUE(world.RunUntil([&] { return play->isCanClickCar && !page->MaskActive(); }, 6.0)) << k;
    TapCar(Right());
    if (k < 2) {
      ASSERT_TRUE(world.RunUntil([&] { return play->curLv2Index == k + 1; }, 3.0));
    }
  }
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter17TrainPass) == 1; }, 3.0));
  EXPECT_TRUE(page->MaskActive());
  EXPECT_FALSE(play->scrollRect->enabled());
  auto* barrier = play->zhanLan->GetComponent<engine::ui::RectTransform>();
  // The page moves on when it is recorded: the vehicles are held by a reference that sees it go.
  engine::Ref<engine::ui::RectTransform> cars(play->carRoot->GetComponent<engine::ui::RectTransform>());
  const engine::Vec2 barrierStart = barrier->anchoredPosition();
  ASSERT_TRUE(world.RunUntil([&] { return play->greenLight->activeSelf(); }, 0.6));
  EXPECT_EQ(ContentAt(), engine::Vec2(-1920.0f, 0.0f)) << "the road's end";
  EXPECT_FALSE(play->redLight->activeSelf());
  world.RunFor(0.45);
  EXPECT_EQ(barrier->anchoredPosition(), barrierStart) << "the barrier waits 0.5 s";
  world.RunFor(1.1);
  // The move covers 437 px after the 0.5 s wait. About 1.55 s after the green light it has run for
  // 1.05 s and stands near its middle, at 218.5 px.
  EXPECT_NEAR(barrier->anchoredPosition().x, barrierStart.x + 218.5f, 30.0f);
  EXPECT_FLOAT_EQ(barrier->anchoredPosition().y, barrierStart.y);
  ASSERT_TRUE(world.RunUntil([&] { return barrier->anchoredPosition().x == barrierStart.x + 437.0f; }, 1.2));
  world.Step(2);
  EXPECT_EQ(Single(C::Chapter17CarPass), 1u) << "the vehicles' clip, addressed without an extension";
  // The vehicles first come to x = 1243, and the timed drive runs from there to x = 3227.
  ASSERT_TRUE(world.RunUntil([&] { return cars->anchoredPosition() == engine::Vec2(1243.0f, 305.0f); }, 2.9));
  EXPECT_EQ(RecordFile().find(R"("SceneID":18)"), std::string::npos);
  // The wait also ends if the vehicles are destroyed, so the lambda never reads a dead reference.
  // The assertion on cars then tells the two endings apart.
  const double drive = world.SecondsUntil([&] { return !cars || cars->anchoredPosition() == engine::Vec2(3227.0f, 305.0f); }, 14.0);
  EXPECT_NEAR(drive, 12.0, 0.2) << "the 12 s drive";
  ASSERT_TRUE(cars) << "the page waits for the end of the drive";
  EXPECT_EQ(RecordFile().find(R"("SceneID":18)"), std::string::npos);
  ASSERT_TRUE(world.RunUntil([&] { return RecordFile().find(R"({"SceneID":18,"Finished":true})") != std::string::npos; }, 0.2))
      << "recorded at the end of the drive";
}

TEST_F(Chapter17Test, NoPromptTimerFiresAfterThePageIsLeft) {
  Open();
  ParkAll();
  // Waiting until the prompt has ended ensures that its 5 s repeat timer is running when the page
  // is left. The 7 s afterwards are longer than that timer.
  ASSERT_TRUE(world.RunUntil([&] { return Prompts() == 1 && !page->MaskActive(); }, 5.0));
  Goto(17);
  world.RunFor(7.0);
  EXPECT_EQ(Prompts(), 1u);
  EXPECT_EQ(Page<Chapter17MainUI>(), nullptr);
}

}  // namespace
}  // namespace orvo::train
