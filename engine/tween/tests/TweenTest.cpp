/*
 * Pins down how a single tween behaves, from landing on its end value through loops, pausing,
 * jumping and killing to callbacks that throw or change the manager while it updates. Each case
 * ties tweens to local variables through a getter and a setter, advances the manager by a known
 * number of frames and compares values and callback counts. Thirty frames are one second, so most
 * expected numbers can be worked out from the frame count and the ease. Where several variants are
 * compared, each gets a manager of its own so that active counts do not mix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/tests/TweenTestSupport.h"

namespace engine::tween {
namespace {

using testing::Get;
using testing::kFrame;
using testing::Set;

class TweenTest : public testing::TweenFixture {};

// ---- completion --------------------------------------------------------------------------------

TEST_F(TweenTest, EveryEaseLandsExactlyOnTheEndValue) {
  // Walks the enum by number, so the eases must stay contiguous between these two; one placed
  // after InOutBounce would not be covered.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const Ease ease = static_cast<Ease>(e);
    SCOPED_TRACE(std::string(EaseName(ease)));
    // Neither 0.1 nor 0.7 has an exact binary form, so start plus difference could miss the end by
    // a rounding step. The exact comparison below demands the end value itself.
    float x = 0.1f;
    int completions = 0;
    manager.To(Get(x), Set(x), 0.7f, 1.0).SetEase(ease).OnComplete([&] { ++completions; });
    // One frame short of the second, to catch a completion that comes early.
    Frames(29);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(x, 0.7f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager.ActiveCount(), 0);
  }
}

TEST_F(TweenTest, VectorColourAndRotationTweensLandExactly) {
  Vec2 v2(0.3f, -2.0f);
  Vec3 v3(0.1f, 0.2f, 0.3f);
  Vec4 v4(1.0f);
  Color color = Color::White();
  Quat q(1.0f, 0.0f, 0.0f, 0.0f);
  const Quat qEnd = QuatFromEuler({10.0f, 70.0f, 33.0f});
  manager.To(Get(v2), Set(v2), Vec2(7.7f, 0.9f), 0.5);
  // OutBack and InOutElastic run past their end on the way, and must still settle on it exactly.
  manager.To(Get(v3), Set(v3), Vec3(-1.3f, 2.9f, 0.7f), 0.5).SetEase(Ease::OutBack);
  manager.To(Get(v4), Set(v4), Vec4(0.2f, 0.3f, 0.4f, 0.5f), 0.5).SetEase(Ease::InOutElastic);
  manager.To(Get(color), Set(color), Color(0.2f, 0.4f, 0.6f, 0.3f), 0.5);
  manager.To(Get(q), Set(q), qEnd, 0.5);
  // Half way through the 15 frames, to show that the colour is really moving and did not jump to
  // its end.
  Frames(8);
  EXPECT_NE(color, Color(0.2f, 0.4f, 0.6f, 0.3f));
  Frames(7);
  EXPECT_EQ(v2, Vec2(7.7f, 0.9f));
  EXPECT_EQ(v3, Vec3(-1.3f, 2.9f, 0.7f));
  EXPECT_EQ(v4, Vec4(0.2f, 0.3f, 0.4f, 0.5f));
  EXPECT_EQ(color, Color(0.2f, 0.4f, 0.6f, 0.3f));
  EXPECT_EQ(q, qEnd);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  float x = 0.0f;
  manager.To(Get(x), Set(x), 1.0f, 1.0);
  Frames(15);
  // OutQuad is 1 - (1 - t)^2, so half the time gives 1 - 0.25 = 0.75.
  EXPECT_NEAR(x, 0.75f, 1e-5f);
}

// ---- loops --------------------------------------------------------------------------------------

TEST_F(TweenTest, LoopTimelines) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    // Frames are counted from the start of the tween, not from the previous entry, so they have to
    // be in rising order. The last entry must be the frame on which the tween completes.
    std::vector<std::pair<int, float>> frameValues;  // after so many frames, the value (Linear, 0 -> 10, 1 s)
    int stepCompletes;
  };
  // Example for "yoyo x2": frame 40 is 10 frames into the way back, 10 * (1 - 1/3) = 6.67.
  // Incremental passes each begin where the last one ended, so frame 45 is 10 + 5 = 15 and the
  // third pass ends on 30.
  const Case cases[] = {
      {"restart x2", 2, LoopType::Restart, {{15, 5.0f}, {45, 5.0f}, {60, 10.0f}}, 2},
      {"yoyo x1", 1, LoopType::Yoyo, {{15, 5.0f}, {30, 10.0f}}, 1},
      {"yoyo x2 ends on the start",
       2,
       LoopType::Yoyo,
       {{15, 5.0f}, {30, 10.0f}, {40, 20.0f / 3.0f}, {60, 0.0f}},
       2},
      {"yoyo x3 ends on the end", 3, LoopType::Yoyo, {{45, 5.0f}, {60, 0.0f}, {75, 5.0f}, {90, 10.0f}}, 3},
      {"yoyo x4 ends on the start", 4, LoopType::Yoyo, {{90, 10.0f}, {120, 0.0f}}, 4},
      {"incremental x3", 3, LoopType::Incremental, {{15, 5.0f}, {45, 15.0f}, {90, 30.0f}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenManager local(1);
    float x = 0.0f;
    int steps = 0, completes = 0;
    local.To(Get(x), Set(x), 10.0f, 1.0)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    int frame = 0;
    for (const auto& [at, expected] : c.frameValues) {
      // The counter carries over between entries, so only the missing frames are played.
      for (; frame < at; ++frame) local.Update(kFrame, kFrame);
      EXPECT_NEAR(x, expected, 1e-4f) << "after frame " << at;
    }
    // On the way a small tolerance is allowed, at the end none.
    EXPECT_EQ(x, c.frameValues.back().second) << "exact at the end";
    EXPECT_EQ(steps, c.stepCompletes);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(local.ActiveCount(), 0);
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnTheWayBack) {
  float x = 0.0f;
  manager.To(Get(x), Set(x), 10.0f, 1.0).SetLoops(2, LoopType::Yoyo);
  Frames(15);
  EXPECT_NEAR(x, 7.5f, 1e-4f);
  Frames(30);
  // Frame 45 is half way back, where the curve read backwards is at 7.5 again. Easing the return
  // as a movement of its own would give 10 - 7.5 = 2.5.
  EXPECT_NEAR(x, 7.5f, 1e-4f) << "the same point of the curve, walked the other way";
  Frames(10);
  EXPECT_GT(x, 0.0f);
  Frames(5);
  EXPECT_EQ(x, 0.0f);
}

TEST_F(TweenTest, InfiniteRestartLoopsNeverComplete) {
  float x = 0.0f;
  int steps = 0, completes = 0;
  TweenHandle handle = manager.To(Get(x), Set(x), 1.0f, 1.0)
                           .SetEase(Ease::Linear)
                           .SetLoops(-1)
                           .OnStepComplete([&] { ++steps; })
                           .OnComplete([&] { ++completes; });
  // 2.5 s: two passes finished and half of the third.
  Frames(75);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_EQ(steps, 2);
  handle.Complete();  // no effect on infinite loops
  // Brings the total to 9000 frames, or 300 s. Over so many additions of the frame time the pass
  // must still end on the right frame, with its end value showing and exactly 300 steps counted.
  Frames(300 * 30 - 75);
  EXPECT_EQ(x, 1.0f) << "a loop that just ended shows its end";
  EXPECT_EQ(steps, 300);
  Frames(1);
  EXPECT_NEAR(x, 1.0f / 30.0f, 1e-4f);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(handle.IsActive());
  EXPECT_TRUE(std::isinf(handle.Get()->Duration()));
}

TEST_F(TweenTest, YoyoDuringOneFrameOverManyLoopsCountsEveryStep) {
  float x = 0.0f;
  int steps = 0;
  manager.To(Get(x), Set(x), 1.0f, 0.1).SetLoops(5, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  // Ten seconds in one update against five passes of 0.1 s. Each pass is still reported, and the
  // odd count leaves the value on the end.
  manager.Update(10.0, 10.0);
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(x, 1.0f);
}

// ---- control ------------------------------------------------------------------------------------

TEST_F(TweenTest, PauseHoldsTheValueAndPlayResumesWhereItStopped) {
  float x = 0.0f;
  TweenHandle handle = manager.To(Get(x), Set(x), 1.0f, 1.0).SetEase(Ease::Linear);
  Frames(15);
  handle.Pause();
  EXPECT_FALSE(handle.Get()->IsPlaying());
  Frames(30);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  EXPECT_NEAR(handle.Get()->Elapsed(), 0.5, 1e-9);
  handle.Play();
  // 15 + 14 frames of playing time, one short of the end. The 30 paused frames must not count, or
  // the tween would be over by now.
  Frames(14);
  EXPECT_LT(x, 1.0f);
  Frames(1);
  EXPECT_EQ(x, 1.0f);
  EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, GroupControlByTargetAndId) {
  int owner = 0, other = 0;
  float a = 0, b = 0, c = 0, d = 0;
  manager.To(Get(a), Set(a), 1.0f, 1.0).SetTarget(&owner);
  manager.To(Get(b), Set(b), 1.0f, 1.0).SetTarget(&owner).SetId("walk");
  manager.To(Get(c), Set(c), 1.0f, 1.0).SetTarget(&other).SetId(7);
  manager.To(Get(d), Set(d), 1.0f, 1.0).SetId("walk");
  // A pointer selects by target, a number or string by id. Both tweens of this owner are paused,
  // including the one that also carries the id "walk".
  EXPECT_EQ(manager.Pause(&owner), 2);
  EXPECT_EQ(manager.Pause(7), 1);
  Frames(10);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_GT(d, 0.0f);
  // Counts every match, so the one that was never paused is included.
  EXPECT_EQ(manager.Play("walk"), 2);
  EXPECT_TRUE(manager.IsTweening(&owner));
  EXPECT_EQ(manager.Complete(&other), 1) << "paused tweens complete too";
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(manager.Complete(TweenId(7)), 0) << "already completed and killed";
  EXPECT_EQ(manager.Kill("walk"), 2);
  // The cast makes this a call by target. A null target matches nothing.
  EXPECT_EQ(manager.Kill(static_cast<const void*>(nullptr)), 0);
  EXPECT_EQ(manager.ActiveCount(), 1);
  // The one left is the first tween, still paused since the pause by owner: it is active but not
  // playing.
  EXPECT_EQ(manager.PlayingCount(), 0);
  EXPECT_EQ(manager.Kill(&owner), 1);
  EXPECT_FALSE(manager.IsTweening(&owner));
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, KillNeverRunsCompletion) {
  struct Case {
    const char* name;
    std::function<void(TweenManager&, TweenHandle&)> kill;
  };
  // Static so that the captureless lambdas in the table can use it.
  static int target = 0;
  const Case cases[] = {
      {"handle", [](TweenManager&, TweenHandle& h) { h.Kill(); }},
      {"target", [](TweenManager& m, TweenHandle&) { m.Kill(&target); }},
      {"id", [](TweenManager& m, TweenHandle&) { m.Kill("fade"); }},
      {"all", [](TweenManager& m, TweenHandle&) { m.KillAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenManager local;
    float x = 0.0f;
    int completes = 0, kills = 0;
    TweenHandle handle = local.To(Get(x), Set(x), 1.0f, 1.0)
                             .SetTarget(&target)
                             .SetId("fade")
                             .OnComplete([&] { ++completes; })
                             .OnKill([&] { ++kills; });
    // Returns a check that can be called repeatedly, false while the tween runs. A kill must turn
    // it true as well, or whoever waits for the tween would wait forever.
    auto done = WaitForCompletion(handle);
    for (int i = 0; i < 10; ++i) local.Update(kFrame, kFrame);
    const float held = x;
    EXPECT_FALSE(done());
    c.kill(local, handle);
    // Together with the ten before, more frames than the tween needed, so a survivor would move or
    // complete here.
    for (int i = 0; i < 40; ++i) local.Update(kFrame, kFrame);
    EXPECT_EQ(x, held);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_TRUE(done()) << "a waiter is released by the kill";
    EXPECT_EQ(local.ActiveCount(), 0);
  }
}

TEST_F(TweenTest, CompleteThenKill) {
  float x = 0.0f;
  std::vector<std::string> events;
  // The callback writes down the value it sees, which proves that the end value is set before
  // OnComplete runs.
  TweenHandle handle = manager.To(Get(x), Set(x), 1.0f, 1.0)
                           .OnComplete([&] { events.push_back("complete " + std::to_string(x)); })
                           .OnKill([&] { events.push_back("kill"); });
  Frames(3);
  handle.Kill(true);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"complete " + std::to_string(1.0f), "kill"}));
  EXPECT_FALSE(handle.IsActive());

  // Without auto-kill, Complete leaves the tween alive and restartable.
  float y = 0.0f;
  int completes = 0;
  TweenHandle kept =
      manager.To(Get(y), Set(y), 4.0f, 1.0).SetAutoKill(false).OnComplete([&] { ++completes; });
  auto done = WaitForCompletion(kept);
  // Takes effect at once, without an update: the value, the callback and the waiting check are all
  // settled on return.
  kept.Complete();
  EXPECT_EQ(y, 4.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(kept.IsActive());
  EXPECT_TRUE(kept.IsComplete());
  EXPECT_TRUE(done());
  // The start captured the first time is used again, and OnComplete runs once more at the end of
  // the new run.
  kept.Get()->Restart();
  EXPECT_EQ(y, 0.0f);
  Frames(30);
  EXPECT_EQ(y, 4.0f);
  EXPECT_EQ(completes, 2);
  EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweenTest, ZeroDurationAppliesAtTheNextUpdate) {
  float x = 2.0f;
  int completes = 0;
  manager.To(Get(x), Set(x), 9.0f, 0.0).OnComplete([&] { ++completes; });
  EXPECT_EQ(x, 2.0f);
  // Creating the tween changes nothing; the first update does, even one of zero seconds.
  manager.Update(0.0, 0.0);
  EXPECT_EQ(x, 9.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(manager.ActiveCount(), 0);

  // Parity still decides where an instant yoyo ends.
  float y = 2.0f;
  manager.To(Get(y), Set(y), 9.0f, 0.0).SetLoops(2, LoopType::Yoyo);
  // Two yoyo passes end on the start, so the value stays at 2 although no time was spent on the
  // way to 9.
  Frames(1);
  EXPECT_EQ(y, 2.0f);
}

TEST_F(TweenTest, GotoJumpsWithoutCallbacksAndCompletesAtTheEnd) {
  float x = 0.0f;
  int updates = 0, completes = 0;
  TweenHandle handle = manager.To(Get(x), Set(x), 10.0f, 2.0)
                           .SetEase(Ease::Linear)
                           .SetDelay(5.0)
                           .OnUpdate([&] { ++updates; })
                           .OnComplete([&] { ++completes; });
  // The position is counted without the 5 s delay: 0.5 s of 2 s is a quarter of the way, 2.5.
  // Without a second argument the tween stays paused there.
  handle.Get()->Goto(0.5);
  EXPECT_NEAR(x, 2.5f, 1e-5f);
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(handle.Get()->IsPlaying());
  Frames(10);
  EXPECT_NEAR(x, 2.5f, 1e-5f);
  // Jumps to 1 s, where the value is 5, and plays on. Half a second more adds 2.5.
  handle.Get()->Goto(1.0, true);
  Frames(15);
  EXPECT_NEAR(x, 7.5f, 1e-4f) << "the delay was skipped";
  // A position past the end is held to the end, which completes the tween. Unlike the jumps
  // before, this one runs OnComplete and the auto-kill follows.
  handle.Get()->Goto(99.0);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, RestartReplaysFromTheCapturedStart) {
  float x = 1.0f;
  int starts = 0;
  TweenHandle handle =
      manager.To(Get(x), Set(x), 3.0f, 1.0).SetEase(Ease::Linear).SetDelay(0.5).OnStart([&] { ++starts; });
  // 0.5 s of delay and 0.5 s of movement, half way from 1 to 3.
  Frames(30);
  EXPECT_NEAR(x, 2.0f, 1e-4f);
  handle.Get()->Restart();
  EXPECT_EQ(x, 1.0f);
  Frames(15);
  EXPECT_EQ(x, 1.0f) << "waits the delay again";
  Frames(15);
  EXPECT_NEAR(x, 2.0f, 1e-4f);
  // Leaves out the delay, so 15 frames reach what took 30 before.
  handle.Get()->Restart(false);
  Frames(15);
  EXPECT_NEAR(x, 2.0f, 1e-4f);
  // OnStart belongs to the first start of a tween and is not repeated by a restart.
  EXPECT_EQ(starts, 1);
}

// ---- settings -----------------------------------------------------------------------------------

TEST_F(TweenTest, DelayRelativeFromAndTimeModes) {
  float delayed = 0.0f, relative = 5.0f, from = 5.0f, fromRelative = 5.0f, scaled = 0.0f, unscaled = 0.0f;
  std::vector<std::string> order;
  manager.To(Get(delayed), Set(delayed), 1.0f, 1.0).SetEase(Ease::Linear).SetDelay(0.5).OnStart([&] {
    order.push_back("start at " + std::to_string(delayed));
  });
  manager.To(Get(relative), Set(relative), 2.0f, 1.0).SetRelative();
  // From swaps the ends: the tween starts at the given 1 and moves to the value it found, 5.
  manager.To(Get(from), Set(from), 1.0f, 1.0).SetEase(Ease::Linear).From();
  EXPECT_EQ(from, 1.0f) << "a from-tween shows its start at once";
  // The relative form starts at an offset from the current value, 5 - 3 = 2, and returns to 5.
  manager.To(Get(fromRelative), Set(fromRelative), -3.0f, 1.0).From(true);
  EXPECT_EQ(fromRelative, 2.0f);
  manager.To(Get(scaled), Set(scaled), 1.0f, 1.0).SetEase(Ease::Linear);
  manager.To(Get(unscaled), Set(unscaled), 1.0f, 1.0).SetEase(Ease::Linear).SetUpdate(true);

  // Scaled tweens have advanced 0.25 s and the unscaled one 0.5 s. The delay uses scaled time as
  // well, so the delayed tween is still waiting, and the from-tween stands at 1 + 4 * 0.25 = 2.
  Frames(15, 0.5);  // half a second of real time at half speed
  EXPECT_EQ(delayed, 0.0f);
  EXPECT_NEAR(scaled, 0.25f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
  EXPECT_NEAR(from, 2.0f, 1e-5f);
  Frames(60);
  // The value seen by OnStart is still 0, so the callback runs before the tween writes for the
  // first time.
  EXPECT_EQ(order, std::vector<std::string>{"start at " + std::to_string(0.0f)});
  EXPECT_EQ(relative, 7.0f);
  EXPECT_EQ(from, 5.0f);
  EXPECT_EQ(fromRelative, 5.0f);
  EXPECT_EQ(delayed, 1.0f);
}

TEST_F(TweenTest, RelativeEndIsTakenFromTheValueWhenTheTweenStarts) {
  float x = 0.0f;
  manager.To(Get(x), Set(x), 1.0f, 1.0).SetRelative().SetDelay(1.0);
  x = 10.0f;  // moved by something else during the delay
  // One second of delay and one of movement. The end is 10 + 1, not 0 + 1.
  Frames(60);
  EXPECT_EQ(x, 11.0f);
}

TEST_F(TweenTest, SnappingAndCustomEase) {
  float snapped = 0.0f, curved = 0.0f;
  std::vector<float> seen;
  manager.To(Get(snapped), Set(snapped), 10.0f, 1.0).SetEase(Ease::Linear).SetSnapping(true).OnUpdate([&] {
    seen.push_back(snapped);
  });
  // A curve that goes up and back down: the value ends where the curve ends.
  manager.To(Get(curved), Set(curved), 4.0f, 1.0).SetEase([](float t) {
    return t < 0.5f ? 2 * t : 2 - 2 * t;
  });
  Frames(15);
  EXPECT_NEAR(curved, 4.0f, 1e-4f);
  Frames(15);
  EXPECT_EQ(curved, 0.0f);
  for (float value : seen) EXPECT_EQ(value, std::round(value));
  EXPECT_EQ(seen.back(), 10.0f);
}

// Fast turns the shorter way and does not wrap the result: 350 to 10 is a turn of +20 that ends on
// 370, and 10 to 350 is one of -20 that ends on -10. Two full turns come to no movement at all.
// FastBeyond360 takes the numbers as they are, so 350 to 10 passes 180 on the long way down.
TEST_F(TweenTest, RotationShortestPathOrBeyond360) {
  struct Case {
    float start, end;
    RotateMode mode;
    float halfway, final;
  };
  const Case cases[] = {
      {350.0f, 10.0f, RotateMode::Fast, 360.0f, 370.0f},
      {10.0f, 350.0f, RotateMode::Fast, 0.0f, -10.0f},
      {0.0f, 90.0f, RotateMode::Fast, 45.0f, 90.0f},
      {0.0f, 720.0f, RotateMode::FastBeyond360, 360.0f, 720.0f},
      {0.0f, 720.0f, RotateMode::Fast, 0.0f, 0.0f},
      {350.0f, 10.0f, RotateMode::FastBeyond360, 180.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
    TweenManager local;
    float angle = c.start;
    Vec3 euler(0.0f, 0.0f, c.start);
    local.Rotate(Get(angle), Set(angle), c.end, 1.0, c.mode).SetEase(Ease::Linear);
    // The same angle as one component of a vector has to behave just like the single float.
    local.Rotate(Get(euler), Set(euler), Vec3(0.0f, 0.0f, c.end), 1.0, c.mode).SetEase(Ease::Linear);
    for (int i = 0; i < 15; ++i) local.Update(kFrame, kFrame);
    EXPECT_NEAR(angle, c.halfway, 1e-3f);
    EXPECT_NEAR(euler.z, c.halfway, 1e-3f);
    for (int i = 0; i < 15; ++i) local.Update(kFrame, kFrame);
    EXPECT_EQ(angle, c.final);
    EXPECT_EQ(euler.z, c.final);
  }
}

// ---- callbacks and lifetime ---------------------------------------------------------------------

TEST_F(TweenTest, CallbackOrderOverOneTween) {
  float x = 0.0f;
  std::vector<std::string> events;
  // Two frames a pass and two passes, so four updates in all; the fifth frame shows that nothing
  // follows the kill.
  manager.To(Get(x), Set(x), 1.0f, 2.0 / 30.0)
      .SetLoops(2)
      .OnStart([&] { events.push_back("start"); })
      .OnUpdate([&] { events.push_back("update"); })
      .OnStepComplete([&] { events.push_back("step"); })
      .OnComplete([&] { events.push_back("complete"); })
      .OnKill([&] { events.push_back("kill"); });
  Frames(5);
  // Within a frame the update comes before the step, and on the last frame the step comes before
  // the completion, with the kill at the very end.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "update", "step", "update", "update", "step",
                                              "complete", "kill"}));
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  bool alive = true;
  int owner = 0;
  float x = 0.0f;
  int calls = 0;
  TweenHandle handle = manager.To(Get(x), Set(x), 1.0f, 1.0)
                           .SetTarget(&owner, [&] { return alive; })
                           .OnUpdate([&] { ++calls; })
                           .OnComplete([&] { ++calls; })
                           .OnKill([&] { ++calls; });
  Frames(10);
  // From here on the count must not move: with a dead target even OnKill is left out.
  const int before = calls;
  const float held = x;
  alive = false;
  Frames(30);
  EXPECT_EQ(x, held);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(handle.IsActive());
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(manager.ActiveCount(), 0);

  // Control calls on a dead target do not touch it either.
  alive = true;
  float y = 0.0f;
  TweenHandle second =
      manager.To(Get(y), Set(y), 1.0f, 1.0).SetTarget(&owner, [&] { return alive; }).OnKill([&] { ++calls; });
  alive = false;
  // Asks for completion before the kill, yet the value stays at 0: writing it would call into the
  // dead target.
  second.Kill(true);
  manager.Complete(&owner);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, KillAllInsideACallback) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  int completes = 0, kills = 0;
  manager.To(Get(a), Set(a), 1.0f, 1.0).OnKill([&] { ++kills; });
  manager.To(Get(b), Set(b), 1.0f, 1.0)
      .OnUpdate([&] {
        // With OutQuad the value passes 0.3 on the fifth frame, 1 - (25/30)^2 = 0.306. The call
        // kills the very tween whose callback is running, along with one created before it and one
        // after.
        if (b > 0.3f) manager.KillAll();
      })
      .OnComplete([&] { ++completes; })
      .OnKill([&] { ++kills; });
  manager.To(Get(c), Set(c), 1.0f, 1.0).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Frames(10);
  const float heldA = a, heldC = c;
  Frames(40);
  EXPECT_EQ(a, heldA);
  EXPECT_EQ(c, heldC);
  EXPECT_LT(b, 1.0f);
  EXPECT_EQ(completes, 0);
  // Each OnKill has run once, including that of the tween that made the call.
  EXPECT_EQ(kills, 3);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, GroupKillSparesReplacementsMadeByItsOwnKillCallbacks) {
  // A kill callback that puts a fresh tween on the same target (a common "replace the motion" pattern)
  // must see that replacement survive the very call that ran the callback.
  struct Case {
    const char* name;
    std::function<int(TweenManager&, const void*)> kill;
  };
  const Case cases[] = {
      {"all", [](TweenManager& m, const void*) { return m.KillAll(); }},
      {"all completing", [](TweenManager& m, const void*) { return m.KillAll(true); }},
      {"target", [](TweenManager& m, const void* t) { return m.Kill(t); }},
      {"id", [](TweenManager& m, const void*) { return m.Kill("move"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenManager local;
    int owner = 0;
    float x = 0.0f, replaced = 0.0f;
    TweenHandle replacement;
    local.To(Get(x), Set(x), 1.0f, 1.0).SetTarget(&owner).SetId("move").OnKill([&] {
      // Shares the target and the id of the tween being killed, so a group call that searched
      // again after running callbacks would take it too.
      replacement = local.To(Get(replaced), Set(replaced), 2.0f, 0.5).SetTarget(&owner).SetId("move");
    });
    for (int i = 0; i < 5; ++i) local.Update(kFrame, kFrame);
    EXPECT_EQ(c.kill(local, &owner), 1) << "only the tween that existed when the call began";
    ASSERT_TRUE(replacement.IsActive());
    // Twice what the replacement needs; it has to play normally, not just be listed as active.
    for (int i = 0; i < 30; ++i) local.Update(kFrame, kFrame);
    EXPECT_EQ(replaced, 2.0f);
  }
}

TEST_F(TweenTest, TweensCreatedInACallbackStartOnTheNextUpdate) {
  float x = 0.0f, y = 0.0f;
  int createdAtFrame = -1, frame = 0;
  manager.To(Get(x), Set(x), 1.0f, 0.0).OnComplete([&] {
    createdAtFrame = frame;
    // Without duration it would show 5 at once if the running update picked it up, so the 0
    // checked below proves that it was left for the next one.
    manager.To(Get(y), Set(y), 5.0f, 0.0);
  });
  manager.Update(kFrame, kFrame);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 0.0f);
  // Only the new tween: the first has completed and been removed.
  EXPECT_EQ(manager.ActiveCount(), 1);
  ++frame;
  manager.Update(kFrame, kFrame);
  EXPECT_EQ(y, 5.0f);
  EXPECT_EQ(createdAtFrame, 0);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheRestGoOn) {
  LogCapture log;
  float a = 0.0f, b = 0.0f;
  int completes = 0;
  int updates = 0;
  manager.To(Get(a), Set(a), 1.0f, 0.5)
      .OnUpdate([&] {
        // Counts before throwing, so the two failed calls are included in the 15 expected below.
        if (updates++ < 2) throw std::runtime_error("boom");
      })
      .OnComplete([&] { ++completes; });
  manager.To(Get(b), Set(b), 1.0f, 0.5);
  Frames(15);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 15);
  // Both exceptions are logged, and neither stops the tween, its completion or the other tween.
  EXPECT_EQ(log.Count("boom"), 2u);
}

TEST_F(TweenTest, ThrowingSetterKillsOnlyThatTween) {
  LogCapture log;
  float b = 0.0f;
  int kills = 0;
  // A setter that throws is treated more strictly than a callback: the tween cannot write its
  // value any more, so it ends with an error in the log and without OnKill.
  manager.To([] { return 0.0f; }, [](float) { throw std::runtime_error("gone"); }, 1.0f, 0.5).OnKill([&] {
    ++kills;
  });
  manager.To(Get(b), Set(b), 1.0f, 0.5);
  Frames(15);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(kills, 0);
  EXPECT_EQ(manager.ActiveCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "gone"));
}

TEST_F(TweenTest, HandleOutlivesTheTween) {
  float x = 0.0f;
  TweenHandle handle = manager.To(Get(x), Set(x), 1.0f, 0.1);
  // The tween lasts three frames and is gone by the fifth.
  Frames(5);
  EXPECT_EQ(handle.Get(), nullptr);
  // Calls through a handle whose tween is gone do nothing, so holders need not check first.
  handle.Kill();
  handle.Pause();
  EXPECT_TRUE(handle.IsDone());
  TweenHandle empty;
  // A handle that never had a tween counts as done, so waiting on it ends at once.
  EXPECT_TRUE(empty.IsDone());
  EXPECT_FALSE(empty);
}

TEST_F(TweenTest, DelayedCallAndVirtualFloat) {
  int calls = 0;
  std::vector<float> values;
  manager.DelayedCall(0.5, [&] { ++calls; });
  manager.Float(2.0f, 4.0f, 0.5, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  // One frame before the 0.5 s are over.
  Frames(14);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(values.size(), 15u);
  // The first value passed on is the one after a full frame, 2 + 2/15; the start value 2 itself is
  // not reported.
  EXPECT_NEAR(values.front(), 2.0f + 2.0f / 15.0f, 1e-5f);
  EXPECT_EQ(values.back(), 4.0f);
}

}  // namespace
}  // namespace engine::tween
