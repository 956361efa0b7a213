/*
 * Drives the shipped car and checks its wheel motors, facing, tilt limit, jump, cues, standby and
 * freezing, then the tokens that unlock other cars. Input goes into the move model or straight
 * into a handler, the world or a single fixed step runs, and the result is read from the wheels,
 * the body, the sound sources, the log or the stored settings. The level has to be entered before
 * the car can be fetched. The last case runs two worlds one after the other and carries the stored
 * settings across, as a restart of the app would.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/storage/StoredSettings.h"
#include "subgames/pestcontrol/tests/PestWorld.h"

namespace orvo::pestcontrol {
namespace {

namespace P = engine::physics;
using testing::PestVisit;

// The shipped car, driven by its move model on level 1.
class PestCarDrive : public PestVisit {
 protected:
  void SetUp() override {
    PestVisit::SetUp();
    // The car exists only once the scene has been entered, so its move component is fetched after
    // this call.
    Enter();
    move = Car()->GetComponent<PestCarMove>();
  }
  PestCarMove* move = nullptr;
};

TEST_F(PestCarDrive, MotorSpeedFollowsInputLooseDirectionAndFactor) {
  struct Case {
    float input;
    PestCarLooseSpeedDirection loose;
    float factor;
    float speed;
  };
  // The table below is written for a factor of 100, and this scales it to the shipped one: a
  // factor of 250 would give 2.5, so full input is expected at 250.
  const float unit = move->_engineToMotorSpeed / 100.0f;  // the shipped car turns its wheels faster
  // Expected speed is input times factor times 100. Positive input drives left, so a loose left
  // side cancels input 1 but lets -1 through, and a loose right side leaves input 1 alone, which
  // at factor 0.5 gives 50.
  for (const Case c : {Case{1, PestCarLooseSpeedDirection::Null, 1, 100}, Case{-1, PestCarLooseSpeedDirection::Null, 1, -100},
                       Case{1, PestCarLooseSpeedDirection::Left, 1, 0}, Case{-1, PestCarLooseSpeedDirection::Left, 1, -100},
                       Case{1, PestCarLooseSpeedDirection::Right, 0.5f, 50}}) {
    SCOPED_TRACE(::testing::Message() << c.input << " " << static_cast<int>(c.loose) << " " << c.factor);
    Car()->MoveModel->SetInputEngine(c.input);
    Car()->MoveModel->SetLooseSpeedDirection(c.loose);
    Car()->MoveModel->SetSpeedChangePrec(c.factor);
    world.Step();
    EXPECT_FLOAT_EQ(Car()->RearWheel->motor().motorSpeed, c.speed * unit);
    EXPECT_FLOAT_EQ(Car()->FrontWheel->motor().motorSpeed, c.speed * unit);
    // Both wheels must pull with the same torque limit, so the rear motor is held against the
    // front joint's value.
    EXPECT_FLOAT_EQ(Car()->RearWheel->motor().maxMotorTorque, Car()->FrontWheel->maxMotorTorque());
  }
}

TEST(PestCarMotor, TheDefaultFactorGivesAHundredDegreesPerUnit) {
  // Made without a scene, so the fields show the defaults of the class and not the values that the
  // shipped car stores.
  PestCarMove move;
  EXPECT_FLOAT_EQ(move._engineToMotorSpeed, 100.0f);
  EXPECT_FLOAT_EQ(move.maxAngle, 45.0f);
}

TEST_F(PestCarDrive, DrivingFacesTheWayAndMovesThatWay) {
  const float x0 = Car()->transform().position().x;
  Car()->MoveModel->SetInputEngine(-1);  // right
  world.RunFor(1.0);
  // The margin of 0.3 keeps a car that merely settles on its wheels from passing as one that
  // drives.
  EXPECT_GT(Car()->transform().position().x, x0 + 0.3f);
  EXPECT_GT(Car()->Pivot->localScale().x, 0);
  // One step is enough here: the facing follows the input and doesn't wait for the car to have
  // turned round.
  Car()->MoveModel->SetInputEngine(1);
  world.Step();
  EXPECT_LT(Car()->Pivot->localScale().x, 0);
  Car()->MoveModel->SetInputEngine(0);
  world.Step();
  EXPECT_LT(Car()->Pivot->localScale().x, 0) << "still, the car keeps its facing";
  EXPECT_FLOAT_EQ(Car()->RearWheel->motor().motorSpeed, 0.0f);
}

TEST_F(PestCarDrive, TiltIsClampedAtTheNextFixedStep) {
  // Allowed are tilts up to 45 and from 315 upwards. 50 goes back to 45 and 200 goes on to 315,
  // the nearer limit on its own side of 180, while 330 is within range and exactly 180 is left as
  // it is.
  for (const auto& [tilt, expected] : std::vector<std::pair<float, float>>{{50, 45}, {180, 180}, {200, 315}, {330, 330}}) {
    SCOPED_TRACE(tilt);
    Car()->Body->SetIsKinematic(true);  // no physics of its own between the steps
    Car()->transform().SetLocalEulerAngles({0, 0, tilt});
    move->FixedUpdate();
    // fmod keeps the sign, so an angle reported as -45 needs a full turn added to compare as 315.
    float z = std::fmod(Car()->transform().localEulerAngles().z, 360.0f);
    if (z < 0) z += 360.0f;
    EXPECT_NEAR(z, expected, 0.05f);
  }
}

TEST_F(PestCarDrive, AJumpActsAtTheNextFixedStep) {
  // The sideways speed is there to show that a jump replaces only the vertical part.
  Car()->Body->SetVelocity({2, 0});
  move->HandleCarJump(5);
  EXPECT_TRUE(Car()->MoveModel->NextFrameNeedJump);
  EXPECT_FLOAT_EQ(Car()->Body->velocity().y, 0.0f) << "nothing before the step";
  // Called directly, without a physics step, so gravity can't change the 5 before it is read.
  move->FixedUpdate();
  EXPECT_FALSE(Car()->MoveModel->NextFrameNeedJump);
  EXPECT_FLOAT_EQ(Car()->Body->velocity().y, 5.0f);
  EXPECT_FLOAT_EQ(Car()->Body->velocity().x, 2.0f);
}

TEST_F(PestCarDrive, OneLoopStartAndOneStopCuePerChange) {
  auto* audio = PestAudioManager::Instance();
  // Counts the stop cue by clip name, as other one-shot cues may be in the list too.
  auto stops = [&] {
    int n = 0;
    for (auto& name : OneShots()) n += name == "CarMoveStop";
    return n;
  };
  Car()->MoveModel->SetInputEngine(1);
  world.RunFor(0.5);
  ASSERT_TRUE(audio->_loopSoundSource->isPlaying());
  EXPECT_EQ(audio->_loopSoundSource->clip()->name(), "CarMove");
  // Silenced by hand, so that a second start of the loop would show up as a playing source.
  audio->_loopSoundSource->Stop();
  Car()->MoveModel->SetInputEngine(-1);  // still moving: no new start
  world.RunFor(0.5);
  EXPECT_FALSE(audio->_loopSoundSource->isPlaying());
  EXPECT_EQ(stops(), 0);
  Car()->MoveModel->SetInputEngine(0);
  world.RunFor(0.5);
  EXPECT_EQ(stops(), 1);
  world.RunFor(0.5);
  EXPECT_EQ(stops(), 1) << "one cue per change";
}

TEST_F(PestCarDrive, StandbyStopsMotorsAndBody) {
  Car()->MoveModel->SetInputEngine(-1);
  world.RunFor(0.5);
  // The zeros below are read before any step, so the state change itself has to stop the motors
  // and the body.
  Car()->SetState(PestCardState::Standby);
  EXPECT_FLOAT_EQ(Car()->RearWheel->motor().motorSpeed, 0.0f);
  EXPECT_FLOAT_EQ(Car()->FrontWheel->motor().motorSpeed, 0.0f);
  EXPECT_FLOAT_EQ(Car()->Body->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(Car()->Body->angularVelocity(), 0.0f);
  // The input of -1 was never taken back here, so a step that still drove would turn the wheels
  // again.
  world.Step();
  EXPECT_FLOAT_EQ(Car()->RearWheel->motor().motorSpeed, 0.0f) << "no drive while standing by";
}

TEST_F(PestCarDrive, FrozenTheCarRidesItsBoundAndRefusesStandby) {
  auto* bound = world.Create("Carriage");
  bound->transform().SetPosition({-8, 0, 0});
  // Taken before freezing, because the frozen car keeps this distance: the bound moves by 3 and 1,
  // and so must the car.
  const auto offset = Car()->transform().position() - bound->transform().position();
  Car()->Freeze(&bound->transform());
  EXPECT_EQ(Car()->State(), PestCardState::Freeze);
  EXPECT_TRUE(Car()->Body->isKinematic());
  bound->transform().SetPosition({-5, 1, 0});
  world.Step(2);
  EXPECT_NEAR(Car()->transform().position().x, -5 + offset.x, 1e-4);
  EXPECT_NEAR(Car()->transform().position().y, 1 + offset.y, 1e-4);
  // Standby can't be entered from Freeze. The request leaves both the car and its state model
  // unchanged, and UnFreeze leads back to Moving.
  Car()->SetState(PestCardState::Standby);
  EXPECT_EQ(Car()->State(), PestCardState::Freeze) << "not an allowed change";
  EXPECT_EQ(Car()->StateModel().CurrentState(), PestCardState::Freeze);
  Car()->UnFreeze();
  EXPECT_EQ(Car()->State(), PestCardState::Moving);
  EXPECT_FALSE(Car()->Body->isKinematic());
}

// The tokens of the levels: level 1's is the water car's.
TEST_F(PestVisit, ALockedTokenUnlocksAndSwitchesTheCarButNotTheSelection) {
  Enter();
  auto* stone = LevelNode("CarStone");
  ASSERT_NE(stone, nullptr);
  // Past the token's check, which comes one second after its start, so a token still shown here
  // has passed it.
  world.RunFor(1.2);
  ASSERT_TRUE(stone->activeSelf()) << "its car is still locked";
  // The trigger is called by hand, so the result doesn't hang on driving the car there.
  stone->GetComponent<CarStone>()->OnTriggerEnter2D(CarCollider());
  EXPECT_FALSE(stone->activeSelf());
  EXPECT_TRUE(testing::StoredBool("PersistenceData_System.Boolean_CarItem_IsUnlock_1"));
  // The switch holds for the current drive only: car 1 is stored as unlocked, while the stored
  // selection stays with car 0.
  EXPECT_FALSE(testing::StoredBool("PersistenceData_System.Boolean_CarItem_IsSelected_1"));
  EXPECT_TRUE(testing::StoredBool("PersistenceData_System.Boolean_CarItem_IsSelected_0"));
  EXPECT_EQ(Car()->Model->CurrentItem->Data.Type, CarType::WaterCar);
  EXPECT_TRUE(world.log().Contains("切换车辆： 洒水车"));
  auto* meshes = Car()->GetView<PestCarMeshView>();
  for (size_t i = 0; i < meshes->_indexToCarMeshObj.size(); ++i) EXPECT_EQ(meshes->_indexToCarMeshObj[i]->activeSelf(), i == 1);
  world.Step(2);
  EXPECT_EQ(OneShots(), std::vector<std::string>{"ChangeCar"});
  // Back on level 1 the token of the now unlocked car goes after a second.
  Scene()->RestartCurrentLevel();
  ASSERT_TRUE(WaitForMap(1));
  world.Step(2);
  stone = LevelNode("CarStone");
  ASSERT_NE(stone, nullptr);
  // 0.8 s lies before the check and the next 0.4 s crosses it, which pins the moment at which the
  // token hides.
  world.RunFor(0.8);
  EXPECT_TRUE(stone->activeSelf());
  world.RunFor(0.4);
  EXPECT_FALSE(stone->activeSelf());
}

TEST_F(PestVisit, ATokenGoneBeforeItsCheckAndStrangersAreHarmless) {
  Enter();
  // The token's car is unlocked, so its check would hide it; the token is gone before that.
  Scene()->SubSystem.CarSystem->UnlockCar(CarType::WaterCar);
  Scene()->RestartCurrentLevel();
  ASSERT_TRUE(WaitForMap(1));
  world.Step(2);
  auto* stone = LevelNode("CarStone");
  ASSERT_NE(stone, nullptr);
  world.RunFor(0.5);
  // Half a second in, the check is still pending and will run after its token has gone.
  engine::Object::Destroy(stone);
  world.RunFor(1.5);  // the pending check finds no token
  auto* token = world.Create("Token")->AddComponent<CarStone>();
  // A tagged collider that is no car, and an untagged part of the car.
  auto* stranger = world.Create("Stranger");
  // The tag alone must not count as the car, nor must belonging to the car without the tag, as the
  // part below shows.
  stranger->SetTag("Player");
  auto* strangerCollider = stranger->AddComponent<engine::physics::BoxCollider2D>();
  auto* part = world.Create("Part", &Car()->object());
  auto* partCollider = part->AddComponent<engine::physics::BoxCollider2D>();
  token->OnTriggerEnter2D(strangerCollider);
  token->OnTriggerEnter2D(partCollider);
  EXPECT_TRUE(token->object().activeSelf());
  EXPECT_EQ(Car()->Model->CurrentItem->Data.Index, 0);
  // A token of a type that no car has hides itself with a log.
  Scene()->SubSystem.CarSystem->CarItemList.pop_back();
  auto* orphan = world.Create("Orphan");
  // Kept inactive until its type is set, so that the token starts with the type whose car was just
  // taken off the list.
  orphan->SetActive(false);
  orphan->AddComponent<CarStone>()->Type = CarType::ChongjiaoCar;
  orphan->SetActive(true);
  EXPECT_FALSE(orphan->activeSelf());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "which no car has"));
}

// A token unlock survives a restart of the app: the next run drives the car chosen before.
TEST(PestRestart, AnUnlockSurvivesTheAppAndLeavesTheSelection) {
  using Dox44::SElement::SceneElementManager;
  // Starts a run from the entrance. The config lists are static and would outlast a world, so they
  // are dropped before the scene loads them again.
  auto visit = [](engine::testing::TestWorld& world) -> PestScene* {
    CarDataConfig::Reset();
    LevelDataConfig::Reset();
    world.AddContentRoot(testing::kPackageDir);
    world.runtime().scenes().LoadScene(testing::kEntrance);
    PestScene* scene = nullptr;
    world.RunUntil([&] {
      // Asked anew on each poll, since the scene can't be resolved until it has loaded. The wait
      // ends after 5 s at the latest.
      scene = SceneElementManager::Instance().Resolve<PestScene>();
      return scene && scene->State() == PestSceneState::Playing;
    }, 5.0);
    return scene;
  };
  // Declared outside the block, so the settings outlive the first world.
  std::map<std::string, engine::storage::SettingValue> saved;
  {
    engine::testing::TestWorld world;
    kit::testing::FakeShell shell;
    auto* scene = visit(world);
    ASSERT_NE(scene, nullptr);
    auto* stone = GameStage::Instance()->Map->object().FindChild("CarStone");
    stone->GetComponent<CarStone>()->OnTriggerEnter2D(scene->Car->GetComponent<engine::physics::Collider2D>());
    // An unlock stays in memory until the store is saved, so the pause has to come before the
    // settings are copied.
    world.runtime().SetPaused(true);  // the store is written on pause
    saved = world.settings().values();
    // The element manager is a singleton, and without this the second visit could resolve the
    // scene of the first.
    SceneElementManager::Instance().ClearElements();
  }
  engine::testing::TestWorld world;
  kit::testing::FakeShell shell;
  // Filled in before the visit, because the cars read their stored flags while the scene loads.
  for (const auto& [key, value] : saved) world.settings().Set(key, value);
  auto* scene = visit(world);
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(testing::StoredBool("PersistenceData_System.Boolean_CarItem_IsUnlock_1"));
  EXPECT_FALSE(testing::StoredBool("PersistenceData_System.Boolean_CarItem_IsSelected_1"));
  EXPECT_TRUE(testing::StoredBool("PersistenceData_System.Boolean_CarItem_IsSelected_0"));
  EXPECT_EQ(scene->Car->Model->CurrentItem->Data.Index, 0);
  SceneElementManager::Instance().ClearElements();
  CarDataConfig::Reset();
  LevelDataConfig::Reset();
}

}  // namespace
}  // namespace orvo::pestcontrol
