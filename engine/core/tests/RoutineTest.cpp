/*
 * Tests routines and tasks in a world that the test advances frame by frame. The coroutines at the
 * top append words to a Trace, and the tests compare the joined words, so one assertion checks
 * both what ran and in which order. Routines are started on the fixture's Host, while tasks are
 * called directly. The coroutines hold raw pointers to the trace and to locals of the test, which
 * must outlive every step that can resume them.
 */
#include "Recorder.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::test::Trace;

namespace {

class Host : public Behaviour {};

Routine Child(Trace* t) {
  t->Add("child-start");
  co_await NextFrame();
  t->Add("child-end");
}

Routine Parent(Trace* t) {
  t->Add("parent-start");
  co_await Child(t);
  t->Add("parent-after-child");
}

Routine Quick(Trace* t) {
  t->Add("quick");
  co_return;
}

// frameSeen gets the frame count on resuming, which tells a wait that ended at once (0) from one
// that took a step (1).
Routine AwaitHandle(Trace* t, RoutineHandle h, int64_t* frameSeen) {
  co_await h;
  *frameSeen = Time::frameCount();
  t->Add("after-handle");
}

Routine Tagged(Trace* t, std::string name) {
  for (int i = 0; i < 2; ++i) {
    co_await NextFrame();
    t->Add(name);
  }
}

Routine TimedScaled(double* doneAt) {
  co_await Seconds(1.0);
  *doneAt = Time::unscaledTimeAsDouble();
}
Routine TimedReal(double* doneAt) {
  co_await RealSeconds(1.0);
  *doneAt = Time::unscaledTimeAsDouble();
}

Routine Thrower() {
  co_await NextFrame();
  throw std::runtime_error("routine exploded");
}

Routine SelfDeactivating(SceneObject* o, Trace* t) {
  t->Add("step1");
  // This stops the routine that is running it, yet the code up to the next co_await still runs.
  o->SetActive(false);
  t->Add("step1-continues");
  co_await NextFrame();
  t->Add("never");
}

}  // namespace

class RoutineTest : public engine::testing::WorldTest {
 protected:
  Host* host = world.CreateWith<Host>("host");
  Trace t;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNestedRoutineRunsInline) {
  host->StartRoutine(Parent(&t));
  EXPECT_EQ(t.Joined(), "parent-start child-start");
  world.Step();
  // One step is enough for both words: the end of Child resumes Parent without waiting for another
  // frame.
  EXPECT_EQ(t.Joined(), "parent-start child-start child-end parent-after-child");
}

TEST_F(RoutineTest, AwaitingAFinishedRoutineContinuesInTheSameStep) {
  auto done = host->StartRoutine(Quick(&t));
  EXPECT_FALSE(done.IsRunning());
  int64_t frame = -1;
  host->StartRoutine(AwaitHandle(&t, done, &frame));
  EXPECT_EQ(t.Joined(), "quick after-handle");
  EXPECT_EQ(frame, 0);
}

TEST_F(RoutineTest, AwaitingARunningRoutineResumesWhenItEnds) {
  auto child = host->StartRoutine(Child(&t));
  int64_t frame = -1;
  host->StartRoutine(AwaitHandle(&t, child, &frame));
  world.Step();
  EXPECT_EQ(t.Joined(), "child-start child-end after-handle");
  EXPECT_EQ(frame, 1);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
  host->StartRoutine(Tagged(&t, "a"));
  host->StartRoutine(Tagged(&t, "b"));
  host->StartRoutine(Tagged(&t, "c"));
  world.Step(2);
  EXPECT_EQ(t.Joined(), "a b c a b c");
}

TEST_F(RoutineTest, SecondsCountScaledTimeRealSecondsDoNot) {
  double scaledAt = -1, realAt = -1;
  Time::SetTimeScale(0);
  host->StartRoutine(TimedScaled(&scaledAt));
  host->StartRoutine(TimedReal(&realAt));
  world.RunFor(2.0);
  EXPECT_LT(scaledAt, 0) << "scaled wait must stand still at time scale 0";
  EXPECT_NEAR(realAt, 1.0, 1.0 / 30 + 1e-6);
  Time::SetTimeScale(2);
  world.RunFor(0.6);
  EXPECT_GT(scaledAt, 0);
  // At scale 0 the first 2 seconds counted for nothing. At scale 2 one scaled second takes 0.5
  // real ones, so the wait ends near 2.5, give or take a frame.
  EXPECT_NEAR(scaledAt - 2.0, 0.5, 1.0 / 30 + 1e-6);
}

TEST_F(RoutineTest, StopAndExceptionEndTheRoutine) {
  auto h = host->StartRoutine(Tagged(&t, "x"));
  host->StopRoutine(h);
  world.Step(3);
  EXPECT_TRUE(t.lines.empty());
  host->StartRoutine(Thrower());
  world.Step(2);
  EXPECT_TRUE(world.log().Contains(LogLevel::Error, "routine exploded"));
}

TEST_F(RoutineTest, DeactivatingInsideAStepLetsTheStepFinish) {
  host->StartRoutine(SelfDeactivating(&host->object(), &t));
  // Active again before the next frame, so a missing "never" shows that the routine was ended and
  // not merely paused.
  host->object().SetActive(true);
  world.Step(2);
  EXPECT_EQ(t.Joined(), "step1 step1-continues");
}

TEST_F(RoutineTest, AsyncOperationCallbackRunsBeforeTheAwaitingRoutine) {
  auto op = std::make_shared<AsyncOperation>();
  // The operation and trace are parameters, not captures: parameters are copied into the coroutine
  // frame, while captures stay in the lambda object.
  auto waiter = [](std::shared_ptr<AsyncOperation> o, Trace* tr) -> Routine {
    co_await o;
    tr->Add("routine");
  };
  host->StartRoutine(waiter(op, &t));
  // Added after the routine began to wait, yet it must run first.
  op->OnCompleted([&](AsyncOperation&) { t.Add("callback"); });
  world.Step();
  op->Complete();
  world.Step();
  EXPECT_EQ(t.Joined(), "callback routine");
}

namespace {
Task<int> AddLater(int a, int b) {
  co_await NextFrame();
  co_return a + b;
}
Task<int> Twice(int a) {
  int x = co_await AddLater(a, a);
  co_return x * 2;
}
// The body does not consult its token, so cancelling has to end the task while it is suspended.
Task<> WaitForever(Trace* t, CancellationToken token) {
  (void)token;
  co_await Seconds(100);
  t->Add("never");
}
}  // namespace

TEST_F(RoutineTest, TasksAreEagerAwaitableAndCancelQuietly) {
  auto task = Twice(3);
  EXPECT_FALSE(task.IsCompleted());
  world.Step();
  ASSERT_TRUE(task.IsCompleted());
  // 3 + 3 = 6 from the inner task, doubled to 12, all within one step.
  EXPECT_EQ(task.Result(), 12);

  auto* owner = world.Create("owner");
  auto forever = WaitForever(&t, CancelOnDestroy(owner));
  Object::Destroy(owner);
  world.Step(2);
  EXPECT_TRUE(forever.IsCanceled());
  EXPECT_TRUE(t.lines.empty());
  EXPECT_FALSE(world.log().Contains(LogLevel::Error, "task failed"));
}
