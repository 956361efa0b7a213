/*
 * Exercises sequences: timelines that hold tweens, callbacks, intervals and other sequences. Most
 * tests share one choreography, built on the fixture's floats, whose callbacks append a name and
 * the current frame to a shared list; stepping the manager then turns timeline seconds into frame
 * numbers that can be compared exactly. Thirty frames make one second, so a callback at 3 s is
 * expected at frame 90. The rest build small timelines of their own for looping, shifting,
 * jumping, killing and refused calls.
 */
#include <gtest/gtest.h>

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

// One recorded event. The defaulted comparison is what lets whole vectors of these be checked with
// a single EXPECT_EQ.
struct Fired {
  std::string name;
  int frame;
  bool operator==(const Fired&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when it prints a mismatch, so it has to stay
// in the same namespace as Fired.
std::ostream& operator<<(std::ostream& out, const Fired& fired) {
  return out << fired.name << "@" << fired.frame;
}

class SequenceTest : public testing::TweenFixture {
 protected:
  // Callbacks at 0, 3, 5 and 7.3 s around an appended tween, a joined one, an interval, a second
  // append and an insert at 6.8 s.
  Sequence& BuildChoreography() {
    // The returned callback owns a copy of the name but reads the frame only when it fires.
    // Callbacks below capture note itself by value, because they run long after this function has
    // returned.
    auto note = [this](std::string name) { return [this, name] { fired.push_back({name, frame}); }; };
    Sequence& sequence = manager.CreateSequence();
    // Each append lands at the current end of the timeline and a join starts with the last
    // appended tween. The first tween fills 0 to 2 s, the interval ends at 3 s and the second
    // append fills 3 to 4 s. The later inserts stretch the end to 5 s and then to 6.8 + 0.5 = 7.3
    // s, which is where the last callback goes.
    sequence.AppendCallback(note("begin"))
        .Append(manager.To(Get(a), Set(a), 1.0f, 2.0).SetEase(Ease::Linear))
        .Join(manager.To(Get(b), Set(b), 1.0f, 1.0))
        .AppendInterval(1.0)
        .AppendCallback([this, note] {
          note("after interval")();
          EXPECT_EQ(a, 1.0f);
          EXPECT_EQ(b, 1.0f);
        })
        .Append(manager.To(Get(a), Set(a), 0.0f, 1.0))
        .InsertCallback(5.0,
                        [this, note] {
                          // The checks inside the callbacks prove that the tweens have been
                          // brought up to the callback's own time, even when one update covers the
                          // whole timeline.
                          note("five")();
                          EXPECT_EQ(a, 0.0f);
                        })
        .Insert(6.8, manager.To(Get(c), Set(c), 1.0f, 0.5).OnStart(note("c starts")))
        .AppendCallback([this, note] {
          note("end")();
          EXPECT_EQ(c, 1.0f);
        });
    sequence.OnComplete(note("complete"));
    return sequence;
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Counted before the update, so callbacks of the very first update record frame 1, not 0.
      ++frame;
      manager.Update(kFrame, kFrame);
    }
  }

  float a = 0.0f, b = 0.0f, c = 0.0f;
  int frame = 0;
  std::vector<Fired> fired;
};

TEST_F(SequenceTest, CallbacksFireAtTheirTimes) {
  Sequence& sequence = BuildChoreography();
  EXPECT_DOUBLE_EQ(sequence.Duration(), 7.3);
  // 45 frames are 1.5 s: three quarters of the 2 s linear tween, while the joined 1 s tween is
  // already over.
  Step(45);
  EXPECT_NEAR(a, 0.75f, 1e-5f);
  EXPECT_EQ(b, 1.0f);
  // Runs to frame 345, far past the end at 219, so a callback that fired twice would show up in
  // the list.
  Step(300);
  // Times multiplied by 30: 5 s is frame 150, 6.8 s is 204 and 7.3 s is 219. The sequence's own
  // completion follows its last callback within the same frame.
  const std::vector<Fired> expected{{"begin", 1},      {"after interval", 90}, {"five", 150},
                                    {"c starts", 204}, {"end", 219},           {"complete", 219}};
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(SequenceTest, OneHugeStepStillFiresEveryCallbackOnceInOrder) {
  BuildChoreography();
  Step(1);
  ++frame;
  // A single 100 s step crosses everything that is left. The frame number is 2 for all of it, so
  // only the order in the list tells the callbacks apart.
  manager.Update(100.0, 100.0);
  const std::vector<Fired> expected{{"begin", 1}, {"after interval", 2}, {"five", 2}, {"c starts", 2},
                                    {"end", 2},   {"complete", 2}};
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 1.0f);
}

TEST_F(SequenceTest, LoopsReplayCallbacksOncePerPass) {
  Sequence& sequence = BuildChoreography();
  int steps = 0;
  sequence.SetLoops(2).OnStepComplete([&] { ++steps; });
  // Exactly one pass of 7.3 s. The values still show the end of the pass; rewinding waits for the
  // next update.
  Step(219);
  EXPECT_EQ(fired.size(), 5u);
  EXPECT_EQ(c, 1.0f);
  Step(1);
  EXPECT_EQ(c, 0.0f) << "a restart loop rewinds the children";
  // One frame into the second pass is 1/30 s of a 2 s tween from 0 to 1, hence 1/60.
  EXPECT_EQ(a, 1.0f / 60.0f) << "and replays from the first one's start";
  Step(300);
  std::vector<std::string> names;
  for (const Fired& f : fired) names.push_back(f.name);
  // A nested tween's OnStart is its first start only.
  EXPECT_EQ(names, (std::vector<std::string>{"begin", "after interval", "five", "c starts", "end", "begin",
                                             "after interval", "five", "end", "complete"}));
  // Index 5 is the second "begin", one frame after the first pass ended. Index 8 is the second
  // "end", at 2 * 219 = 438.
  EXPECT_EQ(fired[5].frame, 220);
  EXPECT_EQ(fired[8].frame, 438);
  EXPECT_EQ(steps, 2);
}

TEST_F(SequenceTest, YoyoSequenceEvenLoopsEndOnTheStart) {
  float x = 0.0f, y = 0.0f;
  std::vector<std::string> order;
  Sequence& sequence = manager.CreateSequence();
  // PrependCallback comes last in the chain yet lands at time 0. With no length of its own it
  // shifts nothing, so the other callbacks stay at 1 s and 2 s.
  sequence.Append(manager.To(Get(x), Set(x), 3.0f, 1.0).SetEase(Ease::Linear))
      .AppendCallback([&] { order.push_back("middle"); })
      .Append(manager.To(Get(y), Set(y), 5.0f, 1.0).SetEase(Ease::Linear))
      .AppendCallback([&] { order.push_back("end"); })
      .PrependCallback([&] { order.push_back("start"); });
  sequence.SetLoops(2, LoopType::Yoyo);
  Step(75);  // 2.5 s: the second pass plays backwards, half way back through y
  EXPECT_EQ(x, 3.0f);
  EXPECT_NEAR(y, 2.5f, 1e-4f);
  Step(45);  // 4 s
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  // "end" appears twice in a row because the forward pass finishes on it and the backward pass
  // sets off from it.
  EXPECT_EQ(order, (std::vector<std::string>{"start", "middle", "end", "end", "middle", "start"}));
}

TEST_F(SequenceTest, PrependAndPrependIntervalShiftTheTimeline) {
  std::vector<Fired> starts;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  auto started = [&](std::string name) { return [&, name] { starts.push_back({name, frame}); }; };
  Sequence& sequence = manager.CreateSequence();
  // The interval first moves x to 0.5 s, then prepending the 1 s tween y moves it to 1.5 s, which
  // is frame 45. Join pairs z with the tween just placed, here the prepended y, so both start at
  // 0.
  sequence.Append(manager.To(Get(x), Set(x), 1.0f, 1.0).OnStart(started("x")))
      .PrependInterval(0.5)
      .Prepend(manager.To(Get(y), Set(y), 1.0f, 1.0).OnStart(started("y")))
      .Join(manager.To(Get(z), Set(z), 1.0f, 0.2).OnStart(started("z")));
  EXPECT_DOUBLE_EQ(sequence.Duration(), 2.5);
  Step(90);
  EXPECT_EQ(starts, (std::vector<Fired>{{"y", 1}, {"z", 1}, {"x", 45}}));
  EXPECT_EQ(x, 1.0f);
}

TEST_F(SequenceTest, AppendedMovesChainFromWhereThePreviousEnded) {
  float x = 0.0f;
  Sequence& sequence = manager.CreateSequence();
  // The relative tween takes its start when its turn comes, not when it is appended: 5 + 2 gives
  // 7, where a start read at build time would give 2.
  sequence.Append(manager.To(Get(x), Set(x), 5.0f, 1.0))
      .Append(manager.To(Get(x), Set(x), 2.0f, 1.0).SetRelative());
  Step(30);
  EXPECT_EQ(x, 5.0f);
  Step(30);
  EXPECT_EQ(x, 7.0f);
}

TEST_F(SequenceTest, NestedSequencesAndTheirCallbacksLoopWithTheParent) {
  float x = 0.0f;
  int inner = 0, innerComplete = 0;
  Sequence& child = manager.CreateSequence();
  // The callback stretches the empty child to 0.5 s, so the appended tween runs from 0.5 to 1.5 s.
  // With the parent's interval one pass takes 2 s, and three passes 6 s.
  child.InsertCallback(0.5, [&] { ++inner; }).Append(manager.To(Get(x), Set(x), 1.0f, 1.0));
  child.OnComplete([&] { ++innerComplete; });
  Sequence& parent = manager.CreateSequence();
  parent.AppendInterval(0.5).Append(child).SetLoops(3);
  // The parent is gone once it completes, so its state is asked for through a handle, not through
  // the reference.
  TweenHandle handle = parent;
  EXPECT_DOUBLE_EQ(parent.Duration(), 6.0);
  Step(29);
  EXPECT_EQ(inner, 0);
  Step(1);
  EXPECT_EQ(inner, 1) << "the child's callback at 0.5 s, inserted at 0.5 s";
  Step(200);
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(innerComplete, 3);
  EXPECT_EQ(x, 1.0f);
  EXPECT_FALSE(handle.IsActive());
}

TEST_F(SequenceTest, CompleteJumpsToTheEndWithOrWithoutInnerCallbacks) {
  for (bool withCallbacks : {false, true}) {
    SCOPED_TRACE(withCallbacks);
    fired.clear();
    // The previous round left c at 1, and a tween captures its start from the current value, so
    // everything goes back to 0 first.
    a = b = c = 0.0f;
    Sequence& sequence = BuildChoreography();
    Step(1);
    sequence.Complete(withCallbacks);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.back().name, "complete");
    // "begin" has fired in the first frame either way. Without inner callbacks only "complete" is
    // added; with them the other four come too.
    EXPECT_EQ(fired.size(), withCallbacks ? 6u : 2u);
  }
}

TEST_F(SequenceTest, KillStopsEverythingWithoutCompletion) {
  int completes = 0, kills = 0;
  float x = 0.0f;
  TweenHandle nested = manager.To(Get(x), Set(x), 1.0f, 1.0).OnComplete([&] { ++completes; });
  Sequence& sequence = manager.CreateSequence();
  // One counter serves the nested tween, the inner callback and the sequence, so zero at the end
  // rules out all three.
  sequence.Append(*nested.Get()).AppendCallback([&] { ++completes; });
  sequence.OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  TweenHandle handle = sequence;
  Step(10);
  const float held = x;
  handle.Kill();
  Step(40);
  EXPECT_EQ(x, held);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(nested.IsActive());
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(SequenceTest, CompletedSequenceWithoutAutoKillRestarts) {
  Sequence& sequence = BuildChoreography();
  sequence.SetAutoKill(false);
  TweenHandle handle = sequence;
  Step(219);
  ASSERT_TRUE(handle.IsComplete());
  EXPECT_TRUE(handle.IsActive());
  // Restart rewinds all children at once, without waiting for an update, as the checks right after
  // it show.
  sequence.Restart();
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 0.0f);
  fired.clear();
  // Reset so that the second run can be compared with the same frame numbers as a first one.
  frame = 0;
  Step(219);
  ASSERT_EQ(fired.size(), 5u) << "every callback again (the nested OnStart only once in a lifetime)";
  EXPECT_EQ(fired.front(), (Fired{"begin", 1}));
  EXPECT_EQ(fired.back(), (Fired{"complete", 219}));
  EXPECT_EQ(c, 1.0f);
}

TEST_F(SequenceTest, PauseAndResume) {
  Sequence& sequence = BuildChoreography();
  TweenHandle handle = sequence;
  Step(60);
  handle.Pause();
  Step(100);
  EXPECT_EQ(fired.size(), 1u);
  handle.Play();
  Step(30);
  // The frame counter runs on during the pause but the sequence does not: 60 + 100 + 30 = 190
  // frames passed, of which 90 counted, which is 3 s.
  EXPECT_EQ(fired.back(), (Fired{"after interval", 190}));
}

TEST_F(SequenceTest, KillAllInsideASequenceCallback) {
  float other = 0.0f;
  manager.To(Get(other), Set(other), 1.0f, 10.0);
  Sequence& sequence = BuildChoreography();
  // Still allowed here because the sequence has not started. At 4 s the second append has just
  // ended and the callback at 5 s is yet to come.
  sequence.InsertCallback(4.0, [this] { manager.KillAll(); });
  Step(400);
  std::vector<std::string> names;
  for (const Fired& f : fired) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"begin", "after interval"}));
  EXPECT_EQ(a, 0.0f) << "the tween ending at 4 s reached its end before the callback";
  EXPECT_LT(other, 1.0f);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(SequenceTest, DeadTargetInsideASequenceIsSkippedSilently) {
  bool alive = true;
  int owner = 0;
  float x = 0.0f, y = 0.0f;
  int deadCalls = 0, completes = 0;
  Sequence& sequence = manager.CreateSequence();
  sequence
      .Append(manager.To(Get(x), Set(x), 1.0f, 1.0)
                  .SetTarget(&owner, [&] { return alive; })
                  .OnUpdate([&] { ++deadCalls; })
                  .OnComplete([&] { ++deadCalls; }))
      .Join(manager.To(Get(y), Set(y), 1.0f, 2.0));
  sequence.OnComplete([&] { ++completes; });
  Step(10);
  alive = false;
  const float held = x;
  const int callsBefore = deadCalls;
  Step(60);
  EXPECT_EQ(x, held);
  EXPECT_EQ(deadCalls, callsBefore);
  // The dead child keeps its slot on the timeline but no longer moves or calls back. Its sibling
  // runs its full 2 s and the sequence completes normally.
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(completes, 1);

  // A dead target on the sequence itself ends it silently.
  bool sequenceAlive = true;
  // Counts the inner callback and OnKill together: a dead target silences both.
  int calls = 0;
  Sequence& second = manager.CreateSequence();
  second.AppendInterval(1.0).AppendCallback([&] { ++calls; });
  second.SetTarget(&owner, [&] { return sequenceAlive; }).OnKill([&] { ++calls; });
  Step(10);
  sequenceAlive = false;
  Step(40);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(SequenceTest, GotoBackLetsCallbacksFireAgain) {
  float x = 0.0f;
  int cues = 0;
  Sequence& sequence = manager.CreateSequence();
  sequence.Append(manager.To(Get(x), Set(x), 4.0f, 4.0).SetEase(Ease::Linear)).InsertCallback(2.0, [&] {
    ++cues;
  });
  Step(90);
  EXPECT_EQ(cues, 1);
  // The tween covers 4 units in 4 s, so x equals the time in seconds. Going back to 1 s fires
  // nothing by itself but arms the cue at 2 s again; the second argument keeps the sequence
  // playing.
  sequence.Goto(1.0, true);
  EXPECT_NEAR(x, 1.0f, 1e-5f);
  EXPECT_EQ(cues, 1);
  Step(30);
  EXPECT_EQ(cues, 2);
  sequence.Goto(3.5, true);
  EXPECT_EQ(cues, 2) << "jumping forward over a callback skips it";
  Step(30);
  EXPECT_EQ(x, 4.0f);
  EXPECT_EQ(cues, 2);
}

TEST_F(SequenceTest, RefusesMisuseWithAWarning) {
  LogCapture log;
  float x = 0.0f;
  Tween& started = manager.To(Get(x), Set(x), 1.0f, 1.0);
  Step(1);
  Sequence& sequence = manager.CreateSequence();
  sequence.Append(started);
  EXPECT_FALSE(started.IsNested());
  Tween& fresh = manager.To(Get(x), Set(x), 1.0f, 1.0);
  // Only the first append counts. A tween that is already nested and the sequence itself are both
  // refused, so the duration stays at 1 s.
  sequence.Append(fresh).Append(fresh).Append(sequence);
  EXPECT_DOUBLE_EQ(sequence.Duration(), 1.0);
  fresh.Kill();
  EXPECT_TRUE(fresh.IsActive()) << "nested tweens go with their sequence";
  Step(1);
  sequence.AppendInterval(5.0);
  EXPECT_DOUBLE_EQ(sequence.Duration(), 1.0);
  // One warning for each refused call: the started tween, the second append of fresh, the sequence
  // in itself, the kill of a nested tween, and the append after the start.
  EXPECT_GE(log.Count("Tween"), 5u);
}

TEST_F(SequenceTest, EmptyAndInstantSequencesCompleteAtTheNextUpdate) {
  int calls = 0;
  float x = 0.0f;
  manager.CreateSequence().OnComplete([&] { ++calls; });
  Sequence& instant = manager.CreateSequence();
  instant.AppendCallback([&] { ++calls; }).Append(manager.To(Get(x), Set(x), 3.0f, 0.0));
  // A step of zero seconds is enough: what has no length is finished at its first update, however
  // little time passes.
  manager.Update(0.0, 0.0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::tween
