/*
 * Checks the order of the phases within a frame, the number of fixed steps a frame takes, the
 * clock behind the time values and the frame hooks a component type receives. A runtime system, a
 * behaviour and three routines write into one shared Trace, so its lines show how their calls
 * interleave. Tests that record take one step first and attach the trace afterwards, which keeps
 * the start-up frame out of the result.
 */
#include "Recorder.h"
#include "engine/core/Routine.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::test::Trace;

namespace {

// Global because the probe is registered by type and the test never holds an instance of it. The
// registration lasts for the whole program, so null keeps the probe silent in the other tests.
Trace* gPhaseTrace = nullptr;

class PhaseProbe : public RuntimeSystem {
 public:
  void OnInput() override { Add("input"); }
  void OnFixedStep(double) override { Add("physics"); }
  void OnAnimate() override { Add("animate"); }
  void OnEndOfFrame() override { Add("end-of-frame-systems"); }

 private:
  static void Add(const char* s) {
    if (gPhaseTrace) gPhaseTrace->Add(s);
  }
};
[[maybe_unused]] const bool kProbeRegistered = RuntimeSystems::Register<PhaseProbe>(1000);

class PhaseBehaviour : public Behaviour {
 public:
  Trace* t = nullptr;
  void FixedUpdate() override { Add("FixedUpdate"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void Add(const char* s) {
    if (t) t->Add(s);
  }
};

Routine WaitOneFrame(Trace* t) {
  co_await NextFrame();
  t->Add("routine-next-frame");
}
Routine WaitEndOfFrame(Trace* t) {
  co_await EndOfFrame();
  t->Add("routine-end-of-frame");
}
Routine WaitFixed(Trace* t) {
  co_await NextFixedStep();
  t->Add("routine-fixed");
}

}  // namespace

TEST(FramePhases, OneFrameRunsPhasesInOrder) {
  // The frame time equals the fixed step, so the recorded frame holds exactly one FixedUpdate and
  // the expected list has no repeats.
  engine::testing::TestWorld world({.dt = 0.02, .seed = 1, .fixedDeltaTime = 0.02});
  Trace t;
  auto* b = world.CreateWith<PhaseBehaviour>("probe");
  world.Step();  // Start runs here; recording starts on the next frame
  b->t = &t;
  b->StartRoutine(WaitOneFrame(&t));
  b->StartRoutine(WaitEndOfFrame(&t));
  b->StartRoutine(WaitFixed(&t));
  gPhaseTrace = &t;
  world.Step();
  // The trace is declared after the world and so is destroyed before it. The global pointer must
  // be cleared by then.
  gPhaseTrace = nullptr;
  EXPECT_EQ(t.lines, (std::vector<std::string>{"input", "FixedUpdate", "physics", "routine-fixed", "Update",
                                               "routine-next-frame", "animate", "LateUpdate", "routine-end-of-frame",
                                               "end-of-frame-systems"}));
}

TEST(FramePhases, FixedStepsFollowTheAccumulator) {
  engine::testing::TestWorld world;  // 1/30 s frames, 0.02 s fixed step
  Trace t;
  auto* b = world.CreateWith<PhaseBehaviour>("probe");
  world.Step();
  b->t = &t;
  world.Step(3);  // 0.1 s plus the 0.0133 s left over from frame 1: five whole fixed steps
  int fixed = 0;
  for (auto& l : t.lines) fixed += l == "FixedUpdate";
  EXPECT_EQ(fixed, 5);
  // At scale 0 no time is added to the accumulator. What is left there, about 0.0133 s, is less
  // than one 0.02 s step, so no fixed step may run.
  Time::SetTimeScale(0);
  t.lines.clear();
  world.Step(3);
  for (auto& l : t.lines) EXPECT_NE(l, "FixedUpdate");
}

namespace {

TEST(FramePhases, TheClockIsARuntimeOption) {
  {
    Runtime manual;  // the default: the frame's dt is the time that passed
    ASSERT_NE(manual.manualClock(), nullptr);
    manual.Step(100.0);
    EXPECT_DOUBLE_EQ(manual.time().realtimeSinceStartup, 100.0);
  }
  {
    Runtime::Options options;
    options.clockKind = Runtime::ClockKind::System;
    Runtime system(std::move(options));
    EXPECT_EQ(system.manualClock(), nullptr);
    // The frame's dt still drives unscaledTime here. Only realtimeSinceStartup comes from the
    // system clock, and the step does not really last 100 seconds.
    system.Step(100.0);
    EXPECT_LT(system.time().realtimeSinceStartup, 100.0) << "real time, not the frame's dt";
    EXPECT_DOUBLE_EQ(system.time().unscaledTime, 100.0);
  }
}

}  // namespace

namespace {

class UpdatesInBase : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
// Declares nothing itself, so its hook is found only if the detection also sees overrides
// inherited from a base class.
class InheritsItsUpdate : public UpdatesInBase {};
class LateOnly : public Behaviour {
 public:
  int lates = 0;
  void LateUpdate() override { ++lates; }
};
// The overrides are private, so code outside the class may not name them, yet a virtual call
// through Behaviour still reaches them.
class HidesItsHooks : public Behaviour {
 public:
  int calls = 0;

 private:
  void Update() override { ++calls; }
  void FixedUpdate() override { ++calls; }
};

// Compared for equality, so a hook that the type does not override must be absent from the result
// as well.
static_assert(Behaviour::FrameHooksOf<LateOnly>() == Behaviour::kLateUpdateHook);
static_assert(Behaviour::FrameHooksOf<InheritsItsUpdate>() == Behaviour::kUpdateHook);
// Hooks a type hides are still found (or, where the compiler cannot look, assumed).
static_assert((Behaviour::FrameHooksOf<HidesItsHooks>() & (Behaviour::kUpdateHook | Behaviour::kFixedUpdateHook)) ==
              (Behaviour::kUpdateHook | Behaviour::kFixedUpdateHook));

ENGINE_REGISTER_TYPE(LateOnly, "FramePhases.LateOnly") { t.Base<Behaviour>(); }

TEST(FramePhases, EveryTypeGetsTheHooksItOverridesWhereverItIsCreated) {
  engine::testing::TestWorld world;
  auto* inherited = world.CreateWith<InheritsItsUpdate>("inherited");
  auto* hidden = world.CreateWith<HidesItsHooks>("hidden");
  // The components in this test come about in three ways: by template type, by a TypeInfo looked
  // up by name, and by cloning an object. Each way has to give the component its hooks.
  const TypeInfo* lateType = TypeCatalogue::Instance().FindByName("FramePhases.LateOnly");
  ASSERT_NE(lateType, nullptr);
  auto* fromCatalogue = dynamic_cast<LateOnly*>(world.Create("late")->AddComponent(*lateType));
  ASSERT_NE(fromCatalogue, nullptr);
  SceneObject* clone = Instantiate(fromCatalogue->object());
  world.Step(3);
  EXPECT_EQ(inherited->updates, 3);
  // Three Updates plus the fixed steps of 0.1 s, which is about five at 0.02 s each. The check is
  // therefore a lower bound and not an exact count.
  EXPECT_GE(hidden->calls, 6);
  EXPECT_EQ(fromCatalogue->lates, 3);
  EXPECT_EQ(clone->GetComponent<LateOnly>()->lates, 3);
  EXPECT_EQ(world.runtime().UpdateOrder().size(), 4u) << "every behaviour keeps its place in the update order";
}

}  // namespace
