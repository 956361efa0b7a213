// Trigger callbacks through components in a running world: tiles moved by their transforms, targets
// that go away, colliders on children of a body.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"
#include "engine/physics/tests/ContactRecorder.h"

namespace engine::physics {
namespace {

using Lines = std::vector<std::string>;
using testkit::ContactRecorder;

// One fixed step per frame, so every frame's lines are exactly one step's callbacks.
engine::testing::TestWorld::Options OneStepPerFrame() {
  engine::testing::TestWorld::Options o;
  o.dt = 0.02;
  o.fixedDeltaTime = 0.02;
  return o;
}

SceneObject* MakeBox(engine::testing::TestWorld& world, const std::string& name, Vec2 at, bool trigger,
                     SceneObject* parent = nullptr) {
  SceneObject* o = world.Create(name, parent);
  o->transform().SetPosition(Vec3(at, 0.0f));
  o->AddComponent<BoxCollider2D>()->SetIsTrigger(trigger);
  return o;
}

class DraggedTile : public ::testing::Test {
 protected:
  DraggedTile() : world(OneStepPerFrame()) {
    // Targets are triggers that follow their transforms, as UI drop slots are.
    a = MakeBox(world, "A", {2.0f, 0.0f}, true);
    b = MakeBox(world, "B", {3.2f, 0.0f}, true);
    tile = MakeBox(world, "Tile", {0.0f, 0.0f}, false);
    recorder = tile->AddComponent<ContactRecorder>();
  }

  // Moves the tile the way a drag does (by its transform) and runs one frame.
  Lines DragTo(float x) {
    tile->transform().SetPosition(Vec3(x, 0.0f, 0.0f));
    world.Step();
    return recorder->Take();
  }

  engine::testing::TestWorld world;
  SceneObject *a, *b, *tile;
  ContactRecorder* recorder;
};

TEST_F(DraggedTile, EntersTwoTargetsInTurnWithStaysEachStepAndExitsInBeginOrder) {
  // Tile 1 wide; A spans 1.5..2.5, B 2.7..3.7.
  struct Row {
    float x;
    Lines expected;
    std::string dropTarget;
  } rows[] = {
      {0.0f, {}, ""},
      {1.8f, {"enter A"}, "A"},
      {2.0f, {"stay A"}, "A"},
      {2.4f, {"stay A", "enter B"}, "B"},
      {2.6f, {"stay A", "stay B"}, "B"},
      {3.4f, {"exit A", "stay B"}, "B"},
      {3.3f, {"stay B"}, "B"},
      {5.0f, {"exit B"}, ""},
      {5.0f, {}, ""},
  };
  int frame = 0;
  for (const Row& row : rows) {
    EXPECT_EQ(DragTo(row.x), row.expected) << "frame " << frame << " at x = " << row.x;
    EXPECT_EQ(recorder->Release(), row.dropTarget) << "frame " << frame;
    ++frame;
  }
}

TEST_F(DraggedTile, ReleaseInTheStepAfterAnExitSeesNoTarget) {
  DragTo(2.0f);
  DragTo(2.0f);
  ASSERT_EQ(recorder->Release(), "A");
  EXPECT_EQ(DragTo(0.0f), Lines{"exit A"});
  EXPECT_EQ(recorder->Release(), "");
}

TEST_F(DraggedTile, TargetLeavingTheWorldGivesAnExit) {
  // What the tile hears in the two frames after the target goes.
  struct Case {
    const char* name;
    std::function<void(SceneObject*)> leave;
    Lines expected;
  } cases[] = {
      {"deactivate", [](SceneObject* t) { t->SetActive(false); }, {"exit A"}},
      {"disable collider", [](SceneObject* t) { t->GetComponent<BoxCollider2D>()->SetEnabled(false); }, {"exit A"}},
      {"destroy now", [](SceneObject* t) { Object::DestroyImmediate(t); }, {"exit <gone>"}},
      // Still there for the rest of this frame's steps.
      {"destroy at end of frame", [](SceneObject* t) { Object::Destroy(t); }, {"stay A", "exit <gone>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* target = MakeBox(world, "A", {8.0f, 0.0f}, true);
    Ref<SceneObject> targetRef(target);
    auto* targetRecorder = target->AddComponent<ContactRecorder>();
    DragTo(8.0f);
    ASSERT_EQ(DragTo(8.0f), Lines{"stay A"});
    c.leave(target);
    Lines heard = DragTo(8.0f);
    for (const std::string& line : DragTo(8.0f)) heard.push_back(line);
    EXPECT_EQ(heard, c.expected);
    EXPECT_EQ(recorder->Release(), "");
    if (targetRef) {
      // Deactivated or disabled: the target's own behaviour hears the exit too.
      EXPECT_EQ(targetRecorder->Take(), (Lines{"enter Tile", "stay Tile", "exit Tile"}));
      Object::DestroyImmediate(target);
    }
    DragTo(0.0f);
  }
}

TEST_F(DraggedTile, ReactivatedTargetIsEnteredAgain) {
  DragTo(2.0f);
  a->SetActive(false);
  recorder->Take();
  EXPECT_EQ(DragTo(2.0f), Lines{"exit A"});
  a->SetActive(true);
  EXPECT_EQ(DragTo(2.0f), Lines{"enter A"});
}

// Moves its object a little every frame towards a goal, as a tween would.
class Glide : public Behaviour {
 public:
  Vec3 goal{0.0f, 0.0f, 0.0f};
  float speed = 3.0f;  // units per second
  void Update() override {
    const Vec3 p = transform().localPosition();
    const Vec3 d = goal - p;
    const float step = speed * static_cast<float>(Time::deltaTime());
    transform().SetLocalPosition(glm::length(d) <= step ? goal : p + d * (step / glm::length(d)));
  }
};

TEST(TriggerMovedByTransform, AChildTriggerOfATweenedObjectReachesAStaticBody) {
  engine::testing::TestWorld world;
  // The tween moves the parent; the trigger sits on a child, so only the hierarchy changed.
  SceneObject* holder = world.Create("Holder");
  holder->AddComponent<Glide>()->goal = Vec3(4.0f, 0.0f, 0.0f);
  SceneObject* trigger = MakeBox(world, "Sparkle", {0.0f, 0.0f}, true, holder);
  auto* triggerLog = trigger->AddComponent<ContactRecorder>();

  SceneObject* basket = world.Create("Basket");
  basket->transform().SetPosition(Vec3(4.0f, 0.0f, 0.0f));
  basket->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  basket->AddComponent<BoxCollider2D>();
  auto* basketLog = basket->AddComponent<ContactRecorder>();

  ASSERT_TRUE(world.RunUntil([&] { return !basketLog->lines.empty(); }, 3.0));
  EXPECT_EQ(basketLog->lines.front(), "enter Sparkle");
  EXPECT_EQ(triggerLog->lines.front(), "enter Basket");
  // Reported once the boxes really overlap (3 <= x), not before.
  EXPECT_GE(holder->transform().position().x, 3.0f - 1e-3f);
  EXPECT_LT(holder->transform().position().x, 3.0f + 3.0f * 0.04f);
}

TEST(ColliderOnChild, ForwardsToTheBodysObjectAndMovesWithTheBody) {
  engine::testing::TestWorld world;
  Physics2D::SetGravity({0.0f, 0.0f});
  SceneObject* cart = world.Create("Cart");
  auto* body = cart->AddComponent<Rigidbody2D>();
  auto* cartLog = cart->AddComponent<ContactRecorder>();
  SceneObject* sensor = MakeBox(world, "Sensor", {0.0f, 1.0f}, true, cart);
  auto* sensorLog = sensor->AddComponent<ContactRecorder>();
  SceneObject* flag = MakeBox(world, "Flag", {3.0f, 1.0f}, true);
  auto* flagLog = flag->AddComponent<ContactRecorder>();

  ASSERT_EQ(sensor->GetComponent<BoxCollider2D>()->attachedRigidbody(), body);
  body->SetVelocity({2.0f, 0.0f});
  world.RunFor(1.2);

  // The body was written back to its transform and the child collider travelled with it.
  EXPECT_NEAR(cart->transform().position().x, 2.4f, 0.05f);
  EXPECT_NEAR(sensor->GetComponent<BoxCollider2D>()->bounds().center().x, 2.4f, 0.05f);
  ASSERT_FALSE(sensorLog->lines.empty());
  EXPECT_EQ(sensorLog->lines.front(), "enter Flag");
  EXPECT_EQ(cartLog->lines, sensorLog->lines) << "the body's object hears its child's contacts";
  EXPECT_EQ(flagLog->lines.front(), "enter Sensor");

  // Without the body the child collider stays in the world, following its transform where the body
  // left it.
  Object::DestroyImmediate(body);
  EXPECT_EQ(sensor->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
  const float left = cart->transform().position().x;
  world.Step(3);
  EXPECT_FLOAT_EQ(cart->transform().position().x, left);
  EXPECT_TRUE(sensor->GetComponent<BoxCollider2D>()->IsInWorld());
}

TEST(ColliderOnChild, TeleportOutOfATriggerByWritingTheTransformExitsAndKeepsVelocity) {
  engine::testing::TestWorld world;
  Physics2D::SetGravity({0.0f, 0.0f});
  SceneObject* zone = MakeBox(world, "Zone", {0.0f, 0.0f}, true);
  (void)zone;
  SceneObject* ball = world.Create("Ball");
  auto* body = ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  auto* log = ball->AddComponent<ContactRecorder>();
  body->SetVelocity({0.5f, 0.0f});
  world.Step(2);
  ASSERT_EQ(log->Take().front(), "enter Zone");
  ball->transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  world.Step();
  const Lines lines = log->Take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "exit Zone");
  EXPECT_NEAR(body->position().x, 10.0f, 0.05f);
  EXPECT_NEAR(body->velocity().x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::physics
