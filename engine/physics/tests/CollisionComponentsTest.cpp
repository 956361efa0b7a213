// Collision callbacks, bodies and joints through components, and components built from content.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/tests/ContactRecorder.h"
#include "engine/testing/TestWorld.h"

namespace engine::physics {
namespace {

using Lines = std::vector<std::string>;
using testkit::ContactRecorder;

bool Has(const Lines& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

// Fails at each contact start. The exception must be caught on the way out of the callback and its
// text logged, which the test checks by looking for "boom".
class Throws : public Behaviour, public ICollisionEnter2D {
 public:
  void OnCollisionEnter2D(const Collision2D&) override { throw std::runtime_error("boom"); }
};

TEST(CollisionCallbacks, HidingAWallABodyTouchesTellsTheWallAndTheBody) {
  engine::testing::TestWorld world;
  SceneObject* wall = world.Create("Wall");
  wall->transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
  // The wall has a collider but no Rigidbody2D. Its top face lies at y = -0.5 + 0.5 = 0, where the
  // contact point is expected.
  wall->AddComponent<BoxCollider2D>()->SetSize({10.0f, 1.0f});
  auto* wallLog = wall->AddComponent<ContactRecorder>();
  SceneObject* ball = world.Create("Ball");
  ball->transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  ball->AddComponent<Throws>();  // a failing handler before the recorder must not stop it
  auto* ballLog = ball->AddComponent<ContactRecorder>();

  // A stay line comes after the enter line, so waiting for it makes sure both recorders have their
  // first collision to read.
  ASSERT_TRUE(world.RunUntil([&] { return Has(ballLog->lines, "hit stay Wall"); }, 3.0));
  EXPECT_EQ(ballLog->lines.front(), "hit enter Wall");
  EXPECT_EQ(wallLog->lines.front(), "hit enter Ball");
  EXPECT_TRUE(world.log().Contains("boom"));
  // Each side sees the normal pointing at itself and the other's velocity relative to its own.
  const Collision2D& ballHit = ballLog->collisions.front();
  EXPECT_NEAR(ballHit.normal.y, 1.0f, 1e-3f);
  // The ball drops 0.75 before touching and arrives at roughly 3.8 units per second downwards.
  // Seen from the ball, the wall comes up at that speed.
  EXPECT_GT(ballHit.relativeVelocity.y, 1.0f);
  ASSERT_FALSE(ballHit.contacts.empty());
  EXPECT_NEAR(ballHit.contacts.front().point.y, 0.0f, 0.05f);
  EXPECT_NEAR(wallLog->collisions.front().normal.y, -1.0f, 1e-3f);
  EXPECT_LT(wallLog->collisions.front().relativeVelocity.y, -1.0f);

  ballLog->Take();
  wallLog->Take();
  wall->SetActive(false);
  world.Step();
  EXPECT_TRUE(Has(ballLog->lines, "hit exit Wall"));
  // The exit has to reach the wall's recorder even though its object is already inactive.
  EXPECT_TRUE(Has(wallLog->lines, "hit exit Ball"));
  world.Step(10);
  // The ball was resting at about 0.25. If it were left asleep when its support went, it would
  // hang there instead of dropping below 0.
  EXPECT_LT(ball->transform().position().y, 0.0f) << "the ball falls once the wall is gone";
}

TEST(Rigidbody2DComponent, SwitchingTypeWritingTransformsAndForces) {
  engine::testing::TestWorld world;
  SceneObject* o = world.Create("Crate");
  auto* body = o->AddComponent<Rigidbody2D>();
  o->AddComponent<BoxCollider2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(o->transform().position().y, 0.0f) << "kinematic bodies ignore gravity";
  body->MovePosition({1.0f, 2.0f});
  world.Step();
  EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(o->transform().position().y, 2.0f, 1e-4f);

  body->SetBodyType(RigidbodyType2D::Dynamic);
  body->SetGravityScale(0.0f);
  body->AddForce({0.0f, 5.0f}, ForceMode2D::Impulse);  // mass 1: 5 units per second
  // Read before any step, so the impulse has to take effect at once.
  EXPECT_NEAR(body->velocity().y, 5.0f, 1e-4f);
  // Writing the transform does not go through the body's setters; the next step has to pick it up
  // and move the body there.
  o->transform().SetPosition(Vec3(-3.0f, 0.0f, 0.0f));
  o->transform().SetEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
  world.Step();
  EXPECT_NEAR(body->velocity().y, 5.0f, 1e-3f) << "a teleport keeps the velocity";
  EXPECT_NEAR(body->position().x, -3.0f, 1e-4f);
  // Adding 360 first lets an equivalent angle such as -270 compare as 90.
  EXPECT_NEAR(std::fmod(body->rotation() + 360.0f, 360.0f), 90.0f, 1e-2f);

  // Settings made before the body exists are applied when it enters the world.
  SceneObject* later = world.Create("Later");
  // Made inactive before the component is added, so that the body stays out of the world while the
  // settings are made.
  later->SetActive(false);
  auto* pending = later->AddComponent<Rigidbody2D>();
  pending->SetMass(3.0f);
  pending->SetVelocity({2.0f, 0.0f});
  pending->SetGravityScale(0.0f);
  later->AddComponent<CircleCollider2D>();
  EXPECT_FALSE(pending->IsInWorld());
  later->SetActive(true);
  // No step lies between the activation and this check, so enabling the object alone has to create
  // the body.
  ASSERT_TRUE(pending->IsInWorld());
  EXPECT_NEAR(pending->mass(), 3.0f, 1e-4f);
  world.RunFor(1.0);
  // At 2 units per second without gravity, one second carries it from 0 to 2.
  EXPECT_NEAR(later->transform().position().x, 2.0f, 0.1f);
}

// Flat ground to x = 5, then a 15 degree slope; a chassis on two motorised wheels, all from components.
TEST(WheelJointCar, ClimbsTheSlopeAndStopsWhenTheMotorStops) {
  engine::testing::TestWorld world;
  SceneObject* ground = world.Create("Ground");
  ground->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  auto* flat = ground->AddComponent<BoxCollider2D>();
  flat->SetSize({20.0f, 1.0f});
  // The box spans x -15 to 5 with its top at y = 0, so it meets the foot of the slope at (5, 0).
  flat->SetOffset({-5.0f, -0.5f});
  flat->SetFriction(0.9f);
  auto* slope = ground->AddComponent<PolygonCollider2D>();
  // Height at the far end of the slope, which is 15 units long in x: about 4.02.
  const float rise = 15.0f * std::tan(15.0f * kDeg2Rad);
  slope->SetPoints({{5.0f, 0.0f}, {5.0f, -1.0f}, {20.0f, -1.0f}, {20.0f, rise}});
  slope->SetFriction(0.9f);

  SceneObject* chassis = world.Create("Chassis");
  chassis->transform().SetPosition(Vec3(0.0f, 0.9f, 0.0f));
  // Here and on the wheels the collider is added before the body, so it has to attach to a
  // Rigidbody2D that arrives later.
  chassis->AddComponent<BoxCollider2D>()->SetSize({2.0f, 0.4f});
  chassis->AddComponent<Rigidbody2D>()->SetMass(4.0f);
  std::vector<WheelJoint2D*> joints;
  for (float x : {-0.7f, 0.7f}) {
    // Added before its wheel exists: the joint is made once both bodies are in the world.
    auto* joint = chassis->AddComponent<WheelJoint2D>();
    // The chassis is at y 0.9, which puts the anchor at 0.35. That is the wheel's centre and also
    // its radius, so the wheels start just touching the ground.
    joint->SetAnchor({x, -0.55f});
    joint->SetSuspension({0.7f, 4.0f, 90.0f});
    joint->SetMaxMotorTorque(40.0f);
    joint->SetMotorSpeed(-360.0f);  // clockwise: rolls towards +x
    joint->SetUseMotor(true);
    joints.push_back(joint);
  }
  for (int i = 0; i < 2; ++i) {
    SceneObject* wheel = world.Create(i == 0 ? "BackWheel" : "FrontWheel");
    wheel->transform().SetPosition(Vec3(i == 0 ? -0.7f : 0.7f, 0.35f, 0.0f));
    auto* tyre = wheel->AddComponent<CircleCollider2D>();
    tyre->SetRadius(0.35f);
    tyre->SetFriction(1.0f);
    wheel->AddComponent<Rigidbody2D>();
    joints[i]->SetConnectedBody(wheel->GetComponent<Rigidbody2D>());
  }
  world.Step();
  // One step after the connected bodies were set, both joints must exist; reading their speed
  // below relies on it.
  for (auto* j : joints) ASSERT_TRUE(j->IsCreated());

  world.RunFor(1.0);
  EXPECT_NEAR(joints[0]->jointSpeed(), -360.0f, 40.0f);
  // At 360 degrees per second a wheel of radius 0.35 rolls about 2.2 units per second, so 10 units
  // take roughly 4.5 seconds and the limit leaves slack.
  ASSERT_TRUE(world.RunUntil([&] { return chassis->transform().position().x >= 10.0f; }, 10.0))
      << "the car did not get up the slope";
  const Vec3 climbed = chassis->transform().position();
  // At x = 10 the ground has risen by 5 * tan(15), about 1.34. Asking for 4 * tan(15), about 1.07,
  // leaves room for the chassis to tilt and sink on its suspension.
  EXPECT_GT(climbed.y, 0.9f + 4.0f * std::tan(15.0f * kDeg2Rad));

  // The motors stay on with a target speed of 0, so their torque works as a brake.
  for (auto* j : joints) j->SetMotorSpeed(0.0f);
  // Gives the car time to stop rocking before its resting place is taken as the reference.
  world.RunFor(1.5);
  const Vec3 held = chassis->transform().position();
  world.RunFor(1.0);
  EXPECT_LT(glm::length(chassis->transform().position() - held), 0.05f);
  EXPECT_GT(held.y, climbed.y - 0.5f) << "the stopped motor holds the car on the slope";
}

TEST(Content, ComponentsFromATemplateByPlainNames) {
  engine::testing::TestWorld world;
  // The stream is a temporary, so the file is written and closed when this statement ends, before
  // the template that names it is loaded.
  std::ofstream(world.dataDir().path() / "Bouncy.asset")
      << R"({"type": "PhysicsMaterial2D", "fields": {"friction": 0.1, "bounciness": 0.9}})";
  world.AddContentRoot(world.dataDir().str());
  SceneObject* root = world.FromJson(R"({
    "name": "Level",
    "children": [
      {"name": "Floor", "components": [
        {"type": "Transform", "localPosition": [0, -0.5, 0]},
        {"type": "BoxCollider2D", "size": [10, 1], "sharedMaterial": "Bouncy.asset"}]},
      {"name": "Ball", "components": [
        {"type": "Transform", "localPosition": [0, 2, 0]},
        {"type": "Rigidbody2D", "bodyType": 0, "mass": 2, "gravityScale": 1},
        {"type": "CircleCollider2D", "radius": 0.25, "bounciness": 0.9}]},
      {"name": "Slot", "components": [
        {"type": "Transform", "localPosition": [5, 5, 0]},
        {"type": "CapsuleCollider2D", "size": [0.5, 1.5], "isTrigger": true, "enabled": false}]}
    ]})");
  ASSERT_NE(root, nullptr);
  auto* floor = root->FindChild("Floor")->GetComponent<BoxCollider2D>();
  auto* ball = root->FindChild("Ball")->GetComponent<Rigidbody2D>();
  auto* slot = root->FindChild("Slot")->GetComponent<CapsuleCollider2D>();
  ASSERT_TRUE(floor && ball && slot);
  ASSERT_NE(floor->sharedMaterial(), nullptr);
  // The template sets no friction on the floor, so 0.1 can only come from the shared material.
  EXPECT_FLOAT_EQ(floor->friction(), 0.1f);
  EXPECT_NEAR(ball->mass(), 2.0f, 1e-4f);
  EXPECT_TRUE(slot->isTrigger());
  EXPECT_FALSE(slot->IsInWorld()) << "a disabled collider stays out of the world";
  EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 5.0f}), nullptr);
  slot->SetEnabled(true);
  // Found without a step after enabling. The capsule is 1.5 high around y = 5 and reaches up to
  // 5.75, so a hit at 5.6 also shows that the size from the template was used.
  EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 5.6f}), slot);

  // Bouncy on both sides: the ball comes back up well above half its drop.
  bool landed = false;
  // Kept apart from the fall, because the starting height of 2 would otherwise pass for the peak.
  float peakAfter = -1.0f;
  for (int i = 0; i < 90; ++i) {
    world.Step();
    const float y = ball->transform().position().y;
    // The first upward velocity marks the bounce.
    if (!landed && ball->velocity().y > 0.0f) landed = true;
    if (landed) peakAfter = std::max(peakAfter, y);
  }
  ASSERT_TRUE(landed);
  // The centre drops 1.75 to rest on the floor at 0.25. With bounciness 0.9 it regains about 0.81
  // of that and peaks near 1.67.
  EXPECT_GT(peakAfter, 1.0f);
}

}  // namespace
}  // namespace engine::physics
