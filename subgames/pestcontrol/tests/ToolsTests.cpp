/*
 * Plays the car's tools against a simulated world and checks what they leave behind: hit areas,
 * dead pests, spray hits, glue pads and thrown items. The fixtures enter the level first and only
 * then take components from the car, and most tests press through PestCarActionDelegate or the
 * release helper, then step the world by hand, so game time moves by known amounts. A few call the
 * tool's own method directly to isolate one hit, one spray or one point of the arc. Results are
 * read from component state, from counting handlers and from the log.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/camera/Camera.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/pestcontrol/car/DrawCurve.h"
#include "subgames/pestcontrol/car/JoyStickUI.h"
#include "engine/input/Input.h"
#include "subgames/pestcontrol/tests/PestWorld.h"

namespace orvo::pestcontrol::testing {

// Counts what reaches it.
class CountingWater : public engine::Behaviour, public IWaterTrigger {
 public:
  void WaterTrigger() override { ++hits; }
  int hits = 0;
};
class CountingDeath : public engine::Behaviour, public IBugDeadHandler {
 public:
  void OnBugDead() override { ++deaths; }
  int deaths = 0;
};

}  // namespace orvo::pestcontrol::testing

ENGINE_REGISTER_TYPE(orvo::pestcontrol::testing::CountingWater, "PestTest.CountingWater") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::pestcontrol::testing::CountingDeath, "PestTest.CountingDeath") { t.Base<engine::Behaviour>(); }

namespace orvo::pestcontrol {
namespace {

using testing::CountingDeath;
using testing::CountingWater;
using testing::PestAim;
using testing::PestVisit;

class PestTools : public PestVisit {
 protected:
  // The order matters: the fixture content is registered before the level is entered, and the
  // attack controller is fetched last because it is taken from the car of the running visit.
  void SetUp() override {
    PestVisit::SetUp();
    world.AddContentRoot(testing::kFixtures);
    Enter();
    attack = Car()->GetController<PestCarAttackController>();
  }
  // Presses without releasing, so a tool that works while held stays held until the test sends
  // HandleActionUp or changes the car.
  void Use(CarType type) {
    Car()->ChangeCar(Scene()->SubSystem.CarSystem->GetItem(type), true);
    PestCarActionDelegate::HandleActionDown(*Car(), type);
  }
  // Counts exact name matches; each comparison adds 1 or 0, so a cue played twice counts twice.
  int Cues(const std::string& name) const {
    int n = 0;
    for (const auto& cue : OneShots()) n += cue == name;
    return n;
  }
  // A kinematic car at rest: the spray's origin stays where the targets are put.
  void HoldTheCar() {
    Car()->Body->SetIsKinematic(true);
    Car()->Body->SetVelocity({0, 0});
    Car()->Body->SetAngularVelocity(0);
    world.Step();
  }
  bool AreaOpen() const { return attack->_attackCollider->enabled(); }
  PestCarAttackController* attack = nullptr;
};

// The excavator's dig lasts 1 s: the hit area opens 0.6 s into it and shuts when it ends.
TEST_F(PestTools, ASwingOpensTheHitAreaFromItsDelayToTheEndOfItsAnimation) {
  ASSERT_FALSE(AreaOpen());
  Use(CarType::ExcavatorCar);
  EXPECT_TRUE(Car()->MoveModel->IsAttacking);
  struct Sample {
    double at;
    bool open;
  };
  // Game time since the press, summed from the steps. The 1e-9 keeps a sum that falls a rounding
  // error short of a sample time from costing one step more.
  double t = 0;
  bool pressedAgain = false;
  // The samples straddle both edges: 0.5 is before the opening at 0.6, 0.7 and 0.95 lie inside,
  // 1.15 is after the end at 1.0.
  for (const Sample s : {Sample{0.5, false}, Sample{0.7, true}, Sample{0.95, true}, Sample{1.15, false}}) {
    while (t + 1e-9 < s.at) {
      world.Step();
      t += world.dt();
      // Pressed once, in mid-swing. Had this press restarted the swing, the area would open at 0.9
      // and shut at 1.3, and the samples at 0.7 and 1.15 would both fail.
      if (!pressedAgain && t >= 0.3) {
        PestCarActionDelegate::HandleActionDown(*Car(), CarType::ExcavatorCar);  // ignored
        pressedAgain = true;
      }
    }
    EXPECT_EQ(AreaOpen(), s.open) << "at " << s.at;
  }
  EXPECT_FALSE(Car()->MoveModel->IsAttacking);
  EXPECT_EQ(Cues("Car01Attack"), 1) << "the second press made no swing";
  EXPECT_TRUE(world.log().Contains("HandleActionDown :  ExcavatorCar"));
  // The next press swings again.
  Use(CarType::ExcavatorCar);
  EXPECT_TRUE(Car()->MoveModel->IsAttacking);
}

// The trigger callback is called by hand instead of waiting for an overlap, so the test decides
// exactly when and how often the pest is hit.
TEST_F(PestTools, AHitPestDiesOnceAndTellsItsHandlers) {
  auto* bug = Pest("Bug", Car()->transform().position() + engine::Vec3{3, 0, 0}, true);
  auto* deaths = bug->object().AddComponent<CountingDeath>();
  world.Step(2);
  EXPECT_EQ(Playing(*bug), "jinshi");
  auto* point = attack->_attackCollider->GetComponent<PestCarAttackPoint>();
  auto* body = bug->Collider.get();
  point->OnTriggerEnter2D(body);
  EXPECT_FALSE(body->enabled());
  // With its collider off nothing would hold the body up, so the dying pest must lose its gravity
  // as well or it would drop while its death animation plays.
  EXPECT_FLOAT_EQ(bug->Body->gravityScale(), 0.0f);
  EXPECT_FALSE(bug->Model.IsAlive());
  EXPECT_EQ(Playing(*bug), "shoujisiwang");
  EXPECT_EQ(deaths->deaths, 1);
  // The collider is already disabled, yet it is handed in directly, so it is the pest's own state
  // that has to turn the second hit away.
  point->OnTriggerEnter2D(body);
  EXPECT_EQ(deaths->deaths, 1) << "a pest dies once";
  // A collider whose parent has no pest is nobody.
  auto* stray = world.Create("Stray")->AddComponent<engine::physics::BoxCollider2D>();
  point->OnTriggerEnter2D(stray);
  // Neither this call nor the one before has an expectation of its own: they pass by returning
  // without a crash.
  point->OnTriggerEnter2D(nullptr);
}

// Winning hangs on the LastBugShowPopup component, not on a count of survivors: killing the pest
// without it leaves the level playing, killing the one with it wins while a third still lives.
TEST_F(PestTools, TheLastPestWinsTheLevelWithOthersAlive) {
  auto* other = Pest("Other", {0, 0, 0});
  auto* last = Pest("Last", {2, 0, 0});
  last->object().AddComponent<LastBugShowPopup>();
  other->HandleBeAttack();
  EXPECT_EQ(Scene()->State(), PestSceneState::Playing);
  auto* alive = Pest("Alive", {4, 0, 0});
  last->HandleBeAttack();
  EXPECT_TRUE(alive->Model.IsAlive());
  EXPECT_EQ(Scene()->State(), PestSceneState::Win);
  EXPECT_EQ(Car()->State(), PestCardState::Standby);
}

// Water targets placed along the spray's axis, by their distance ahead of its origin.
TEST_F(PestTools, TheSprayReachesHalfAUnitAheadInTheFacingDirection) {
  HoldTheCar();
  for (const float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    auto scale = Car()->Pivot->localScale();
    // The sign of the pivot's x scale is the facing. Multiplying each distance by it mirrors the
    // targets: facing -1, the one 0.3 ahead stands at -0.3 and the one 0.5 behind at +0.5.
    scale.x = facing;
    Car()->Pivot->SetLocalScale(scale);
    world.Step();
    // Read anew for each facing, after the flip has been stepped, so the targets follow the origin
    // wherever the turn has put it.
    const auto origin = attack->_checkDirection->position();
    struct Case {
      float ahead;
      bool hit;
    };
    std::vector<std::pair<CountingWater*, bool>> targets;
    // Distances keep clear of the half-unit limit: a box 0.08 wide at 0.3 ends near 0.34 and one
    // at 1.0 starts near 0.96, so the box size cannot decide the result.
    for (const Case c : {Case{0.3f, true}, Case{1.0f, false}, Case{-0.5f, false}}) {
      auto* o = world.Create("Water");
      o->transform().SetPosition(origin + engine::Vec3{c.ahead * facing, 0, 0});
      o->AddComponent<engine::physics::BoxCollider2D>()->SetSize({0.08f, 0.08f});
      targets.emplace_back(o->AddComponent<CountingWater>(), c.hit);
    }
    // On the hit object, an active child reacts and an inactive one does not.
    auto* active = world.Create("Active", &targets[0].first->object())->AddComponent<CountingWater>();
    auto* hidden = world.Create("Hidden", &targets[0].first->object());
    auto* inactive = hidden->AddComponent<CountingWater>();
    hidden->SetActive(false);
    // The new colliders go through a step before the spray looks for them.
    world.Step();
    // One spray, called directly: no press, no repeat timing, so a reached target must count
    // exactly 1.
    attack->DoWaterAttack();
    for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(targets[i].first->hits, targets[i].second ? 1 : 0) << i;
    EXPECT_EQ(active->hits, 1);
    EXPECT_EQ(inactive->hits, 0);
    // Clears this facing's targets, and the step lets the removal take effect before the next
    // facing places its own. The target behind the car would otherwise stand ahead of it after the
    // turn.
    for (auto& [target, hit] : targets) engine::Object::Destroy(&target->object());
    world.Step();
  }
}

// Both levels run the same script, press, hold, release, change car, and differ only in what the
// release does.
TEST_F(PestTools, AHeldSprayRepeatsEveryHalfSecondAndStopsOnReleaseButOnLevelFour) {
  HoldTheCar();
  world.SetDt(0.05);
  auto* o = world.Create("Water");
  o->transform().SetPosition(attack->_checkDirection->position() + engine::Vec3{0.3f, 0, 0});
  o->AddComponent<engine::physics::BoxCollider2D>()->SetSize({0.08f, 0.08f});
  auto* water = o->AddComponent<CountingWater>();
  world.Step();
  for (const int level : {1, 4}) {
    SCOPED_TRACE(level);
    // The count and the repeat tick are reset so that level 4 starts from the same state as level
    // 1; a tick left from the first pass could shift the spray times.
    water->hits = 0;
    attack->_attackWaterTick = 0;
    // Only the id changes here; no other map is loaded, so the car and the target stay where they
    // are.
    Stage()->mapID = level;
    Use(CarType::WaterCar);
    EXPECT_EQ(water->hits, 1) << "at once";
    // The extra 0.02 carries the run past the half-second mark, so the second spray does not
    // depend on ten steps of 0.05 adding up to exactly 0.5.
    world.RunFor(0.52);
    EXPECT_EQ(water->hits, 2);
    world.RunFor(0.5);
    EXPECT_EQ(water->hits, 3);
    PestCarActionDelegate::HandleActionUp(*Car(), CarType::WaterCar);
    world.RunFor(1.0);
    // One expectation for both levels: on level 1 the count must still be 3 a second after the
    // release, on level 4 it must have grown.
    EXPECT_EQ(water->hits > 3, level == 4) << "on level 4 the spray keeps going";
    // Another car takes over: no more spray.
    Car()->ChangeCar(Scene()->SubSystem.CarSystem->GetItem(CarType::ExcavatorCar), true);
    EXPECT_FALSE(attack->_isWatering);
    const int before = water->hits;
    world.RunFor(1.0);
    EXPECT_EQ(water->hits, before);
  }
}


// The glue levels (template names with "06"): each chongjiao swing lays a pad two units ahead; the cap
// counts the whole visit, across restarts and level changes, and refuses the 22nd request.
class PestGlue : public PestVisit {
 protected:
  void SetUp() override {
    PestVisit::SetUp();
    world.AddContentRoot(testing::kFixtures);
    auto config = std::make_shared<LevelDataConfig>();
    config->All = {{1, "Glue", "Test06"}, {2, "Plain", "Test05"}};
    // Set before Enter() so that the visit runs on these two levels: level 1 has "06" in its
    // template name, level 2 has not.
    LevelDataConfig::cachedInstance = config;
    Enter();
    Car()->ChangeCar(Scene()->SubSystem.CarSystem->GetItem(CarType::ChongjiaoCar), true);
    glue = Car()->GetComponent<DrawCurve>();
  }
  // One finished swing.
  void Swing() {
    // A press during a swing may be ignored, so the helper waits for the attack to end before it
    // returns. The ASSERT leaves only this helper when it fails; the calling test carries on to
    // its own checks.
    PestCarActionDelegate::HandleActionDown(*Car(), CarType::ChongjiaoCar);
    ASSERT_TRUE(world.RunUntil([&] { return !Car()->MoveModel->IsAttacking; }, 3.0));
  }
  // Looked up on each call, never kept: a restart or level change brings a new group, and a stored
  // pointer would belong to the old level.
  engine::SceneObject* Group() const { return LevelNode("ChongjiaoGroup"); }
  DrawCurve* glue = nullptr;
};

TEST_F(PestGlue, ASwingLaysAPadTwoUnitsAheadInTheFacingDirection) {
  ASSERT_NE(glue, nullptr);
  for (const float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    auto scale = Car()->Pivot->localScale();
    scale.x = facing;
    Car()->Pivot->SetLocalScale(scale);
    Swing();
    // The newest pad is the last child of the group, and its name carries the counter after the
    // increment, so the first one is "chongjiao_1".
    auto* pad = Group()->GetChild(Group()->childCount() - 1);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->name(), "chongjiao_" + std::to_string(glue->pointsCnt));
    EXPECT_NEAR(pad->transform().position().x - Car()->transform().position().x, 2 * facing, 0.05);
    world.Step();
    auto* skeleton = pad->GetComponent<engine::anim::SkeletonAnimation>();
    // Each link is checked before it is followed, so a pad without a skeleton or state fails the
    // ASSERT instead of crashing the test.
    auto entry = skeleton && skeleton->state() ? skeleton->state()->GetCurrent(0) : nullptr;
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->animationName(), "pj") << "a new pad plays its spawn";
  }
  EXPECT_EQ(Group()->childCount(), 2u);
  // The number in these log lines is the facing: 1 for the first swing, -1 for the second.
  EXPECT_TRUE(world.log().Contains("添加虫胶片 : 1   pos:   ("));
  EXPECT_TRUE(world.log().Contains("添加虫胶片 : -1   pos:   ("));
}

TEST_F(PestGlue, TheCapCountsTheVisitAndRefusesThe22ndRequest) {
  // Ten pads here and eleven after the restart make 21. The names run on from chongjiao_11 to
  // chongjiao_21, which shows that the counter survives while the group starts empty.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(glue->AddChongjiao(), "chongjiao_" + std::to_string(i + 1));
  Scene()->RestartCurrentLevel();
  ASSERT_TRUE(WaitForMap(1));
  world.Step(2);
  for (int i = 10; i < 21; ++i) EXPECT_EQ(glue->AddChongjiao(), "chongjiao_" + std::to_string(i + 1)) << i;
  EXPECT_EQ(Group()->childCount(), 11u) << "the pads of the old level went with it";
  EXPECT_FALSE(world.log().Contains("达到上限了， 不能再布胶了！！！"));
  EXPECT_EQ(glue->AddChongjiao(), "");
  EXPECT_TRUE(world.log().Contains("达到上限了， 不能再布胶了！！！"));
  EXPECT_EQ(Group()->childCount(), 11u);
  // On a level without "06" a swing lays nothing, and without a group the tool answers "".
  Scene()->ChangeNextLevel2();
  ASSERT_TRUE(WaitForMap(2));
  world.Step(2);
  // Compared with the count after the swing instead of a fixed number, so the check holds whatever
  // the visit has laid so far.
  const int laid = glue->pointsCnt;
  Swing();
  EXPECT_EQ(glue->pointsCnt, laid);
  EXPECT_EQ(glue->AddChongjiao(), "");
  glue->GameTemplate = nullptr;
  EXPECT_EQ(glue->AddChongjiao(), "");
}


TEST(PestThrow, TheArcAt45DegreesPeaksAtStep108) {
  struct Case {
    int step;
    float x, y;
  };
  // At 45 degrees and speed 15 both velocity parts are 10.6066. Step 108 is t = 1.08: x = 11.4551
  // and y = 11.4551 - 4.905 * 1.1664 = 5.7339. Step 399 is far below the start, so the arc is not
  // cut off at launch height.
  for (const Case c : {Case{1, 0.1061f, 0.1056f}, Case{108, 11.4551f, 5.7339f}, Case{399, 42.3203f, -35.7677f}}) {
    const auto p = JoyStickUI::ParabolaPoint({0, 0, 0}, 45, 15, 9.81f, 0.01f * static_cast<float>(c.step));
    EXPECT_NEAR(p.x, c.x, 2e-3) << c.step;
    EXPECT_NEAR(p.y, c.y, 2e-3) << c.step;
  }
  auto y = [](int step) { return JoyStickUI::ParabolaPoint({0, 0, 0}, 45, 15, 9.81f, 0.01f * static_cast<float>(step)).y; };
  // The true peak is at 10.6066 / 9.81 = 1.0812 s, closer to step 108 than to either neighbour.
  EXPECT_GT(y(108), y(107));
  EXPECT_GT(y(108), y(109));
}

TEST(PestThrow, FindChildRecursivelyGoesDepthFirstAndSeesInactiveObjects) {
  engine::testing::TestWorld world;
  auto* root = world.Create("Root");
  auto* branch = world.Create("Branch", root);
  // Two objects share the name: this one lies deeper but in the first branch, the other is a
  // direct child of the root. A breadth-first search would return the other one.
  auto* deep = world.Create("Mouth", branch);
  deep->SetActive(false);
  world.Create("Mouth", root);
  EXPECT_EQ(JoyStickUI::FindChildRecursively(*root, "Mouth"), deep);
  EXPECT_EQ(JoyStickUI::FindChildRecursively(*root, "Nothing"), nullptr);
  EXPECT_EQ(JoyStickUI::FindChildRecursively(*root, "Root"), nullptr) << "descendants only";
}

TEST_F(PestAim, TheKnobAimsTheLineAndOnlyAnOffCentreReleaseThrows) {
  ASSERT_NE(stick, nullptr);
  world.Step();
  EXPECT_FALSE(Line()->activeSelf()) << "centred: no aim line";
  Release();
  EXPECT_EQ(Throws(), 0);
  // -20 is where the throwable waits unthrown, so an unchanged height means that nothing took it.
  EXPECT_FLOAT_EQ(throwable->transform().position().y, -20.0f);
  // Equal offsets on both axes make the angle 45 degrees.
  stick->handle->SetLocalPosition({70, 70, 0});
  world.Step();
  EXPECT_TRUE(Line()->activeSelf());
  EXPECT_NEAR(stick->angleDegree, 45.0f, 1e-3);
  EXPECT_NEAR(Line()->transform().localEulerAngles().z, 45.0f, 1e-2);
  EXPECT_NEAR(Line()->transform().localPosition().x, Car()->Pivot->localScale().x, 1e-4);
  EXPECT_NEAR(Line()->transform().localPosition().y, 2.2f, 1e-4);
  auto scale = Car()->Pivot->localScale();
  // Only the car turns; the knob stays where it is, so the line's change of side comes from the
  // facing alone.
  scale.x = -1;
  Car()->Pivot->SetLocalScale(scale);
  world.Step();
  EXPECT_NEAR(Line()->transform().localPosition().x, -1.0f, 1e-4) << "the line sits on the side the car faces";
  Release();
  EXPECT_EQ(Throws(), 1);
  EXPECT_GT(throwable->transform().position().y, -5.0f) << "it flies from the car's mouth";
  EXPECT_NEAR(throwable->transform().localScale().x, 0.2f, 1e-6);
}

// A release throws once whether its frame has no, one or two physics steps.
TEST_F(PestAim, AReleaseThrowsOnceWhateverTheFramesPhysicsSteps) {
  stick->handle->SetLocalPosition({70, 70, 0});
  int expected = 0;
  for (const double dt : {0.01, 0.02, 0.04}) {
    SCOPED_TRACE(dt);
    world.SetDt(dt);
    // Three releases at each frame length, so a release meets different phases of the physics
    // clock; the expected total climbs by one each time, up to 9.
    for (int i = 0; i < 3; ++i) {
      Release();
      EXPECT_EQ(Throws(), ++expected);
    }
  }
}

// Without a mouth or a throwable a release says which is missing, swings the car, and throws nothing.
TEST_F(PestAim, AReleaseWithoutMouthOrThrowableLogsAndThrowsNothing) {
  stick->handle->SetLocalPosition({70, 70, 0});
  // The throwable is found by name, so renaming it is enough to make it missing; the name is
  // restored before the mouth's turn.
  throwable->SetName("Elsewhere");
  Release();
  EXPECT_TRUE(world.log().Contains("nothing named Level4DragItem to throw"));
  EXPECT_EQ(Throws(), 0);
  throwable->SetName("Level4DragItem");
  auto* mouth = JoyStickUI::FindChildRecursively(Car()->object(), "CarMouth");
  // Destroyed at once, not at the end of a frame, so the next release cannot still find it.
  engine::Object::DestroyImmediate(mouth);
  world.RunFor(1.5);  // the first swing ends
  Release();
  EXPECT_TRUE(world.log().Contains("the car has no CarMouth to throw from"));
  EXPECT_EQ(Throws(), 0);
  EXPECT_FLOAT_EQ(throwable->transform().position().y, -20.0f) << "left where it was";
  EXPECT_EQ(Scene()->State(), PestSceneState::Playing);
}

// The pointer on the plane at the camera's depth less its near distance: the screen's centre is straight
// ahead of the camera.
TEST_F(PestGlue, ThePointerMeetsTheWorldPlaneInFrontOfTheCamera) {
  engine::InputInjector in;
  in.Press({960, 540});
  world.Step();
  auto* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const auto at = glue->GetMousePositionInWorldSpace();
  const auto eye = camera->transform().position();
  EXPECT_NEAR(at.x, eye.x, 1e-2);
  EXPECT_NEAR(at.y, eye.y, 1e-2);
  // 200 pixels to the right at the same height, so only x should grow.
  in.Move({1160, 540});
  world.Step();
  EXPECT_GT(glue->GetMousePositionInWorldSpace().x, eye.x + 0.1f) << "right on the screen is right in the world";
  // Lets go of the pointer and steps once, so no press is left held when the test ends.
  in.Release({1160, 540});
  world.Step();
}

TEST_F(PestAim, TheFlightHitsABugWithinReachAndStopsWithTheJoystick) {
  stick->handle->SetLocalPosition({70, 70, 0});
  world.Step();
  const auto mouth = JoyStickUI::FindChildRecursively(Car()->object(), "CarMouth")->transform().position();
  const float g = 9.81f;
  // The point one second into the flight: 10.607 to the right of the mouth and 10.607 - 4.905 =
  // 5.702 above it. The arc is almost flat there, so a height above this point is nearly the
  // distance from the path.
  const auto onArc = JoyStickUI::ParabolaPoint(mouth, 45, 15, g, 1.0f);
  // Builds a target in the shape the throw looks for: the "Aim" tag and the bug on the parent, the
  // trigger collider on a child.
  auto target = [&](const char* name, float above) {
    auto* o = world.Create(name);
    o->SetTag("Aim");
    o->transform().SetPosition(onArc + engine::Vec3{0, above, 0});
    auto* body = world.Create("Body", o)->AddComponent<engine::physics::BoxCollider2D>();
    body->SetIsTrigger(true);
    auto* bug = o->AddComponent<SceneBug>();
    bug->Collider = body;
    return bug;
  };
  // The two heights bracket the reach: 1.1 above the arc must be hit, 1.3 must be missed.
  auto* near = target("BugB_near", 1.1f);
  auto* far = target("BugB_far", 1.3f);
  Release();
  ASSERT_EQ(Throws(), 1);
  // One step of 0.01 s of flight per frame: the bug at 1 s of flight is reached on the 100th frame.
  ASSERT_TRUE(world.RunUntil([&] { return !near->Model.IsAlive(); }, 120 * world.dt()));
  world.Step(40);  // on past the point under the far one
  EXPECT_TRUE(far->Model.IsAlive());
  EXPECT_TRUE(world.log().Contains("Found object: BugB_near"));
  EXPECT_FALSE(world.log().Contains("Found object: BugB_far"));
  EXPECT_NEAR(throwable->transform().localScale().x, 0.001f, 1e-6) << "a hit shrinks the throwable";
  // The flight goes on; hiding the joystick stops it where it is.
  stick->object().SetActive(false);
  const auto stopped = throwable->transform().position();
  world.RunFor(0.5);
  // Compared exactly and on x, which grows by about 0.106 with each flight step, so even one more
  // step would show.
  EXPECT_EQ(throwable->transform().position().x, stopped.x);
}


// The shipped throwing level: its last pest, hit by a throw, wins the level.
TEST_F(PestVisit, OnLevelFourAThrowAtTheLastPestWinsTheLevel) {
  Enter();
  // Levels are passed one after another, each waited for, because the next change starts from the
  // level that is current.
  for (int id : {2, 3, 4}) {
    Scene()->ChangeNextLevel2();
    ASSERT_TRUE(WaitForMap(id));
  }
  world.Step(2);
  EXPECT_TRUE(engine::Camera::main()->orthographic);
  Car()->ChangeCar(Scene()->SubSystem.CarSystem->GetItem(CarType::RouchCar), true);
  auto* stick = Scene()->GetView<PestControlUI>()->_joyObject->GetComponent<JoyStickUI>();
  stick->handle->SetLocalPosition({100, 65, 0});  // about 33 degrees up: the arc meets the pest
  world.Step();
  engine::InputInjector in;
  // Press and release go through injected input with a step between them, so they fall in separate
  // frames as a real tap would.
  in.Press({960, 620});
  world.Step();
  in.Release({960, 620});
  // 200 frames are 2 s of flight at 0.01 s each; if the win does not come, the whole log is
  // printed to show how far the throw got.
  ASSERT_TRUE(world.RunUntil([&] { return Scene()->State() == PestSceneState::Win; }, 200 * world.dt()))
      << world.log().Joined();
  EXPECT_TRUE(world.log().Contains("Found object: BugB"));
  EXPECT_FALSE(LevelNode("BugB")->GetComponent<SceneBug>()->Model.IsAlive());
}

}  // namespace
}  // namespace orvo::pestcontrol
