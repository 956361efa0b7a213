// The routine runner's bookkeeping and the behaviour relay's lists, focus and pause events.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/DefaultLogHelper.h"
#include "framework/kernel/Event.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkGuard.h"
#include "framework/kernel/GameFrameworkLog.h"
#include "framework/kernel/ReferencePool.h"
#include "framework/services/ApplicationEventHandlers.h"
#include "framework/services/Behaviour.h"
#include "framework/services/BehaviourManager.h"
#include "framework/services/OrvoCoroutine.h"

namespace OrvoFramework::Tests {
namespace {

// The arguments are copied into the coroutine's frame, but the flag is only pointed to, so it must
// outlive the routine. With 0 frames the loop is skipped and the routine never suspends.
engine::Routine WaitFrames(int frames, bool* finished) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  *finished = true;
}

// Gives each test a runner on a fresh root object. The component registry is static, so it is shut
// down after each test and cannot hand a dead component to the next one.
class RoutineRunnerTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override { runner = world.CreateWith<CoroutineComponent>("GameFramework"); }
  void TearDown() override { GameComponentEntry::Shutdown(ShutdownType::None); }
  CoroutineComponent* runner = nullptr;
};

TEST_F(RoutineRunnerTest, EntriesLastAsLongAsTheirRoutinesRun) {
  EXPECT_EQ(GameComponentEntry::GetComponent<CoroutineComponent>(), runner);

  bool finished = false;
  // Goes through the static entry point, which finds the runner by itself. The count checks then
  // show that the routine was recorded there.
  OrvoCoroutine::StartCoroutine(WaitFrames(2, &finished));
  EXPECT_EQ(runner->RecordedCount(), 1u);
  world.Step(2);
  EXPECT_TRUE(finished);
  EXPECT_EQ(runner->RecordedCount(), 0u);  // dropped when it ended

  bool instant = false;
  // This routine finishes inside the start call itself. The runner must not keep an entry for it,
  // because no later step would come to remove it.
  runner->StartCoroutine(WaitFrames(0, &instant));
  EXPECT_TRUE(instant);
  EXPECT_EQ(runner->RecordedCount(), 0u);
}

TEST_F(RoutineRunnerTest, StopsByRoutineByHandleAndAll) {
  bool byKey = false, byHandle = false, direct = false, recorded = false;
  engine::Routine routine = WaitFrames(1, &byKey);
  // The key has to be taken before the move, since afterwards the local routine no longer refers
  // to anything.
  const auto key = CoroutineComponent::KeyOf(routine);
  runner->StartCoroutine(std::move(routine));
  const auto handle = runner->StartCoroutine(WaitFrames(1, &byHandle));
  EXPECT_EQ(runner->RecordedCount(), 2u);

  runner->StopCoroutine(key);
  runner->StopCoroutine(handle);
  EXPECT_EQ(runner->RecordedCount(), 0u);
  // Two steps are more than the single frame the routines wait for, so a routine that was still
  // alive would have set its flag.
  world.Step(2);
  EXPECT_FALSE(byKey);
  EXPECT_FALSE(byHandle);

  // Stopping everything also stops routines started on the component directly.
  runner->StartRoutine(WaitFrames(1, &direct));
  // Only this routine is recorded by the runner. The direct one is not in its list, so clearing
  // the list alone would leave that one running.
  runner->StartCoroutine(WaitFrames(1, &recorded));
  runner->StopAllCoroutines();
  EXPECT_EQ(runner->RecordedCount(), 0u);
  world.Step(2);
  EXPECT_FALSE(direct);
  EXPECT_FALSE(recorded);
}

// The key of a routine that ended must not reach a later routine, even one whose frame takes the freed
// frame's place (the next routine of the same function usually does).
TEST_F(RoutineRunnerTest, KeyOfAnEndedRoutineStopsNothingElse) {
  bool first = false, second = false;
  engine::Routine routine = WaitFrames(1, &first);
  const auto oldKey = CoroutineComponent::KeyOf(routine);
  runner->StartCoroutine(std::move(routine));
  world.Step(1);
  // The first routine must really have ended before the second is created, otherwise its frame
  // could not be reused and the test would prove nothing.
  ASSERT_TRUE(first);
  engine::Routine next = WaitFrames(1, &second);
  EXPECT_NE(CoroutineComponent::KeyOf(next), oldKey);
  runner->StartCoroutine(std::move(next));
  // Stopping with an outdated key does nothing, and the second routine still reaches its end on
  // the next step.
  runner->StopCoroutine(oldKey);
  world.Step(1);
  EXPECT_TRUE(second);
}

TEST_F(RoutineRunnerTest, EntriesGoWhenTheEngineStopsTheRoutines) {
  bool finished = false;
  runner->StartCoroutine(WaitFrames(3, &finished));
  runner->StartCoroutine(WaitFrames(3, &finished));
  ASSERT_EQ(runner->RecordedCount(), 2u);
  runner->sceneObject()->SetActive(false);  // deactivation stops the routines hosted here
  EXPECT_EQ(runner->RecordedCount(), 0u);
  // Four steps would be enough for the three-frame wait. Both routines share the flag, so either
  // one surviving would be noticed.
  world.Step(4);
  EXPECT_FALSE(finished);
}

TEST_F(RoutineRunnerTest, EndOfFrameCallbackRunsOnceAtTheEndOfThatFrame) {
  std::vector<long long> calls;
  world.Step(1);
  // Registered after frame 1 has been stepped, so the first end of frame it can meet is that of
  // frame 2. The callback stores the frame number, which shows both when it ran and, after three
  // steps, that it ran once.
  OrvoCoroutine::WaitForEndOfFrameFinish([&] { calls.push_back(engine::Time::frameCount()); });
  EXPECT_TRUE(calls.empty());
  world.Step(3);
  EXPECT_EQ(calls, std::vector<long long>{2});
  EXPECT_EQ(runner->RecordedCount(), 0u);
}

// Writes to a trace owned by the test, so the order and number of calls can be compared. Its
// methods are bound by object and member pointer, so the probe must outlive the listeners.
struct RelayProbe {
  std::vector<std::string>* trace;
  void Tick() { trace->push_back("tick"); }
  void Pause(bool paused) { trace->push_back(paused ? "pause" : "resume"); }
};

class BehaviourRelayTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // The pools are static and keep their counts between tests. Clearing them first is what lets
    // the last test expect exact numbers.
    ReferencePool::ClearAll();
    GameFrameworkLog::SetLogHelper(std::make_shared<DefaultLogHelper>());
  }
  void TearDown() override {
    // The components shut down while the log helper is still set, and only then is the helper
    // removed.
    GameComponentEntry::Shutdown(ShutdownType::None);
    GameFrameworkLog::SetLogHelper(nullptr);
  }
};

TEST_F(BehaviourRelayTest, ListsKeepDuplicatesRemoveOneAndSurviveAThrowingListener) {
  BehaviourManager relay;
  std::vector<std::string> trace;
  RelayProbe probe{&trace};
  const BehaviourAction tick(&probe, &RelayProbe::Tick);
  relay.AddUpdateListener(tick);
  // The same object and method added again makes a second entry, so one update calls the probe
  // twice.
  relay.AddUpdateListener(BehaviourAction(&probe, &RelayProbe::Tick));
  relay.Update(0.1f, 0.1f);
  EXPECT_EQ(trace.size(), 2u);

  // Takes out one entry, not all equal ones, so each add needs its own remove.
  relay.RemoveUpdateListener(tick);
  relay.RemoveUpdateListener(BehaviourAction([] {}));  // never added: nothing changes
  trace.clear();
  relay.Update(0.1f, 0.1f);
  EXPECT_EQ(trace.size(), 1u);

  // The failing listener is placed first on purpose: the one after it must still run, and the
  // error must reach the log.
  relay.AddLateUpdateListener(BehaviourAction([] { throw std::runtime_error("listener broke"); }));
  relay.AddLateUpdateListener(tick);
  trace.clear();
  relay.LateUpdate();
  EXPECT_EQ(trace, std::vector<std::string>{"tick"});
  EXPECT_TRUE(world.log().Contains("listener broke"));

  relay.AddOnApplicationPauseListener(BehaviourFlagAction(&probe, &RelayProbe::Pause));
  trace.clear();
  relay.OnApplicationPause(true);
  relay.OnApplicationPause(false);
  relay.OnApplicationPause(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"pause", "resume", "pause"}));

  try {
    // An empty action is refused when it is added, so the error points at the caller and not at a
    // later frame.
    relay.AddFixedUpdateListener(BehaviourAction());
    FAIL();
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "action");
  }

  // Shutdown drops the listeners of every list, so later engine calls find nothing to run.
  relay.Shutdown();
  trace.clear();
  relay.Update(0.1f, 0.1f);
  relay.OnApplicationPause(true);
  EXPECT_TRUE(trace.empty());
}

TEST_F(BehaviourRelayTest, ComponentRelaysEngineCallbacksAndPublishesPauseAndFocus) {
  world.FromJson(R"({"name": "GameFramework", "components": [
    {"type": "OrvoFramework.BaseComponent"},
    {"type": "OrvoFramework.EventComponent", "componentType": "OrvoFramework.EventManager"},
    {"type": "OrvoFramework.BehaviourComponent", "componentType": "OrvoFramework.BehaviourManager"}]})");
  world.Step(1);  // the relay finds the event component when it starts

  std::vector<std::string> trace;
  RelayProbe probe{&trace};
  Behaviour::AddFixedUpdateListener(BehaviourAction(&probe, &RelayProbe::Tick));
  Behaviour::AddUpdateListener(BehaviourAction([&] { trace.push_back("update"); }));
  Behaviour::AddUpdateListener(BehaviourAction());  // refused with a Fatal line
  EXPECT_TRUE(world.log().Contains("funis invalid."));
  // Sets the step length so that one step contains exactly one fixed update. The trace then shows
  // the fixed update running before the frame update.
  world.SetDt(0.02);
  world.Step(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"tick", "update"}));

  // No pause listener: the event is published all the same, then goes back to the pool.
  std::vector<bool> paused;
  Event::AddListener<ApplicationPauseChangedEventHandler>(EventObjectCallback([&](EventHandlerBase& e) {
    // Copies the flag out during the callback, because the event object returns to the pool
    // afterwards and can be reused.
    paused.push_back(static_cast<ApplicationPauseChangedEventHandler&>(e).IsPause);
  }));
  world.runtime().SetPaused(true);
  world.runtime().SetPaused(false);
  EXPECT_EQ(paused, (std::vector<bool>{true, false}));
  int pools = 0;
  // Looks for the event's pool by type name. Two published events must give two releases and leave
  // nothing in use.
  for (const auto& info : ReferencePool::GetAllReferencePoolInfos()) {
    if (info.TypeName().find("ApplicationPauseChanged") != std::string::npos) {
      ++pools;
      EXPECT_EQ(info.UsingReferenceCount(), 0);
      EXPECT_EQ(info.ReleaseReferenceCount(), 2);
    }
  }
  // Without this count the checks in the loop would pass unnoticed if no pool matched the name.
  EXPECT_EQ(pools, 1);
}

}  // namespace
}  // namespace OrvoFramework::Tests
