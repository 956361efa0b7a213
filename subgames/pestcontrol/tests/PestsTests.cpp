/*
 * Runs pest movers on a live level and checks position, moving flag and playing animation after
 * stretches of simulated time. A test puts a pest on the road, adds a mover, fills in its points,
 * then steps the world; the points have to be set before the first step, where a patrol already
 * takes up its start. The car is parked 20 units to the left and moved by hand, since the chase
 * reacts to its distance. Trigger and attack handlers are called directly, without a physics
 * contact.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "subgames/pestcontrol/pests/SceneBugMovers.h"
#include "subgames/pestcontrol/tests/PestWorld.h"

namespace orvo::pestcontrol {
namespace {

using testing::PestVisit;

// Pests on the first level, away from the car unless a test brings it near.
class PestMoves : public PestVisit {
 protected:
  void SetUp() override {
    PestVisit::SetUp();
    world.AddContentRoot(testing::kFixtures);
    Enter();
    Car()->Body->SetIsKinematic(true);
    // A kinematic body is free of gravity but still drifts with its velocity, and a drifting car
    // would change the distances the chase tests depend on.
    Car()->Body->SetVelocity({0, 0});
    road = Car()->transform().position() + engine::Vec3{20, 0, 0};
  }
  // A mover added to the pest and bound to it.
  template <class T>
  T* Add(SceneBug& bug) {
    // The component has to be there before the binding runs. The run zone test repeats this order
    // by hand, because its mover sits on a child object.
    auto* mover = bug.object().AddComponent<T>();
    bug.InitSimpleElement<SceneBug>();
    return mover;
  }
  engine::Transform& Point(engine::Vec3 at) {
    auto* o = world.Create("Point", &Stage()->Map->object());
    o->transform().SetPosition(at);
    return o->transform();
  }
  void PlaceCar(engine::Vec3 at) { Car()->transform().SetPosition(at); }
  float X(SceneBug& bug) const { return bug.transform().position().x; }
  // Runs to `at` seconds since `t`, which it moves on.
  void RunTo(double& t, double at) {
    world.RunFor(at - t);
    t = at;
  }
  engine::Vec3 road{0, 0, 0};
};

TEST_F(PestMoves, AWetPatrolTakesThreeTimesAsLongForEachLegAndWait) {
  auto* bug = Pest("Patrol", road);
  auto* patrol = Add<SceneBugMoveLoopWait>(*bug);
  patrol->_left = &Point(road);
  patrol->_right = &Point(road + engine::Vec3{4, 0, 0});
  // Wet before the first step, so that the very first leg is already slowed.
  bug->Model.SetInWet();
  world.Step();
  EXPECT_NEAR(X(*bug), road.x + 4, 1e-4) << "it starts at the right end";
  struct Sample {
    double at;
    bool moving;
    float x;  // offset from the left end, or NAN when between the ends
  };
  double t = 0;
  // The first leg ends between 6.5 and 6.85 s and the wait between 9.9 and 10.2 s, so a wet wait
  // lasts a little over 3 s; by 16.85 s the pest is back at the right end.
  for (const Sample s : {Sample{0.2, true, NAN}, Sample{6.5, true, NAN}, Sample{6.85, false, 0},
                         Sample{9.9, false, 0}, Sample{10.2, true, NAN}, Sample{16.85, false, 4}}) {
    RunTo(t, s.at);
    EXPECT_EQ(bug->Model.IsInMove.Value(), s.moving) << "at " << s.at;
    // A comparison with NAN is false, so EXPECT_NEAR would fail on the samples taken between the
    // ends.
    if (!std::isnan(s.x)) {
      EXPECT_NEAR(X(*bug) - road.x, s.x, 1e-3) << "at " << s.at;
    }
  }
  EXPECT_EQ(Playing(*bug), "jinshi");
}

TEST_F(PestMoves, AGluePadWithinOneUnitStopsAPatrolForGood) {
  struct Case {
    float padAbove;
    bool stops;
  };
  // The pad hangs over the middle of the path, so the pest's nearest distance to it equals
  // padAbove. At 0.9 it sticks, at exactly 1.0 it passes: the limit itself is outside.
  for (const Case c : {Case{0.9f, true}, Case{1.0f, false}}) {
    SCOPED_TRACE(c.padAbove);
    auto* group = world.Create("ChongjiaoGroup", &Stage()->Map->object());
    world.Create("chongjiao_1", group)->transform().SetPosition(road + engine::Vec3{2, c.padAbove, 0});
    auto* bug = Pest("Patrol", road);
    auto* patrol = Add<SceneBugMoveLoopWait>(*bug);
    patrol->_left = &Point(road);
    patrol->_right = &Point(road + engine::Vec3{4, 0, 0});
    world.RunFor(1.5);
    EXPECT_EQ(world.log().Contains("虫子不能移动了：    :    pos:   "), c.stops);
    const float x = X(*bug);
    world.RunFor(3);
    if (c.stops) {
      EXPECT_FALSE(bug->Model.IsInMove.Value());
      EXPECT_FLOAT_EQ(X(*bug), x) << "stuck for good";
      EXPECT_EQ(Playing(*bug), "jinshi");
    } else {
      EXPECT_GT(std::abs(X(*bug) - x), 0.5f) << "it patrols on";
    }
    // The next case needs a level without this pad and an empty log: a pad left at 0.9 would stop
    // the second pest too, and the old line would satisfy the search.
    engine::Object::DestroyImmediate(group);
    engine::Object::DestroyImmediate(&bug->object());
    world.log().Clear();
  }
}

TEST_F(PestMoves, AChaseWaitsForTheCarThenRunsStraightLegsAndStartsOverFromTheFirstPoint) {
  auto* bug = Pest("Chaser", road);
  auto* chase = Add<SceneBugMoveMutliPtLoopWait>(*bug);
  chase->vecPts = {&Point(road + engine::Vec3{1, 0, 0}), &Point(road + engine::Vec3{5, 0, 0}),
                   &Point(road + engine::Vec3{9, 0, 0})};
  PlaceCar(road + engine::Vec3{-2, 0, 0});  // 3 from the first point: not near enough
  world.RunFor(3);
  EXPECT_NEAR(X(*bug), road.x + 1, 1e-4) << "waiting at the first point";
  EXPECT_FALSE(bug->Model.IsInMove.Value());
  PlaceCar(road + engine::Vec3{-0.5f, 0, 0});  // 1.5 from the pest
  world.Step();
  // A near car during a wait restarts the chase, so it leaves as soon as the first leg has begun.
  PlaceCar(road + engine::Vec3{-20, 0, 0});
  EXPECT_TRUE(bug->Model.IsInMove.Value());
  double t = 0;
  struct Sample {
    double at;
    float x;
    bool moving;
  };
  // Legs of 2 s at constant speed (not eased), waits of 1 s, and a jump back to the start after the last.
  for (const Sample s : {Sample{1.0, 3, true}, Sample{2.5, 5, false}, Sample{4.0, 7, true}, Sample{5.5, 9, false},
                         Sample{6.1, 1.2f, true}}) {
    RunTo(t, s.at);
    // At 4 units in 2 s the pest makes 2 units a second: after 1 s it is at 1 + 2 = 3, and 0.1 s
    // after the jump at 1.2. The tolerance leaves room for 0.06 s of travel.
    EXPECT_NEAR(X(*bug) - road.x, s.x, 0.12f) << "at " << s.at;
    EXPECT_EQ(bug->Model.IsInMove.Value(), s.moving) << "at " << s.at;
  }
}

TEST_F(PestMoves, AChaseRestartsTowardsTheSecondPointWhenTheCarIsNearAtAWait) {
  auto* bug = Pest("Chaser", road);
  auto* chase = Add<SceneBugMoveMutliPtLoopWait>(*bug);
  chase->vecPts = {&Point(road), &Point(road + engine::Vec3{4, 0, 0}), &Point(road + engine::Vec3{8, 0, 0})};
  world.Step();
  PlaceCar(road + engine::Vec3{-1, 0, 0});
  world.RunFor(2.2);  // the first leg, then waiting at the second point
  EXPECT_FALSE(bug->Model.IsInMove.Value());
  PlaceCar(road + engine::Vec3{4.5f, 0, 0});
  // The wait would have lasted until about 3 s, so a pest moving at 2.3 s is due to the restart.
  world.RunFor(0.1);
  PlaceCar(road + engine::Vec3{-20, 0, 0});
  EXPECT_TRUE(bug->Model.IsInMove.Value()) << "started over at once";
  world.RunFor(2.5);
  // It already stands at the second point, so this leg covers no distance. Without the restart it
  // would be well on its way to 8, near 7.6.
  EXPECT_NEAR(X(*bug) - road.x, 4, 0.1f) << "heading for the second point from where it stood";
}

TEST_F(PestMoves, AChaseWithFewerThanTwoPointsLogsAndStays) {
  auto* bug = Pest("Chaser", road);
  auto* chase = Add<SceneBugMoveMutliPtLoopWait>(*bug);
  chase->vecPts = {&Point(road + engine::Vec3{1, 0, 0})};
  PlaceCar(road);
  world.RunFor(1);
  EXPECT_TRUE(world.log().Contains("needs two points at least"));
  EXPECT_FALSE(bug->Model.IsInMove.Value());
}

TEST_F(PestMoves, ARunZoneTurnsThePestSendsItOffAndShutsOnce) {
  auto* bug = Pest("Runner", road);
  auto* zone = world.Create("Zone", &bug->object());
  auto* run = zone->AddComponent<SceneBugMoveTirgger>();
  bug->InitSimpleElement<SceneBug>();
  run->_moveTo = &Point(road + engine::Vec3{-3, 0, 0});
  auto* pivot = bug->object().FindChild("Pivot");
  world.Step();
  run->OnTriggerEnter2D(bug->Collider.get());  // not the car
  EXPECT_TRUE(zone->activeSelf());
  run->OnTriggerEnter2D(CarCollider());
  EXPECT_FALSE(zone->activeSelf());
  EXPECT_FLOAT_EQ(pivot->transform().localScale().x, -1.0f);
  world.Step();
  EXPECT_TRUE(bug->Model.IsInMove.Value());
  EXPECT_EQ(Playing(*bug), "yidong");
  // The run goes on although the zone that started it is already inactive.
  world.RunFor(2.1);
  EXPECT_NEAR(X(*bug) - road.x, -3, 1e-3);
  EXPECT_FALSE(bug->Model.IsInMove.Value());
  EXPECT_EQ(Playing(*bug), "jinshi");
}

TEST_F(PestMoves, APestFacesAwayFromRightwardTravelAndTheAnimationFollowsUntilDeath) {
  auto* bug = Pest("Walker", road);
  Add<SceneBugForwardByMove>(*bug);
  auto* pivot = bug->object().FindChild("Pivot");
  world.Step();
  struct Case {
    float dx;
    float facing;
  };
  ASSERT_GT(world.dt(), 0.02);
  // The standstill case sits between two moves to the right to show that the pest turns back to 1
  // when it stops, instead of keeping its last facing.
  for (const Case c : {Case{0.5f, -1}, Case{0, 1}, Case{0.5f, -1}, Case{-0.5f, 1}}) {
    bug->transform().SetPosition(bug->transform().position() + engine::Vec3{c.dx, 0, 0});
    world.Step();  // a frame is longer than the judging time: one decision
    EXPECT_FLOAT_EQ(pivot->transform().localScale().x, c.facing) << "moved " << c.dx;
  }
  bug->Model.SetIsInMove(true);
  // No step in between: the model's setter switches the animation before it returns.
  EXPECT_EQ(Playing(*bug), "yidong");
  bug->Model.SetIsInMove(false);
  EXPECT_EQ(Playing(*bug), "jinshi");
  bug->HandleBeAttack();
  bug->Model.SetIsInMove(true);
  EXPECT_EQ(Playing(*bug), "shoujisiwang") << "no walking after death";
}

TEST_F(PestMoves, ADeadPestsMoversStop) {
  auto* bug = Pest("Patrol", road);
  auto* patrol = Add<SceneBugMoveLoopWait>(*bug);
  patrol->_left = &Point(road);
  patrol->_right = &Point(road + engine::Vec3{4, 0, 0});
  world.RunFor(0.5);
  bug->HandleBeAttack();
  const float x = X(*bug);
  world.RunFor(2);
  EXPECT_FLOAT_EQ(X(*bug), x);
  EXPECT_FALSE(patrol->enabled());
}

}  // namespace
}  // namespace orvo::pestcontrol
