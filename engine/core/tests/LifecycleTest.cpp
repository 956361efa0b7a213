/*
 * Checks the order in which a component's callbacks run as objects are created, switched on and
 * off, stepped and destroyed. Each table entry is a small script that acts on a fresh world while
 * recorders, and the script itself, add lines to a Trace. The whole trace is then compared with
 * the expected list, so an extra, missing or misplaced callback fails the case. A separate test
 * covers the destruction of a parent with its children.
 */
#include <functional>

#include "Recorder.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::test::AddRecorder;
using engine::test::Recorder;
using engine::test::Trace;

namespace {

struct LifecycleCase {
  const char* name;
  std::function<void(engine::testing::TestWorld&, Trace&)> run;
  std::vector<std::string> expected;
};

// Has no behaviour of its own. It only gives a routine a component to run on.
class Host : public Behaviour {};

// Never ends by itself, so the counter shows for how many frames the routine was kept alive by its
// component.
Routine CountFrames(int* counter) {
  for (;;) {
    co_await NextFrame();
    ++*counter;
  }
}

const std::vector<LifecycleCase>& Cases() {
  static const std::vector<LifecycleCase> cases = {
      {"AwakeAndOnEnableInsideAddComponentOfActiveObject",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* o = w.Create("a");
         // Must be set before AddComponent, because Awake and OnEnable run inside that call and
         // already need a trace. No label is given here, which is why the expected lines begin
         // with a dot.
         Recorder::current = &t;
         o->AddComponent<Recorder>();
         t.Add("returned");
         w.Step();
       },
       {".Awake", ".OnEnable", "returned", ".Start", ".Update", ".LateUpdate"}},
      {"AwakeWaitsForFirstActivation",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* o = w.Create("a");
         // The object is inactive before the recorder is added, so "added" comes before Awake.
         o->SetActive(false);
         AddRecorder(o, t, "a");
         t.Add("added");
         o->SetActive(true);
         t.Add("activated");
       },
       {"added", "a.Awake", "a.OnEnable", "activated"}},
      {"OnEnableOnEveryReactivationAwakeOnce",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* o = w.Create("a");
         AddRecorder(o, t, "a");
         o->SetActive(false);
         o->SetActive(true);
       },
       {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}},
      {"StartBeforeFirstUpdateInNextUpdatePhase",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* o = w.Create("a");
         AddRecorder(o, t, "a");
         t.Add("created");
         w.Step();
         w.Step();
       },
       {"a.Awake", "a.OnEnable", "created", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}},
      {"UpdateOrderIsOrderOfEligibility",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* b = w.Create("b");
         b->SetActive(false);
         auto* rb = AddRecorder(b, t, "b");
         auto* a = w.Create("a");
         auto* ra = AddRecorder(a, t, "a");
         // The recorder of b was added first but can only run from here on. The expected order, a
         // before b in each phase, shows that eligibility counts and not creation.
         b->SetActive(true);  // eligible after a
         (void)rb;
         (void)ra;
         // Drops the Awake and OnEnable lines of the set-up, so that only the two frames are
         // compared.
         t.lines.clear();
         w.Step();
         w.Step();
       },
       {"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.Update", "b.Update",
        "a.LateUpdate", "b.LateUpdate"}},
      {"DeactivationStopsRoutinesDisablingDoesNot",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* o = w.Create("host");
         auto* h = o->AddComponent<Host>();
         int frames = 0;
         h->StartRoutine(CountFrames(&frames));
         w.Step(2);
         // Disabling the component leaves the routine running: two frames before and two after
         // give 4.
         h->SetEnabled(false);
         w.Step(2);
         t.Add("disabled:" + std::to_string(frames));
         o->SetActive(false);
         // Switched on again at once, so a routine that was merely paused would count on to 6. The
         // expected 4 shows that deactivation ended it for good.
         o->SetActive(true);
         w.Step(2);
         t.Add("deactivated:" + std::to_string(frames));
       },
       {"disabled:4", "deactivated:4"}},
      {"DestroyAtEndOfFrameRefFalseAfter",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* o = w.Create("a");
         auto* r = AddRecorder(o, t, "a");
         w.Step();
         Ref<Recorder> ref(r);
         t.lines.clear();
         // Destroy only makes a request. The object still gets the Update and LateUpdate of the
         // next step before OnDisable and OnDestroy run, and the reference stays true until then.
         Object::Destroy(o);
         t.Add(ref ? "alive-after-request" : "dead-after-request");
         w.Step();
         t.Add(ref ? "alive-after-frame" : "dead-after-frame");
       },
       {"alive-after-request", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "dead-after-frame"}},
      {"ExceptionInUpdateIsLoggedAndNextStillUpdates",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* a = w.Create("a");
         auto* ra = AddRecorder(a, t, "a");
         // The exception must stay within this one call: b still updates in the same frame, and a
         // itself still gets its LateUpdate.
         ra->throwInUpdate = true;
         auto* b = w.Create("b");
         AddRecorder(b, t, "b");
         t.lines.clear();
         w.Step();
         t.Add(w.log().Contains(LogLevel::Error, "boom in a") ? "logged" : "not-logged");
       },
       {"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "logged"}},
  };
  return cases;
}

}  // namespace

TEST(Lifecycle, RulesTable) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    Trace trace;  // outlives the world, whose shutdown still records
    engine::testing::TestWorld world;
    c.run(world, trace);
    // The pointer is static and would otherwise carry the trace of this case over into the next
    // one.
    Recorder::current = nullptr;
    EXPECT_EQ(trace.lines, c.expected);
  }
}

TEST(Lifecycle, DestroyRunsChildrenFirstAndOnlyAwokenGetOnDestroy) {
  Trace t;
  engine::testing::TestWorld world;
  auto* parent = world.Create("p");
  AddRecorder(parent, t, "p");
  auto* child = world.Create("c", parent);
  AddRecorder(child, t, "c");
  auto* sleeping = world.Create("s", parent);
  // Switched off before its recorder is added, so that recorder never wakes. With no Awake it gets
  // neither OnDisable nor OnDestroy, and no "s" line may appear.
  sleeping->SetActive(false);
  AddRecorder(sleeping, t, "s");
  t.lines.clear();
  Object::DestroyImmediate(parent);
  EXPECT_EQ(t.lines, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}
