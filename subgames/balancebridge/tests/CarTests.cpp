/*
 * Drives the rig's car through its move model and reads the result from the wheel motors, the
 * pivot, the body and the audio source. The tests set an input or a flag, let the world step so
 * that the controllers pick it up, and then compare. Where exact timing or contact would blur the
 * result, they call the physics callbacks or the fixed update by hand. The fixture gives each test
 * a fresh car, already settled and enabled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/testing/TestWorld.h"
#include "subgames/balancebridge/car/BalanceBridgeCar.h"
#include "subgames/balancebridge/tests/CarRig.h"

namespace orvo::balancebridge {
namespace {

using testing::CarRig;
using Loose = BalanceBridgeCarLooseSpeedDirection;

class CarOnFlatGround : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    rig = std::make_unique<CarRig>(world);
    // The rig starts with its wheels slightly above the ground. The car is enabled at the position
    // it has reached after the drop, so enabling does not lift it again.
    world.RunFor(0.5);  // settle on the ground
    rig->car->EnableSceneObject(rig->car->transform().position());
  }
  void TearDown() override { rig.reset(); }
  // Returns the front motor's speed and, if a pointer is given, stores the rear one there.
  float MotorSpeeds(float* rear = nullptr) const {
    if (rear) *rear = rig->car->RearWheel->motorSpeed();
    return rig->car->FrontWheel->motorSpeed();
  }
  std::unique_ptr<CarRig> rig;
};

TEST_F(CarOnFlatGround, ButtonAndLooseDirectionGiveMotorFacingAndWay) {
  struct Case {
    const char* name;
    float input;
    Loose loose;
    float motor;
    float facing;  // sign of the pivot's horizontal scale (0: not checked)
    int way;       // sign of the distance driven
  };
  // The motor speed is the input times 100, and negative drives right: -1 gives -100. A loose
  // right cancels input to the right, so the motor stays at 0 although the car still turns to face
  // right. Input to the left is unaffected.
  const Case cases[] = {
      {"right", -1, Loose::Null, -100, +1, +1},
      {"left", +1, Loose::Null, +100, -1, -1},
      {"right against a loose right", -1, Loose::Right, 0, +1, 0},
      {"left with a loose right", +1, Loose::Right, +100, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the car back to x = 0 for each row but keeps its resting height. The 0.3 s that follow
    // let it calm down before the start of the distance is read.
    rig->car->EnableSceneObject({0, rig->car->transform().position().y, 0});
    rig->model().SetLooseSpeedDirection(c.loose);
    world.RunFor(0.3);
    const float start = rig->X();
    rig->model().SetInputEngine(c.input);
    world.RunFor(1.5);
    float rear = 0;
    EXPECT_FLOAT_EQ(MotorSpeeds(&rear), c.motor);
    EXPECT_FLOAT_EQ(rear, c.motor);
    EXPECT_EQ(std::signbit(rig->car->Pivot->localScale().x), c.facing < 0);
    const float moved = rig->X() - start;
    // A car that should stand still may drift a little, so up to 0.2 is accepted; a driven one
    // must cover more than 0.3 in the expected direction.
    if (c.way == 0)
      EXPECT_LT(std::fabs(moved), 0.2f) << moved;
    else
      EXPECT_GT(moved * static_cast<float>(c.way), 0.3f) << moved;
    // Releasing the input also leaves the car idle for the next row.
    rig->model().SetInputEngine(0);
    world.RunFor(0.2);
    EXPECT_FLOAT_EQ(MotorSpeeds(), 0.0f);
    EXPECT_FALSE(rig->audio->IsSinglePlaying()) << "releasing stops the engine sound";
  }
}

TEST_F(CarOnFlatGround, SpeedFactorScalesTheMotor) {
  rig->model().SetSpeedChangePrec(0.5f);
  rig->model().SetInputEngine(-1);
  world.Step();
  // The factor 0.5 halves the full speed of 100, and the sign still comes from the input.
  EXPECT_FLOAT_EQ(MotorSpeeds(), -50.0f);
}

TEST_F(CarOnFlatGround, TiltIsClampedToTheLimit) {
  struct Case {
    bool blocked;
    float angle, expected;
  };
  // The limit is 10° when blocked and 45° when free, to either side of level. Angles above 180
  // count as negative tilt: 330 is -30, is clamped to -10 and reads as 350, while 300 is -60 and
  // becomes 315. A car at exactly 180 is left as it is, and 20 is already within the free limit.
  const Case cases[] = {{true, 30, 10}, {true, 330, 350}, {false, 50, 45}, {false, 300, 315}, {false, 180, 180},
                        {false, 20, 20}};
  // With this factor at 0 the motors give no drive that could disturb the angles set by hand.
  rig->move->_engineToMotorSpeed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.angle << (c.blocked ? " blocked" : " free"));
    rig->model().IsBlocked = c.blocked;
    world.Step();  // the limit follows the blocked flag on the frame step
    rig->car->transform().SetLocalEulerAngles({0, 0, c.angle});
    // Called directly after the angle is set, so no physics step can turn the car between the two.
    rig->move->FixedUpdate();
    // Brings the angle into 0 to 360, so -10 and 350 compare as the same tilt.
    float z = std::fmod(rig->car->transform().localEulerAngles().z + 360.0f, 360.0f);
    EXPECT_NEAR(z, c.expected, 0.01f);
  }
}

TEST_F(CarOnFlatGround, BlockingWhileDrivingSwapsTheLoopedEngineClip) {
  rig->model().SetInputEngine(-1);
  // The engine sound starts on a step, so one must run before the clip can be checked, and another
  // after the blocked flag changes.
  world.Step();
  ASSERT_TRUE(rig->audio->IsSinglePlaying());
  EXPECT_EQ(rig->audio->singleSource->clip()->name(), "CarMoveNormal");
  EXPECT_TRUE(rig->audio->singleSource->loop());
  rig->model().SetBlocked(true);
  world.Step();
  EXPECT_EQ(rig->audio->singleSource->clip()->name(), "CarMoveBlocked");
  EXPECT_TRUE(rig->audio->IsSinglePlaying());
  EXPECT_TRUE(world.log().Contains("IsBlocked:True"));
}

TEST_F(CarOnFlatGround, FreezeRidesTheBoundAndUnfreezeDrivesAgain) {
  auto* platform = world.Create("Platform");
  platform->transform().SetPosition({-1, 0, 0});
  // The car must keep this distance from the platform while frozen. It is about 1 in x, so moving
  // the platform to x = 4 should carry the car to about 5.
  const auto offset = rig->car->transform().position() - platform->transform().position();
  rig->car->Freeze(&platform->transform());
  EXPECT_EQ(rig->car->State(), BalanceBridgeCardState::Freeze);
  EXPECT_TRUE(rig->car->Body->isKinematic());
  EXPECT_FALSE(rig->move->enabled());
  platform->transform().SetPosition({4, 2, 0});
  world.Step(3);
  const auto at = rig->car->transform().position();
  EXPECT_NEAR(at.x, 4 + offset.x, 0.01f);
  EXPECT_NEAR(at.y, 2 + offset.y, 0.01f);
  engine::Object::Destroy(platform);
  // The car is still frozen here, so these steps run the following code with its target destroyed.
  // Unfreezing must work afterwards.
  world.Step(2);  // a bound that went away is not followed
  rig->car->UnFreeze();
  EXPECT_EQ(rig->car->State(), BalanceBridgeCardState::Moving);
  EXPECT_FALSE(rig->car->Body->isKinematic());
  EXPECT_TRUE(rig->move->enabled());
}

TEST_F(CarOnFlatGround, StandbyStopsTheMotorsAndTheBody) {
  rig->model().SetInputEngine(-1);
  world.RunFor(1.0);
  // No step runs between this call and the checks, so the change of state itself has to zero the
  // motors and the velocity.
  rig->car->SetState(BalanceBridgeCardState::Standby);
  EXPECT_FLOAT_EQ(MotorSpeeds(), 0.0f);
  EXPECT_FLOAT_EQ(rig->car->Body->velocity().x, 0.0f);
  rig->car->DisableSceneObject();
  EXPECT_FALSE(rig->car->object().activeSelf());
}

// Counts the handler calls that get through the base class, whose collider callbacks do the
// filtering.
struct Counting : BalanceBridgeCarTrigger {
  int enters = 0, stays = 0, exits = 0;
  void HandlePlayerEnter(BalanceBridgeCar&) override { ++enters; }
  void HandlePlayerStay(BalanceBridgeCar&) override { ++stays; }
  void HandlePlayerExit(BalanceBridgeCar&) override { ++exits; }
};

TEST_F(CarOnFlatGround, TriggersHearOnlyTaggedCollidersOfACar) {
  auto* zone = CarRig::Block(world, "Zone", {0, 0, 0}, {1, 1});
  zone->GetComponent<engine::physics::BoxCollider2D>()->SetIsTrigger(true);
  auto* trigger = zone->AddComponent<Counting>();
  auto* untagged = CarRig::Block(world, "Untagged", {0, 0, 0}, {1, 1});
  untagged->SetParent(&rig->car->object());  // a part of the car, but not one that counts as the player
  auto* carless = CarRig::Block(world, "Carless", {0, 0, 0}, {1, 1});
  carless->SetTag("Player");
  // The callbacks are called by hand and the world never steps, so the overlapping boxes add no
  // events of their own. The three rejected inputs are a car part without the tag, a tagged box
  // without a car, and null.
  trigger->OnTriggerEnter2D(untagged->GetComponent<engine::physics::Collider2D>());
  trigger->OnTriggerEnter2D(carless->GetComponent<engine::physics::Collider2D>());
  trigger->OnTriggerEnter2D(nullptr);
  EXPECT_EQ(trigger->enters, 0);
  // The wheel passes on both counts: it carries the tag itself and finds the car through its
  // parent.
  auto* wheel = rig->car->FrontWheel->object().GetComponent<engine::physics::Collider2D>();
  trigger->OnTriggerEnter2D(wheel);
  trigger->OnTriggerStay2D(wheel);
  trigger->OnTriggerExit2D(wheel);
  EXPECT_EQ(trigger->enters, 1);
  EXPECT_EQ(trigger->stays, 1);
  EXPECT_EQ(trigger->exits, 1);
}

TEST_F(CarOnFlatGround, DrivingIntoAWallBlocksAndHidingItUnblocks) {
  auto* left = CarRig::Block(world, "LeftWall", {-6, 0, 0}, {1, 4});
  left->AddComponent<LevelWallCollider>();
  auto* right = CarRig::Block(world, "RightWall", {6, 0, 0}, {1, 4});
  right->AddComponent<LevelWallCollider>();
  // The wall's near face is at 5.5 and the car reaches 1 ahead of its centre, so they meet when
  // the car is near x = 4.5. The 10 s are an upper bound, since the run ends as soon as the flag
  // is set.
  rig->model().SetInputEngine(-1);  // drive right into the right wall
  ASSERT_TRUE(world.RunUntil([&] { return rig->model().IsBlocked; }, 10.0));
  rig->model().SetInputEngine(0);
  // The untouched wall is hidden first, while the flag is still set; in the other order this check
  // would prove nothing.
  left->SetActive(false);
  EXPECT_TRUE(rig->model().IsBlocked) << "a wall the car never touched changes nothing";
  right->SetActive(false);
  EXPECT_FALSE(rig->model().IsBlocked) << "hiding a touched wall unblocks";
}

TEST_F(CarOnFlatGround, LeavingOneOfTwoWallsUnblocks) {
  auto* a = CarRig::Block(world, "WallA", {-6, 0, 0}, {1, 4})->AddComponent<LevelWallCollider>();
  auto* b = CarRig::Block(world, "WallB", {6, 0, 0}, {1, 4})->AddComponent<LevelWallCollider>();
  // A hand-made contact lets one car touch two walls 12 apart, which driving could not do.
  engine::physics::Collision2D touch;
  touch.collider = rig->car->GetComponent<engine::physics::Collider2D>();
  a->OnCollisionEnter2D(touch);
  b->OnCollisionEnter2D(touch);
  EXPECT_TRUE(rig->model().IsBlocked);
  // Wall B has had no exit yet, but leaving A clears the flag for both.
  a->OnCollisionExit2D(touch);
  EXPECT_FALSE(rig->model().IsBlocked) << "one flag for every wall";
  engine::physics::Collision2D stranger;
  stranger.collider = CarRig::Block(world, "Box", {0, 5, 0}, {1, 1})->GetComponent<engine::physics::Collider2D>();
  // The flag is clear at this point, so a box wrongly taken for a car would show up as blocked.
  b->OnCollisionEnter2D(stranger);
  EXPECT_FALSE(rig->model().IsBlocked) << "a collider without a car blocks nothing";
}

}  // namespace
}  // namespace orvo::balancebridge
