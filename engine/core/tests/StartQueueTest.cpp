// Behaviours waiting for Start: each waits once, in the order it first became eligible, and one that is
// destroyed, switched off or passed over while it waits is taken off the wait without touching the
// others.
#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/Runtime.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::test::AddRecorder;
using engine::test::Recorder;
using engine::test::Trace;

namespace {

// Runs `onStart` inside its own Start, before recording it.
class StartHook : public Recorder {
 public:
  std::function<void()> onStart;
  void Start() override {
    if (onStart) onStart();
    Recorder::Start();
  }
};

StartHook* AddHook(SceneObject* o, Trace& trace, const std::string& label) {
  return AddRecorder<StartHook>(o, trace, label);
}

struct StartCase {
  const char* name;
  // Builds behaviours a, b, c, ... that wait for Start, changes them, then the test runs two frames.
  std::function<void(engine::testing::TestWorld&, Trace&)> arrange;
  std::vector<std::string> starts;  // the Start lines of the two frames, in order
};

std::vector<std::string> StartLines(const Trace& t) {
  std::vector<std::string> out;
  for (const auto& l : t.lines)
    if (l.ends_with(".Start")) out.push_back(l);
  return out;
}

TEST(StartQueue, EachWaitingBehaviourStartsOnceInOrderAndOnlyWhileItExists) {
  const std::vector<StartCase> cases = {
      {"destroyed at once among many that wait",
       [](engine::testing::TestWorld& w, Trace& t) {
         std::vector<SceneObject*> objects;
         for (const char* l : {"a", "b", "c", "d", "e"}) {
           objects.push_back(w.Create(l));
           AddRecorder(objects.back(), t, l);
         }
         Object::DestroyImmediate(objects[1]);
         Object::DestroyImmediate(objects[3]);
       },
       {"a.Start", "c.Start", "e.Start"}},
      {"switched off and on before its first frame, then destroyed at once",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* a = w.Create("a");
         auto* ra = AddRecorder(a, t, "a");
         AddRecorder(w.Create("b"), t, "b");
         ra->SetEnabled(false);
         ra->SetEnabled(true);
         a->SetActive(false);
         a->SetActive(true);
         AddRecorder(w.Create("c"), t, "c");
         Object::DestroyImmediate(a);
       },
       {"b.Start", "c.Start"}},
      {"switched off and on before its first frame keeps its first place",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* ra = AddRecorder(w.Create("a"), t, "a");
         AddRecorder(w.Create("b"), t, "b");
         ra->SetEnabled(false);
         ra->SetEnabled(true);
       },
       {"a.Start", "b.Start"}},
      {"destroyed at once by an earlier Start of the same pass",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* a = AddHook(w.Create("a"), t, "a");
         auto* b = w.Create("b");
         AddRecorder(b, t, "b");
         AddRecorder(w.Create("c"), t, "c");
         a->onStart = [b] { Object::DestroyImmediate(b); };
       },
       {"a.Start", "c.Start"}},
      {"passed over while off, switched on by a later Start of the same pass",
       [](engine::testing::TestWorld& w, Trace& t) {
         auto* a = w.Create("a");
         auto* ra = AddRecorder(a, t, "a");
         auto* b = AddHook(w.Create("b"), t, "b");
         ra->SetEnabled(false);  // a stays in the list the pass walks, off when the pass meets it
         b->onStart = [ra] { ra->SetEnabled(true); };
       },
       {"b.Start", "a.Start"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trace trace;
    engine::testing::TestWorld world;
    c.arrange(world, trace);
    world.Step(2);
    EXPECT_EQ(StartLines(trace), c.starts);
  }
}

}  // namespace
