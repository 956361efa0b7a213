// Task 2 on the shipped page: each character performs for the longer of its line and its own minimum,
// the dog's bark a second after its animation; the four met in any order end the task once, at the end
// of the fourth performance; taps during a performance only restart the hint; the hands point, after
// 10 s without a tap and for 3 s, only at those not yet met.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "subgames/tractor/task2/Task2PlayerAndDogPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

using Task2Page = Task2PlayerAndDogPage;
namespace fs = std::filesystem;

class Task2Test : public testing::TractorVisit {
 protected:
  // Every line of the page lasts `seconds` (the prologue too).
  void LinesOf(double seconds) {
    OrvoFramework::GameUtility::ClearAudioClips();
    for (const auto& c : Task2Page::kCharacters)
      shell->assets[c.clip] = engine::audio::AudioClip::Placeholder(testing::ClipName(c.clip), seconds);
  }
  Task2Page* Task2() const { return Page<Task2Page>(); }
  // Enters and lets the page lay itself out.
  void EnterTask2() {
    Enter();
    Settle();
  }
  // Frame time from the moment the character is met (its line arrived) to the end of its performance.
  double PerformanceOf(size_t index) {
    const char* key = Task2Page::kCharacters[index].key;
    EXPECT_GE(world.SecondsUntil([&] { return Task2()->Finished[key]; }, 2.0), 0.0);
    const double met = engine::Time::unscaledTimeAsDouble();
    EXPECT_GE(world.SecondsUntil([&] { return !Task2()->IsPlay; }, 10.0), 0.0);
    return engine::Time::unscaledTimeAsDouble() - met;
  }
  engine::SceneObject* Button(size_t index) const {
    return Task2()->GetVariable(Task2Page::kCharacters[index].button);
  }
  void Tap(size_t index) {
    auto* node = Button(index);
    ASSERT_NE(node, nullptr);
    const auto p = node->transform().position();
    input.Tap({p.x, p.y});
    world.Step(3);
  }
  std::vector<bool> HandsShown() const {
    auto* page = Task2();
    std::vector<bool> shown;
    for (auto* hand : {page->Role1Hand.get(), page->Role2DogHand.get(), page->Role3DogHand.get(), page->DogHand.get()})
      shown.push_back(hand != nullptr && hand->activeSelf());
    return shown;
  }
};

TEST_F(Task2Test, EachPerformanceLastsTheLongerOfItsLineAndItsMinimum) {
  struct Case {
    double clip;
    std::array<double, 4> expected;
  };
  const Case cases[] = {{2.0, {4.41, 4.41, 4.7, 5.8}}, {6.0, {6.0, 6.0, 6.0, 6.0}}};
  for (const Case& c : cases) {
    for (size_t i = 0; i < Task2Page::kCharacters.size(); ++i) {
      SCOPED_TRACE(std::to_string(c.clip) + " s, " + Task2Page::kCharacters[i].key);
      LinesOf(c.clip);
      EnterTask2();
      Tap(i);
      ASSERT_TRUE(Task2()->IsPlay);
      // Timers fire on the first frame at or after their time.
      EXPECT_NEAR(PerformanceOf(i), c.expected[i], 3 * world.dt());
      EXPECT_TRUE(Task2()->Finished[Task2Page::kCharacters[i].key]);
      Leave();
    }
  }
}

TEST_F(Task2Test, TheDogBarksASecondAfterItsAnimationStarts) {
  LinesOf(2.0);
  EnterTask2();
  world.RunFor(0.5);
  auto* dog = Task2()->DogAni;
  ASSERT_NE(dog, nullptr);
  const auto greet = engine::anim::Animator::StringToHash("Greet");
  Tap(3);
  ASSERT_TRUE(world.RunUntil([&] { return dog->GetCurrentAnimatorStateInfo(0).shortNameHash == greet; }, 1.0));
  const size_t barks = Started(Constants::Task2Dog);
  EXPECT_EQ(barks, 0u);
  const double waited = world.SecondsUntil([&] { return Started(Constants::Task2Dog) > 0; }, 3.0);
  EXPECT_NEAR(waited, Task2Page::kDogClipDelay, 3 * world.dt());
}

TEST_F(Task2Test, MeetingAllFourInAnyOrderEndsTheTaskOnceAtTheEndOfTheFourth) {
  const std::vector<std::array<size_t, 4>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}};
  for (const auto& order : orders) {
    SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) + std::to_string(order[3]));
    LinesOf(1.0);
    EnterTask2();
    const int endsBefore = shell->subTaskOverCalls;
    for (size_t k = 0; k < order.size(); ++k) {
      Tap(order[k]);
      if (k + 1 < order.size()) {
        ASSERT_TRUE(world.RunUntil([&] { return !Task2()->IsPlay; }, 10.0));
        EXPECT_FALSE(fs::exists(RecordPath())) << "not finished before the fourth";
        EXPECT_EQ(shell->subTaskOverCalls, endsBefore);
      }
    }
    // The fourth is met when its line arrives, but the task ends only when its performance does.
    ASSERT_TRUE(world.RunUntil([&] { return Task2()->CkeckFinished(); }, 1.0));
    EXPECT_FALSE(fs::exists(RecordPath()));
    ASSERT_TRUE(world.RunUntil([&] { return fs::exists(RecordPath()); }, 10.0));
    EXPECT_EQ(RecordFile(), R"([{"SceneID":2,"Finished":true}])");
    world.RunFor(1.0);
    // Its finish moves on to task 3, once.
    EXPECT_EQ(OpenTask(), 3);
    EXPECT_EQ(world.log().Count("[tractor] task 3"), 1u);
    EXPECT_EQ(shell->subTaskOverCalls, endsBefore);
    EXPECT_EQ(Saves(), 1u);
    Leave();
    fs::remove(RecordPath());
    world.log().Clear();
  }
}

TEST_F(Task2Test, ATapDuringAPerformanceOnlyRestartsTheHint) {
  LinesOf(2.0);
  EnterTask2();
  Tap(0);
  ASSERT_GE(world.SecondsUntil([&] { return Task2()->Finished["Role1"]; }, 2.0), 0.0);
  const double firstMet = engine::Time::unscaledTimeAsDouble();
  world.RunFor(1.0);
  ASSERT_TRUE(Task2()->IsPlay);
  const size_t lines = world.log().Count("[sound] single ");
  Tap(1);
  world.RunFor(1.0);
  EXPECT_EQ(world.log().Count("[sound] single "), lines) << "no line of the second";
  EXPECT_FALSE(Task2()->Finished["Role2"]);
  // The first performance ends on its own time, neither cut short nor drawn out.
  ASSERT_TRUE(world.RunUntil([&] { return !Task2()->IsPlay; }, 10.0));
  EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - firstMet, 4.41, 2 * world.dt());
  // The hint waits 10 s from the ignored tap: no hand 9 s after it, hands at 10 s.
  Tap(2);
  world.RunFor(0.2);
  Tap(1);  // during role 3's performance: ignored, restarts the wait
  world.RunFor(9.5);
  EXPECT_EQ(HandsShown(), std::vector<bool>(4, false));
  world.RunFor(0.6);
  EXPECT_EQ(HandsShown(), (std::vector<bool>{false, true, false, true}));
}

TEST_F(Task2Test, HandsShowAfterTenIdleSecondsForThreeEveryThirteenOverThoseNotMet) {
  LinesOf(1.0);
  EnterTask2();
  Tap(1);
  // Measured from the tap: hidden until 10 s, shown 10 to 13 s, hidden to 23 s, shown to 26 s; never over
  // the one met.
  double since = 0;
  auto runTo = [&](double t) {
    while (since < t) {
      world.Step(1);
      since += world.dt();
    }
  };
  const std::vector<bool> notMet = {true, false, true, true};
  const std::vector<bool> none(4, false);
  struct Probe {
    double at;
    bool shown;
  };
  for (const Probe& p : {Probe{9.8, false}, Probe{10.2, true}, Probe{12.8, true}, Probe{13.2, false},
                         Probe{22.8, false}, Probe{23.2, true}, Probe{25.8, true}, Probe{26.2, false}}) {
    SCOPED_TRACE(p.at);
    runTo(p.at);
    EXPECT_EQ(HandsShown(), p.shown ? notMet : none);
  }
  // A tap hides them at once.
  runTo(36.5);
  ASSERT_EQ(HandsShown(), notMet);
  Tap(0);
  EXPECT_EQ(HandsShown(), none);
}

TEST_F(Task2Test, AMissingLineCountsNoTimeAndThePerformanceStillEnds) {
  LinesOf(2.0);
  shell->assets[Constants::TaskPeople3] = nullptr;
  EnterTask2();
  Tap(2);
  EXPECT_NEAR(PerformanceOf(2), 4.7, 2 * world.dt());
  EXPECT_TRUE(world.log().Contains("未找到音频"));
}

}  // namespace
}  // namespace orvo::tractor
