// The timer module: timers keyed by their callback, states pending/running/deleted, one firing per
// update on unscaled time, the overshoot carry, owners that go away, and callback failures.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/BaseComponent.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/timers/Timer.h"
#include "framework/timers/TimerManager.h"

namespace OrvoFramework::Tests {
namespace {

struct Counter {
  int fired = 0;
  std::vector<std::string> params;
  void Tick(const std::any& param) {
    ++fired;
    if (const auto* text = std::any_cast<std::string>(&param)) params.push_back(*text);
  }
  TimerCallback Callback() { return TimerCallback(this, &Counter::Tick); }
};

class TimerTest : public engine::testing::WorldTest {
 protected:
  void TearDown() override { TimerManager::CatchCallbackExceptions = false; }
  // One update of `seconds` unscaled time; the scaled time is deliberately 0.
  void Tick(float seconds) { timers.Update(0.0f, seconds); }
  TimerManager timers;
};

TEST_F(TimerTest, ReAddingAnEqualDelegateRestartsItsTimer) {
  Counter counter;
  timers.AddOnce(2.0f, counter.Callback());
  Tick(0.0f);  // admitted
  Tick(1.5f);
  // A second delegate of the same object and method is the same timer: its count restarts.
  timers.AddOnce(5.0f, TimerCallback(&counter, &Counter::Tick));
  EXPECT_EQ(timers.RunningCount() + timers.PendingCount(), 1u);
  for (int i = 0; i < 4; ++i) Tick(1.0f);
  EXPECT_EQ(counter.fired, 0);  // 2 s would have passed long ago
  Tick(1.0f);
  EXPECT_EQ(counter.fired, 1);
  for (int i = 0; i < 10; ++i) Tick(1.0f);
  EXPECT_EQ(counter.fired, 1);
  EXPECT_FALSE(timers.Exists(counter.Callback()));
}

TEST_F(TimerTest, RemovedOrClearedTimerIsRevivedByAnAddInTheSameFrame) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "clear" : "remove");
    TimerManager module;
    Counter counter;
    module.Add(3.0f, 0, counter.Callback());
    module.Update(0, 0);
    module.Update(0, 2.0f);
    if (clear) module.ClearAllTime();
    else module.Remove(counter.Callback());
    EXPECT_FALSE(module.Exists(counter.Callback()));
    module.AddOnce(1.0f, counter.Callback());
    EXPECT_TRUE(module.Exists(counter.Callback()));
    EXPECT_EQ(module.RunningCount(), 1u);
    EXPECT_EQ(module.PendingCount(), 0u);
    EXPECT_FLOAT_EQ(module.ElapsedOf(counter.Callback()), 0.0f);
    module.Update(0, 0.9f);
    EXPECT_EQ(counter.fired, 0);
    module.Update(0, 0.1f);
    EXPECT_EQ(counter.fired, 1);
    for (int i = 0; i < 5; ++i) module.Update(0, 1.0f);
    EXPECT_EQ(counter.fired, 1);
    EXPECT_EQ(module.RunningCount(), 0u);
  }
}

TEST_F(TimerTest, RepeatCountsDownAndZeroOrNegativeRepeatsWithoutEnd) {
  const struct {
    int repeat;
    int expectedAfterTen;
  } cases[] = {{3, 3}, {1, 1}, {0, 10}, {-1, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.repeat);
    TimerManager module;
    Counter counter;
    module.Add(0.5f, c.repeat, counter.Callback());
    module.Update(0, 0);
    for (int i = 0; i < 10; ++i) {
      module.Update(0, 0.5f);
      // From its last firing on the timer no longer exists.
      EXPECT_EQ(module.Exists(counter.Callback()), c.repeat <= 0 || counter.fired < c.repeat);
    }
    EXPECT_EQ(counter.fired, c.expectedAfterTen);
  }
}

TEST_F(TimerTest, FiresOncePerUpdateAndCarriesOnlySmallOvershoots) {
  const struct {
    float interval;
    float frame;
    float elapsedAfter;
  } cases[] = {
      {0.1f, 0.5f, 0.0f},    // five periods passed: one firing, the next period starts from 0
      {0.1f, 0.12f, 0.02f},  // carried
      {0.1f, 0.13f, 0.03f},  // the largest carry
      {0.1f, 0.14f, 0.0f},   // dropped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    TimerManager module;
    Counter counter;
    module.Add(c.interval, 0, counter.Callback());
    module.Update(0, 0);
    module.Update(0, c.frame);
    EXPECT_EQ(counter.fired, 1);
    EXPECT_NEAR(module.ElapsedOf(counter.Callback()), c.elapsedAfter, 1e-6);
  }
}

TEST_F(TimerTest, PendingTimerIsVisibleAndCountsNoTimeOfItsAdmission) {
  Counter counter;
  timers.AddOnce(1.0f, counter.Callback(), std::string("p"));
  EXPECT_TRUE(timers.Exists(counter.Callback()));
  EXPECT_EQ(timers.PendingCount(), 1u);
  Tick(5.0f);  // the admitting update counts nothing
  EXPECT_EQ(counter.fired, 0);
  Tick(1.0f);
  EXPECT_EQ(counter.params, (std::vector<std::string>{"p"}));
  // A removed pending timer goes straight back to the pool.
  timers.AddOnce(1.0f, counter.Callback());
  timers.Remove(counter.Callback());
  EXPECT_FALSE(timers.Exists(counter.Callback()));
  EXPECT_EQ(timers.PendingCount(), 0u);
  EXPECT_GE(timers.PoolCount(), 1u);
}

TEST_F(TimerTest, UpdateTimerRunsEveryUpdateFromTheOneAfterItsAdmission) {
  Counter counter;
  timers.AddUpdate(counter.Callback());
  Tick(0.02f);
  EXPECT_EQ(counter.fired, 0);
  for (int i = 0; i < 4; ++i) Tick(0.02f);
  EXPECT_EQ(counter.fired, 4);
}

TEST_F(TimerTest, LambdaTimersAreDistinctAndCopiesShareTheirIdentity) {
  int a = 0, b = 0;
  TimerCallback first([&a](const std::any&) { ++a; });
  TimerCallback second([&b](const std::any&) { ++b; });
  timers.AddOnce(1.0f, first);
  timers.AddOnce(1.0f, second);
  EXPECT_EQ(timers.PendingCount(), 2u);
  const TimerCallback copy = first;
  timers.Remove(copy);
  Tick(0);
  Tick(1.0f);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST_F(TimerTest, CallbackMayAddRemoveAndClearWhileTheUpdateRuns) {
  Counter added;
  int calls = 0;
  TimerCallback adder([&](const std::any&) {
    ++calls;
    timers.ClearAllTime();               // marks every running timer, this one included
    timers.AddUpdate(added.Callback());  // admitted at the end of this same update
  });
  timers.Add(0.1f, 0, adder);
  Tick(0);
  Tick(0.1f);
  EXPECT_EQ(calls, 1);
  // The timer added from inside the update after the clear is admitted with it.
  EXPECT_TRUE(timers.Exists(added.Callback()));
  EXPECT_FALSE(timers.Exists(adder));
  Tick(0.1f);
  EXPECT_EQ(added.fired, 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, TimerOfADestroyedOwnerIsDroppedWithoutACall) {
  class Owner : public engine::Behaviour {
   public:
    int fired = 0;
    void Tick(const std::any&) { ++fired; }
  };
  auto* owner = world.CreateWith<Owner>("Owner");
  auto* other = world.CreateWith<Owner>("Other");
  timers.Add(0.1f, 0, TimerCallback(owner, &Owner::Tick), {}, TimerOwnerOf(owner));
  timers.Add(0.1f, 0, TimerCallback(other, &Owner::Tick), {}, TimerOwnerOf(other));
  Tick(0);
  Tick(0.1f);
  EXPECT_EQ(owner->fired, 1);
  engine::Object::DestroyImmediate(&owner->object());
  Tick(0.1f);  // would call into freed memory without the owner check (ASan)
  Tick(0.1f);
  EXPECT_EQ(timers.RunningCount(), 1u);
  EXPECT_EQ(other->fired, 3);
}

TEST_F(TimerTest, NullCallbackIsRefusedWithAWarning) {
  timers.Add(0.5f, 3, TimerCallback());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "timer callback is null, 0.5,3"));
  EXPECT_EQ(timers.PendingCount(), 0u);
}

TEST_F(TimerTest, FailingCallbackStopsItsTimerOnlyWhenCaught) {
  int before = 0, after = 0;
  TimerCallback first([&](const std::any&) { ++before; });
  TimerCallback failing([](const std::any&) { throw std::runtime_error("boom"); });
  TimerCallback last([&](const std::any&) { ++after; });
  timers.Add(0.5f, 0, first);
  timers.Add(0.5f, 2, failing);
  timers.Add(0.5f, 0, last);
  Tick(0);

  // Not caught: the failure leaves the update, the rest of it waits.
  EXPECT_THROW(Tick(0.5f), std::runtime_error);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(timers.Exists(failing));

  // Caught: logged with the repeat count left, the timer stops, the update goes on.
  TimerManager::CatchCallbackExceptions = true;
  Tick(0.5f);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning,
                                   "Timer\xEF\xBC\x9A timer(internal=0.5, repeat=0) callback error > boom"));
  EXPECT_FALSE(timers.Exists(failing));
}

// In a framework scene: the facade reaches the module, which counts unscaled time.
TEST_F(TimerTest, TimersRunWhileTheGameSpeedIsZero) {
  world.FromJson(R"({"name": "GameFramework", "components": [
    {"type": "OrvoFramework.BaseComponent", "m_GameSpeed": 0},
    {"type": "OrvoFramework.TimerComponent", "componentType": "OrvoFramework.Tests.NotedTimerManager"}]})");
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  Counter counter;
  Timer::AddOnce(0.5f, counter.Callback());
  EXPECT_TRUE(Timer::Exists(counter.Callback()));
  world.RunFor(1.0);
  EXPECT_EQ(counter.fired, 1);
  EXPECT_FALSE(Timer::Exists(counter.Callback()));
  GameComponentEntry::Shutdown(ShutdownType::None);
}

}  // namespace
}  // namespace OrvoFramework::Tests
