// An object destroyed at once from a callback that is still running (its own update, its own pointer
// handler, another object's handler) is detached at once and freed only when the callback returns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

int gFreed = 0;
std::string gSeen;

// Counts frees; `action` runs in the chosen callback with the behaviour itself.
class Doomed : public Behaviour, public IPointerClickHandler, public IPointerDownHandler {
 public:
  ~Doomed() override { ++gFreed; }
  std::function<void(Doomed&)> onUpdate, onClick, onDown;
  std::string afterwards;  // written after the destroy call returned, from inside the callback
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
  void OnPointerClick(PointerEventData&) override {
    if (onClick) onClick(*this);
  }
  void OnPointerDown(PointerEventData&) override {
    if (onDown) onDown(*this);
  }
};

// What the code after the destroy call sees, and whether the memory was still there.
void Observe(Doomed& self, SceneObject* target) {
  self.afterwards = std::string(self.objectName()) + " freed=" + std::to_string(gFreed) +
                    " active=" + std::to_string(target->activeInHierarchy()) +
                    " found=" + std::to_string(SceneObject::Find(target->name()) != nullptr) +
                    " hit=" + std::to_string(UISystem::Current()->Raycast({500, 500}).isValid());
  gSeen = self.afterwards;
}

Routine DestroyOwnObjectNextFrame(Doomed* self) {
  co_await NextFrame();
  Object::DestroyImmediate(self->sceneObject());
  Observe(*self, self->sceneObject());
}

void Tap(engine::testing::TestWorld& world, Vec2 at) {
  InputInjector in;
  in.Press(at);
  in.Release(at);
  while (!in.Idle()) world.Step();
}

struct Case {
  const char* name;
  // Installs the destroying call; returns the behaviour whose `afterwards` the test reads.
  std::function<Doomed*(Doomed* target, Doomed* other)> arm;
  bool tap;
  Vec2 at;
};

TEST(DestroyInCallback, DetachedAtOnceFreedWhenTheCallbackReturns) {
  const Case cases[] = {
      {"own update",
       [](Doomed* t, Doomed*) {
         t->onUpdate = [](Doomed& self) {
           Object::DestroyImmediate(self.sceneObject());
           Observe(self, self.sceneObject());
         };
         return t;
       },
       false, {}},
      {"own click handler",
       [](Doomed* t, Doomed*) {
         t->onClick = [](Doomed& self) {
           Object::DestroyImmediate(self.sceneObject());
           Observe(self, self.sceneObject());
         };
         return t;
       },
       true, {500, 500}},
      {"own press handler (the press is followed by release and click logic)",
       [](Doomed* t, Doomed*) {
         t->onDown = [](Doomed& self) {
           Object::DestroyImmediate(self.sceneObject());
           Observe(self, self.sceneObject());
         };
         return t;
       },
       true, {500, 500}},
      {"own routine step",
       [](Doomed* t, Doomed*) {
         t->StartRoutine(DestroyOwnObjectNextFrame(t));
         return t;
       },
       false, {}},
      {"handler of another object",
       [](Doomed* t, Doomed* o) {
         SceneObject* victim = t->sceneObject();
         o->onClick = [victim](Doomed& self) {
           Object::DestroyImmediate(victim);
           Observe(self, victim);
         };
         return o;
       },
       true, {900, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TestWorld world;
    gFreed = 0;
    gSeen.clear();
    Canvas* canvas = MakeCanvas("Canvas");
    auto* target = AddImage(&canvas->object(), "Target", {500, 500}, {200, 200})->object().AddComponent<Doomed>();
    auto* other = AddImage(&canvas->object(), "Other", {900, 500}, {200, 200})->object().AddComponent<Doomed>();
    world.Step();
    Ref<Doomed> watch(target);
    Doomed* reader = c.arm(target, other);
    if (c.tap) Tap(world, c.at);
    else world.Step();
    // The code after the destroy call: hooks had run, the object was inactive, out of lookups and hit
    // tests, and its memory was still there.
    const std::string name = reader == target ? "Target" : "Other";
    EXPECT_EQ(gSeen, name + " freed=0 active=0 found=0 hit=0");
    // Freed once the callback returned.
    EXPECT_FALSE(watch);
    EXPECT_EQ(gFreed, 1);
    EXPECT_EQ(world.runtime().DetachedCount(), 0u);
    EXPECT_EQ(SceneObject::Find("Target"), nullptr);
    EXPECT_FALSE(UISystem::Current()->Raycast({500, 500}).isValid());
    if (reader == other) {
      EXPECT_EQ(other->afterwards, gSeen);
    }
  }
}

}  // namespace
