// A time scale of its own per tween and per sequence, on top of the global one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/tween/tests/TweenTestSupport.h"

namespace engine::tween {
namespace {

using testing::Get;
using testing::Set;

class TimeScale : public testing::TweenFixture {};

TEST_F(TimeScale, ScalesHowFarATweenGetsEachStep) {
  struct Case {
    std::string what;
    float scale;
    double globalScale;
    bool unscaled;
    float expected;  // after 15 frames (0.5 s of real time) of a linear 0 to 1 over 1 s
  };
  const std::vector<Case> cases = {
      {"plain", 1.0f, 1.0, false, 0.5f},
      {"slowed", 0.3f, 1.0, false, 0.15f},
      {"hurried to its end", 2.0f, 1.0, false, 1.0f},
      {"held", 0.0f, 1.0, false, 0.0f},
      {"negative holds too", -1.0f, 1.0, false, 0.0f},
      {"on top of the global scale", 0.3f, 0.5, false, 0.075f},
      {"unscaled time ignores only the global scale", 0.3f, 0.5, true, 0.15f},
  };
  for (const Case& c : cases) {
    float value = 0.0f;
    Tween& tween = manager.To(Get(value), Set(value), 1.0f, 1.0).SetEase(Ease::Linear).SetUpdate(c.unscaled);
    tween.SetTimeScale(c.scale);
    EXPECT_FLOAT_EQ(tween.TimeScale(), std::max(0.0f, c.scale)) << c.what;
    Frames(15, c.globalScale);
    EXPECT_NEAR(value, c.expected, 1e-4f) << c.what;
    manager.KillAll();
  }
}

TEST_F(TimeScale, CountsForTheDelayAndMayChangeWhilePlaying) {
  float value = 0.0f;
  Tween& tween = manager.To(Get(value), Set(value), 1.0f, 1.0).SetEase(Ease::Linear).SetDelay(1.0);
  tween.SetTimeScale(0.5f);
  const TweenHandle handle = tween;
  Frames(45);  // 1.5 s at half speed: still inside the delay
  ASSERT_TRUE(handle.IsActive());
  EXPECT_FALSE(handle.Get()->IsStarted());
  Frames(15);  // 2 s: the delay is over
  EXPECT_NEAR(value, 0.0f, 1e-4f);
  Frames(30);  // 1 s at half speed
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  ASSERT_TRUE(handle.IsActive());
  handle.Get()->SetTimeScale(1.0f);
  Frames(15);
  EXPECT_NEAR(value, 1.0f, 1e-4f);
  EXPECT_FALSE(handle.IsActive());

  float held = 0.0f;
  Tween& frozen = manager.To(Get(held), Set(held), 1.0f, 1.0);
  frozen.SetTimeScale(NAN);
  const TweenHandle frozenHandle = frozen;
  Frames(30);
  EXPECT_EQ(held, 0.0f) << "a scale that is not a number holds the tween";
  EXPECT_TRUE(frozenHandle.IsActive());
}

// The patrol of a slowed pest: an endless sequence of a 2 s move and a 1 s wait, slowed to 0.3.
TEST_F(TimeScale, ASequenceRunsItsWholeTimelineAtItsScale) {
  float x = 0.0f;
  int waits = 0;
  Sequence& patrol = manager.CreateSequence();
  Tween& move = manager.To(Get(x), Set(x), 1.0f, 2.0).SetEase(Ease::Linear);
  move.SetTimeScale(5.0f);  // a nested tween follows the sequence's clock
  patrol.Append(move).AppendInterval(1.0).AppendCallback([&] { ++waits; });
  patrol.SetLoops(-1, LoopType::Restart);
  patrol.SetTimeScale(0.3f);

  Frames(180);  // 6 s
  EXPECT_NEAR(x, 0.9f, 1e-3f);
  Frames(21);  // 6.7 s: the move is over, the wait begins
  EXPECT_NEAR(x, 1.0f, 1e-6f);
  EXPECT_EQ(waits, 0);
  Frames(100);  // the wait takes 1 / 0.3 s
  EXPECT_EQ(waits, 1);
  // Back to full speed from the next step: the second pass takes 3 s.
  patrol.SetTimeScale(1.0f);
  const int before = waits;
  Frames(90);
  EXPECT_EQ(waits, before + 1);
}

}  // namespace
}  // namespace engine::tween
