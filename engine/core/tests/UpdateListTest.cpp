// The frame passes read each behaviour's state from the update list, so every change of that state must
// reach the list at once, in the middle of a pass too.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// Kept outside the behaviour, so the numbers can still be read after the behaviour is destroyed.
struct Counts {
  int updates = 0;
  int lates = 0;
  int fixeds = 0;
};

class Counter : public Behaviour {
 public:
  // The hooks use this without a null check, so it must be set before the first frame. AddCounter
  // sets it right after adding the component, which is early enough because Counter overrides no
  // hook that runs on creation.
  Counts* counts = nullptr;
  std::function<void()> onUpdate;
  void Update() override {
    ++counts->updates;
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { ++counts->lates; }
  void FixedUpdate() override { ++counts->fixeds; }
};

// One fixed step per frame, so every hook runs once a frame.
engine::testing::TestWorld::Options OneFixedStepPerFrame() { return {.dt = 0.02, .seed = 1, .fixedDeltaTime = 0.02}; }

Counter* AddCounter(SceneObject* o, Counts& counts) {
  auto* c = o->AddComponent<Counter>();
  c->counts = &counts;
  return c;
}

// The tree that a Switch acts on: the behaviour sits on object, object sits under parent, and
// elsewhere stands apart, so the hooks can be cut off at each level.
struct Rig {
  SceneObject* parent;
  SceneObject* object;
  SceneObject* elsewhere;  // an inactive root
  Counter* behaviour;
};

// The on step must undo everything off did, or the counts after it will not rise.
struct Switch {
  const char* what;
  std::function<void(Rig&)> off;
  std::function<void(Rig&)> on;
};

TEST(UpdateList, AStateChangeBetweenFramesStopsAndResumesEveryHook) {
  const std::vector<Switch> switches = {
      {"the behaviour is disabled", [](Rig& r) { r.behaviour->SetEnabled(false); },
       [](Rig& r) { r.behaviour->SetEnabled(true); }},
      {"its object is deactivated", [](Rig& r) { r.object->SetActive(false); },
       [](Rig& r) { r.object->SetActive(true); }},
      {"its parent is deactivated", [](Rig& r) { r.parent->SetActive(false); },
       [](Rig& r) { r.parent->SetActive(true); }},
      {"its object moves under an inactive object", [](Rig& r) { r.object->SetParent(r.elsewhere); },
       [](Rig& r) { r.object->SetParent(r.parent); }},
      {"disabled while inactive, enabled again while inactive",
       [](Rig& r) {
         r.object->SetActive(false);
         r.behaviour->SetEnabled(false);
       },
       [](Rig& r) {
         // Enabled while its object is still inactive, so the activation that follows has to pick
         // up the changed flag.
         r.behaviour->SetEnabled(true);
         r.object->SetActive(true);
       }},
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.what);
    // A fresh world and fresh counts for each case keep the expected numbers absolute.
    engine::testing::TestWorld world(OneFixedStepPerFrame());
    Counts counts;
    Rig rig;
    rig.parent = world.Create("parent");
    rig.object = world.Create("object", rig.parent);
    rig.elsewhere = world.Create("elsewhere");
    rig.elsewhere->SetActive(false);
    rig.behaviour = AddCounter(rig.object, counts);
    world.Step(2);  // the first fixed step comes before Start
    ASSERT_EQ(counts.updates, 2);
    ASSERT_EQ(counts.lates, 2);
    ASSERT_EQ(counts.fixeds, 1);
    s.off(rig);
    world.Step(3);
    EXPECT_EQ(counts.updates, 2);
    EXPECT_EQ(counts.lates, 2);
    EXPECT_EQ(counts.fixeds, 1);
    s.on(rig);
    world.Step(2);
    EXPECT_EQ(counts.updates, 4);
    EXPECT_EQ(counts.lates, 4);
    // Start is long past, so both frames bring a fixed step: 1 + 2 = 3.
    EXPECT_EQ(counts.fixeds, 3);
  }
}

struct InPass {
  const char* what;
  std::function<void(Counter&)> act;
  // Totals since creation, the first frame's update included: 1 means the frame of the change was
  // skipped, 2 means it was not.
  int victimUpdates;   // after the frame of the change
  int victimUpdatesNext;  // after one more frame
};

TEST(UpdateList, AnEarlierBehaviourSwitchingALaterOneOffSkipsItInTheSamePass) {
  const std::vector<InPass> cases = {
      {"disables it", [](Counter& v) { v.SetEnabled(false); }, 1, 1},
      {"deactivates its object", [](Counter& v) { v.object().SetActive(false); }, 1, 1},
      {"asks for it to be destroyed", [](Counter& v) { Object::Destroy(&v); }, 1, 1},
      {"destroys it at once", [](Counter& v) { Object::DestroyImmediate(&v); }, 1, 1},
      {"destroys its object at once", [](Counter& v) { Object::DestroyImmediate(v.sceneObject()); }, 1, 1},
      {"disables it and enables it again",
       [](Counter& v) {
         // Off and on again before the pass reaches it, so this frame's Update still runs: 2 now
         // and 3 a frame later.
         v.SetEnabled(false);
         v.SetEnabled(true);
       },
       2, 3},
  };
  for (const InPass& c : cases) {
    SCOPED_TRACE(c.what);
    engine::testing::TestWorld world(OneFixedStepPerFrame());
    Counts killerCounts, fillerCounts, victimCounts;
    // Created first, so its Update comes before the victim's in the pass.
    Counter* killer = AddCounter(world.Create("killer"), killerCounts);
    // Enough behaviours between the two that the pass looks past the victim's entry while it is gone.
    for (int i = 0; i < 12; ++i) AddCounter(world.Create("filler" + std::to_string(i)), fillerCounts);
    Counter* victim = AddCounter(world.Create("victim"), victimCounts);
    for (int i = 0; i < 12; ++i) AddCounter(world.Create("tail" + std::to_string(i)), fillerCounts);
    // Everyone starts and updates once before the change is armed, so the cases test a running
    // behaviour and not one waiting for Start.
    world.Step();
    ASSERT_EQ(victimCounts.updates, 1);
    // Lets the change happen once. In the cases that destroy the victim, a second call a frame
    // later would use a dead pointer.
    bool armed = true;
    killer->onUpdate = [&] {
      if (armed) c.act(*victim);
      armed = false;
    };
    world.Step();
    EXPECT_EQ(victimCounts.updates, c.victimUpdates) << "no Update once it is switched off";
    EXPECT_EQ(victimCounts.lates, c.victimUpdates) << "nor a LateUpdate in the same frame";
    // 12 fillers and 12 tails share one Counts, so each frame adds 24: 48 after two frames, 72
    // after three. A lower number means the pass lost its place when an entry went away.
    EXPECT_EQ(fillerCounts.updates, 2 * 24) << "the rest of the pass runs";
    EXPECT_EQ(fillerCounts.lates, 2 * 24);
    world.Step();
    EXPECT_EQ(victimCounts.updates, c.victimUpdatesNext);
    EXPECT_EQ(fillerCounts.updates, 3 * 24);
  }
}

class Spawner : public Behaviour {
 public:
  // Must be set before the first step, since Update dereferences it when it spawns.
  Counts* spawnedCounts = nullptr;
  Counter* spawned = nullptr;
  void Update() override {
    // The pointer doubles as the flag that makes this happen once.
    if (!spawned) spawned = AddCounter(SceneObject::Create("spawned"), *spawnedCounts);
  }
};

TEST(UpdateList, ABehaviourMadeDuringAPassStartsNextFrameAndUpdatesFromThen) {
  engine::testing::TestWorld world(OneFixedStepPerFrame());
  Counts counts;
  auto* spawner = world.CreateWith<Spawner>("spawner");
  spawner->spawnedCounts = &counts;
  world.Step();
  ASSERT_NE(spawner->spawned, nullptr);
  // It was created in the middle of the update pass and has not started, so neither this pass nor
  // the late pass of the same frame may call it.
  EXPECT_EQ(counts.updates, 0);
  EXPECT_EQ(counts.lates, 0) << "nothing runs before Start";
  world.Step();
  EXPECT_TRUE(spawner->spawned->HasStarted());
  EXPECT_EQ(counts.updates, 1);
  EXPECT_EQ(counts.lates, 1);
}

}  // namespace
