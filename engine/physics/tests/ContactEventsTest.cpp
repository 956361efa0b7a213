#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld2D.h"

namespace engine::physics {
namespace {

constexpr float kDt = kDefaultFixedStep;

// Names the colliders by their user data and writes each event as seen from `self`:
// "enter A", "stay B", "exit A" for triggers, "hit ..." prefixes for collisions.
class ContactLog {
 public:
  void Name(uint64_t userData, std::string name) { names_[userData] = std::move(name); }

  std::vector<std::string> Describe(const std::vector<ContactEvent>& events, uint64_t self) const {
    std::vector<std::string> out;
    for (const ContactEvent& e : events) {
      uint64_t other;
      if (e.userDataA == self) {
        other = e.userDataB;
      } else if (e.userDataB == self) {
        other = e.userDataA;
      } else {
        continue;
      }
      static const char* kPhase[] = {"enter", "stay", "exit"};
      std::string text = std::string(e.isTrigger ? "" : "hit ") + kPhase[static_cast<int>(e.phase)] + " ";
      auto it = names_.find(other);
      out.push_back(text + (it == names_.end() ? "?" : it->second));
    }
    return out;
  }

 private:
  std::map<uint64_t, std::string> names_;
};

using Lines = std::vector<std::string>;

ColliderDef Box(Vec2 size, uint64_t userData, bool trigger = false) {
  ColliderDef def;
  def.shape = ColliderShape::Box;
  def.size = size;
  def.userData = userData;
  def.isTrigger = trigger;
  return def;
}

// How the moving piece is driven and what the targets sit on: the pieces a child drags are
// transform-following colliders or kinematic bodies; targets are transform-following or static bodies.
enum class Mover { TransformCollider, KinematicMovePosition, KinematicTeleport, DynamicTeleport };
enum class Target { TransformTrigger, StaticBodyTrigger };

struct Scene {
  PhysicsWorld2D world;
  ContactLog log;
  ColliderId piece, targetA, targetB;
  BodyId pieceBody, targetBodyA, targetBodyB;
  Mover mover;

  static constexpr uint64_t kPiece = 10, kA = 1, kB = 2;

  Scene(Mover m, Target t) : mover(m) {
    world.SetGravity({0.0f, 0.0f});
    log.Name(kA, "A");
    log.Name(kB, "B");
    auto addTarget = [&](Vec2 at, uint64_t id, BodyId& body) {
      if (t == Target::TransformTrigger) return world.AddCollider({}, Box({1, 1}, id, true), at);
      BodyDef bd;
      bd.type = BodyType::Static;
      bd.position = at;
      bd.userData = 100 + id;
      body = world.CreateBody(bd);
      return world.AddCollider(body, Box({1, 1}, id, true));
    };
    targetA = addTarget({0.0f, 0.0f}, kA, targetBodyA);
    targetB = addTarget({1.5f, 0.0f}, kB, targetBodyB);
    const Vec2 start{-3.0f, 0.0f};
    if (m == Mover::TransformCollider) {
      piece = world.AddCollider({}, Box({0.6f, 0.6f}, kPiece), start);
    } else {
      BodyDef bd;
      bd.type = m == Mover::DynamicTeleport ? BodyType::Dynamic : BodyType::Kinematic;
      bd.position = start;
      pieceBody = world.CreateBody(bd);
      piece = world.AddCollider(pieceBody, Box({0.6f, 0.6f}, kPiece));
    }
  }

  void MoveTo(Vec2 p) {
    switch (mover) {
      case Mover::TransformCollider:
        world.SetColliderPose(piece, p, 0.0f);
        break;
      case Mover::KinematicMovePosition:
        world.MovePosition(pieceBody, p);
        break;
      case Mover::KinematicTeleport:
      case Mover::DynamicTeleport:
        world.SetPose(pieceBody, p, 0.0f);
        break;
    }
  }

  Lines Step() { return log.Describe(world.Step(kDt), kPiece); }
};

struct OrderCase {
  const char* name;
  Mover mover;
  Target target;
};

class TriggerOrder : public ::testing::TestWithParam<OrderCase> {};

// The piece is dragged over A, onto the overlap of A and B, onto B alone, then teleported away.
TEST_P(TriggerOrder, EntersInTurnStaysEachStepAndExitsWhenLeaving) {
  Scene s(GetParam().mover, GetParam().target);
  struct Frame {
    float x;
    Lines expected;
  };
  const std::vector<Frame> script = {
      {-3.0f, {}},
      {-0.5f, {"enter A"}},
      {-0.4f, {"stay A"}},
      {0.75f, {"stay A", "enter B"}},
      {0.95f, {"exit A", "stay B"}},
      {1.2f, {"stay B"}},
      {1.2f, {"stay B"}},
      {9.0f, {"exit B"}},  // the teleport is seen by the step that follows it
      {9.0f, {}},
  };
  for (size_t i = 0; i < script.size(); ++i) {
    s.MoveTo({script[i].x, 0.0f});
    EXPECT_EQ(s.Step(), script[i].expected) << "frame " << i << " at x=" << script[i].x;
  }
  EXPECT_FALSE(s.world.IsTouching(s.piece, s.targetB));
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, TriggerOrder,
    ::testing::Values(
        OrderCase{"TransformColliderOnTransformTriggers", Mover::TransformCollider, Target::TransformTrigger},
        OrderCase{"TransformColliderOnStaticBodies", Mover::TransformCollider, Target::StaticBodyTrigger},
        OrderCase{"KinematicMovePosition", Mover::KinematicMovePosition, Target::TransformTrigger},
        OrderCase{"KinematicTeleport", Mover::KinematicTeleport, Target::StaticBodyTrigger},
        OrderCase{"DynamicTeleport", Mover::DynamicTeleport, Target::StaticBodyTrigger}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerOrder, TriggerMovedByItsTransformReachesAStillPiece) {
  Scene s(Mover::TransformCollider, Target::TransformTrigger);
  s.MoveTo({-1.2f, 0.0f});
  EXPECT_EQ(s.Step(), Lines{});
  // A tween slides A to the piece, over it, and beyond.
  s.world.SetColliderPose(s.targetA, {-1.0f, 0.0f}, 0.0f);
  EXPECT_EQ(s.Step(), Lines{"enter A"});
  s.world.SetColliderPose(s.targetA, {-1.2f, 0.0f}, 30.0f);
  EXPECT_EQ(s.Step(), Lines{"stay A"});
  s.world.SetColliderPose(s.targetA, {-3.0f, 0.0f}, 0.0f);
  EXPECT_EQ(s.Step(), Lines{"exit A"});
}

// Every way a target stops taking part ends the pair with an exit in the next step, named by the
// target's user data even when the target is gone.
TEST(TriggerOrder, TargetLeavingTheWorldGivesExit) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> leave;
  };
  const std::vector<Case> cases = {
      {"collider disabled", [](Scene& s) { s.world.SetColliderEnabled(s.targetA, false); }},
      {"collider removed", [](Scene& s) { s.world.RemoveCollider(s.targetA); }},
      {"body not simulated", [](Scene& s) { s.world.SetSimulated(s.targetBodyA, false); }},
      {"body destroyed", [](Scene& s) { s.world.DestroyBody(s.targetBodyA); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s(Mover::TransformCollider, Target::StaticBodyTrigger);
    s.MoveTo({0.0f, 0.0f});
    ASSERT_EQ(s.Step(), Lines{"enter A"});
    c.leave(s);
    EXPECT_FALSE(s.world.IsTouching(s.piece, s.targetA));
    EXPECT_EQ(s.Step(), Lines{"exit A"});
    EXPECT_EQ(s.Step(), Lines{});
    // A drop right after the exit finds no target under the piece.
    for (const OverlapHit& hit : s.world.OverlapPointAll({0.0f, 0.0f})) EXPECT_NE(hit.userData, Scene::kA);
  }
}

TEST(TriggerOrder, ReenabledTargetEntersAgainAsANewPair) {
  Scene s(Mover::TransformCollider, Target::TransformTrigger);
  s.MoveTo({0.0f, 0.0f});
  ASSERT_EQ(s.Step(), Lines{"enter A"});
  s.world.SetColliderEnabled(s.targetA, false);
  s.world.SetColliderEnabled(s.targetA, true);
  EXPECT_EQ(s.Step(), (Lines{"exit A", "enter A"}));
  EXPECT_EQ(s.Step(), Lines{"stay A"});
}

TEST(TriggerOrder, LayerMatrixKeepsNonDynamicTriggersApart) {
  Scene s(Mover::TransformCollider, Target::TransformTrigger);
  s.world.SetColliderLayer(s.piece, 5);
  s.world.IgnoreLayerCollision(0, 5);
  s.MoveTo({0.0f, 0.0f});
  EXPECT_EQ(s.Step(), Lines{});
  s.world.IgnoreLayerCollision(0, 5, false);
  EXPECT_EQ(s.Step(), Lines{"enter A"});
}

// A dynamic box resting on a floor and pressed against a wall; the wall object is hidden.
class CollisionScene : public ::testing::Test {
 protected:
  static constexpr uint64_t kBoxBody = 500, kLeft = 51, kRight = 52, kFloor = 60, kWall = 70;

  void SetUp() override {
    log_.Name(kLeft, "left");
    log_.Name(kRight, "right");
    log_.Name(kFloor, "floor");
    log_.Name(kWall, "wall");
    BodyDef floorDef;
    floorDef.type = BodyType::Static;
    floor_ = world_.AddCollider(world_.CreateBody(floorDef), Box({20.0f, 1.0f}, kFloor));
    wall_ = world_.AddCollider({}, Box({1.0f, 4.0f}, kWall), {1.5f, 2.5f});
    BodyDef bd;
    bd.position = {0.49f, 1.2f};
    bd.mass = 2.0f;
    bd.velocity = {0.0f, -1.0f};
    bd.userData = kBoxBody;
    box_ = world_.CreateBody(bd);
    // Two colliders on one body, as a child object's collider would be.
    ColliderDef left = Box({0.5f, 0.5f}, kLeft);
    left.offset = {-0.25f, 0.0f};
    ColliderDef right = Box({0.5f, 0.5f}, kRight);
    right.offset = {0.25f, 0.0f};
    world_.AddCollider(box_, left);
    world_.AddCollider(box_, right);
  }

  std::vector<ContactEvent> Step() { return world_.Step(kDt); }

  PhysicsWorld2D world_;
  ContactLog log_;
  BodyId box_;
  ColliderId floor_, wall_;
};

TEST_F(CollisionScene, EachColliderOfABodyReportsWithPointsNormalAndImpactVelocity) {
  std::vector<ContactEvent> enters;
  for (int i = 0; i < 50 && enters.size() < 3; ++i) {
    for (const ContactEvent& e : Step()) {
      if (e.phase == ContactPhase::Enter) enters.push_back(e);
    }
  }
  Lines who;
  for (const ContactEvent& e : enters) {
    EXPECT_FALSE(e.isTrigger);
    const bool boxIsA = e.bodyUserDataA == kBoxBody;
    EXPECT_EQ(boxIsA ? e.bodyUserDataA : e.bodyUserDataB, kBoxBody) << "event names the body's object";
    who.push_back(log_.Describe({e}, kFloor).empty() ? "wall" : log_.Describe({e}, kFloor)[0]);
    EXPECT_GE(e.pointCount, 1);
    if (e.userDataA == kFloor || e.userDataB == kFloor) {
      // Normal from A to B: from the floor up to the box, or the reverse.
      const float up = e.userDataA == kFloor ? 1.0f : -1.0f;
      EXPECT_NEAR(e.normal.y, up, 1e-3f);
      // The box was falling onto the floor: B moves towards A along the normal.
      EXPECT_LT(glm::dot(e.relativeVelocity, e.normal), -0.5f);
      EXPECT_NEAR(e.points[0].point.y, 0.5f, 0.05f);
    }
  }
  // Both colliders touch the floor; only the right one touches the wall.
  std::sort(who.begin(), who.end());
  EXPECT_EQ(who, (Lines{"hit enter left", "hit enter right", "wall"}));
  // Stays follow every step, in the order the pairs began.
  const auto stays = Step();
  ASSERT_EQ(stays.size(), 3u);
  for (size_t i = 0; i < stays.size(); ++i) {
    EXPECT_EQ(stays[i].phase, ContactPhase::Stay);
    EXPECT_EQ(stays[i].sequence, enters[i].sequence);
    EXPECT_EQ(stays[i].colliderA, enters[i].colliderA);
  }
}

TEST_F(CollisionScene, RemovingTheWallDeliversExitToBothSides) {
  for (int i = 0; i < 50; ++i) Step();
  ASSERT_EQ(log_.Describe(Step(), kWall), Lines{"hit stay right"});
  world_.RemoveCollider(wall_);
  const auto events = Step();
  EXPECT_EQ(log_.Describe(events, kWall), Lines{"hit exit right"});
  EXPECT_EQ(log_.Describe(events, kRight), (Lines{"hit exit wall", "hit stay floor"}));  // wall began first
  for (const ContactEvent& e : events) {
    if (e.phase == ContactPhase::Exit) {
      EXPECT_TRUE(e.bodyUserDataA == kBoxBody || e.bodyUserDataB == kBoxBody);
    }
  }
  EXPECT_EQ(log_.Describe(Step(), kRight), Lines{"hit stay floor"});
}

TEST_F(CollisionScene, SwitchingBodyTypeKeepsTouchingPairsGoing) {
  for (int i = 0; i < 50; ++i) Step();
  world_.SetBodyType(box_, BodyType::Kinematic);
  world_.SetBodyType(box_, BodyType::Dynamic);
  EXPECT_EQ(log_.Describe(Step(), kLeft), Lines{"hit stay floor"});
}

}  // namespace
}  // namespace engine::physics
