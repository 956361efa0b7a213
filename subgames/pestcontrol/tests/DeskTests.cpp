#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/pestcontrol/car/DragItem.h"
#include "subgames/pestcontrol/car/JoyStickUI.h"
#include "subgames/pestcontrol/props/DeskProps.h"
#include "subgames/pestcontrol/tests/PestWorld.h"

namespace orvo::pestcontrol {
namespace {

using testing::PestVisit;

// The desk's blocks, egg and pieces on the first level, with the rouch car aiming at 45 degrees.
class PestDesk : public testing::PestAim {
 protected:
  void SetUp() override {
    PestAim::SetUp();
    // Held still, so that the mouth and the arc stay where the targets are put.
    Car()->Body->SetIsKinematic(true);
    Car()->Body->SetVelocity({0, 0});
    world.Step();
    stick->handle->SetLocalPosition({70, 70, 0});
    world.Step();
    mouth = JoyStickUI::FindChildRecursively(Car()->object(), "CarMouth")->transform().position();
  }
  // A standing block (rotation 0) at `x` on a desk line at y 2, with a body that does not fall.
  MoodBlock* Block(const std::string& name, float x) {
    auto* o = world.Create(name);
    o->transform().SetPosition({x, 2, 0});
    auto* body = o->AddComponent<engine::physics::Rigidbody2D>();
    body->SetGravityScale(0);
    auto* block = o->AddComponent<MoodBlock>();
    block->rb = body;
    return block;
  }
  // The six blocks the scripts name, far from the car.
  void AllBlocks() {
    float x = 40;
    for (const char* name : desk::kThrowBlocks) blocks[name] = Block(name, x += 2);
  }
  float Z(const char* name) const { return blocks.at(name)->transform().eulerAngles().z; }
  float LocalY(const char* name) const { return blocks.at(name)->transform().localPosition().y; }
  // An "Aim" target where the arc passes after one second of flight.
  engine::SceneObject* Target(const std::string& name) {
    auto* o = world.Create(name);
    o->SetTag("Aim");
    o->transform().SetPosition(JoyStickUI::ParabolaPoint(mouth, 45, 15, 9.81f, 1.0f));
    return o;
  }
  int Found(const std::string& name) { return static_cast<int>(world.log().Count("Found object: " + name)); }
  // Frames until the throw first reaches `name`.
  bool FlyUntilFound(const std::string& name) {
    return world.RunUntil([&] { return Found(name) > 0; }, 150 * world.dt());
  }

  engine::Vec3 mouth{0, 0, 0};
  std::map<std::string, MoodBlock*> blocks;
};

TEST_F(PestDesk, TheCarsFirstContactTopplesTheRowInTurnAndOnlyOnceAScene) {
  AllBlocks();
  auto* touched = blocks["桌2-积木0"];
  ASSERT_FALSE(Car()->bColliderJM);
  touched->HandlePlayerEnter(*Car());
  EXPECT_TRUE(Car()->bColliderJM);
  for (const char* name : desk::kThrowBlocks) EXPECT_FLOAT_EQ(LocalY(name), -1.0f) << name << " is set on the desk line";
  world.Step();
  EXPECT_LT(touched->rb->velocity().y, 0.0f) << "the touched block is pushed down";
  // Block n of the row (1, 2, 3, 4, 6) takes 2 to 6 s; the touched one 7 s.
  struct Sample {
    double at;
    std::vector<const char*> down, up;
  };
  double t = world.dt();
  for (const auto& s : {Sample{2.05, {"桌2-积木1"}, {"桌2-积木2", "桌2-积木0"}},
                        Sample{4.05, {"桌2-积木3"}, {"桌2-积木4", "桌2-积木0"}},
                        Sample{6.05, {"桌2-积木4", "桌2-积木6"}, {"桌2-积木0"}},
                        Sample{7.05, {"桌2-积木0"}, {}}}) {
    world.RunFor(s.at - t);
    t = s.at;
    for (const char* name : s.down) EXPECT_NEAR(Z(name), 270.0f, 0.05f) << name << " at " << s.at;
    for (const char* name : s.up) EXPECT_GT(Z(name), 270.05f) << name << " still turning at " << s.at;
  }
  // A later contact, of the same car after a restart or of fresh blocks, topples nothing.
  Scene()->RestartCurrentLevel();
  ASSERT_TRUE(WaitForMap(1));
  for (auto& [name, block] : blocks) engine::Object::DestroyImmediate(&block->object());
  blocks.clear();
  AllBlocks();
  blocks["桌2-积木3"]->HandlePlayerEnter(*Car());
  world.RunFor(8);
  for (const char* name : desk::kThrowBlocks) EXPECT_NEAR(Z(name), 0.0f, 1e-3) << name;
  // A throw still does.
  desk::ToppleBlocks(true);
  world.RunFor(2.1);
  for (const char* name : desk::kThrowBlocks) EXPECT_NEAR(Z(name), 90.0f, 0.05f) << name;
}

// A throw topples the blocks towards where the hit one tells, and rewrites the flags of each.
TEST_F(PestDesk, AThrowTopplesRightWhileABlockStandsElseAwayFromItsSide) {
  struct Case {
    bool isUp, isRight, turnRight;
  };
  for (const Case c : {Case{true, false, true}, Case{false, true, false}, Case{false, false, true}}) {
    SCOPED_TRACE(::testing::Message() << "isUp " << c.isUp << " isRight " << c.isRight);
    MoodBlock probe;
    probe.isUp = c.isUp;
    probe.isRight = c.isRight;
    EXPECT_EQ(desk::ThrowTurnsRight(probe), c.turnRight);
  }
  AllBlocks();
  auto* hit = Target("桌2-积木5 target");  // a target of the row, not one the scripts move
  auto* block = hit->AddComponent<MoodBlock>();
  block->isUp = false;
  block->isRight = true;
  Release();
  ASSERT_TRUE(FlyUntilFound("桌2-积木5 target"));
  EXPECT_NEAR(throwable->transform().localScale().x, 0.001f, 1e-6);
  EXPECT_TRUE(Car()->MoveModel->IsAttacking) << "the car swings";
  for (const char* name : desk::kThrowBlocks) {
    EXPECT_FALSE(blocks[name]->isUp) << name;
    EXPECT_FALSE(blocks[name]->isRight) << name << " falls to the left";
    EXPECT_FLOAT_EQ(LocalY(name), -1.0f) << name;
  }
  // Still within reach at the next step: handled again, and the row now falls the other way.
  block->isRight = blocks["桌2-积木0"]->isRight;
  world.Step();
  ASSERT_EQ(Found("桌2-积木5 target"), 2);
  for (const char* name : desk::kThrowBlocks) EXPECT_TRUE(blocks[name]->isRight) << name;
  // A block-named target without a block is found and left alone.
  Target("桌2-积木9");
  world.RunUntil([&] { return Found("桌2-积木9") > 0; }, 10.0);
  EXPECT_GT(Found("桌2-积木9"), 0);
  world.RunFor(3);
  for (const char* name : desk::kThrowBlocks) EXPECT_NEAR(Z(name), 90.0f, 0.05f) << name << " fell to the right";
}

TEST_F(PestDesk, AThrownEggBreaksThenRollsAwayAndHides) {
  auto piece = [&](const char* name) {
    auto* renderer = world.Create(name)->AddComponent<engine::ui::SpriteRenderer>();
    return renderer;
  };
  auto* back = piece("桌2 - 金蛋碎1 - 1");
  auto* front = piece("桌2-金蛋碎1");
  auto* egg = world.Create("金蛋");
  egg->transform().SetPosition({30, 1, 0});
  auto* roll = egg->AddComponent<MoveAndRotateSphere>();
  Target("桌2-金蛋");
  Release();
  ASSERT_TRUE(FlyUntilFound("桌2-金蛋"));
  EXPECT_NEAR(throwable->transform().localScale().x, 0.001f, 1e-6);
  EXPECT_EQ(back->sortingOrder, 5);
  EXPECT_EQ(front->sortingOrder, 0);
  world.RunFor(0.9);
  EXPECT_EQ(front->sortingOrder, 0);
  world.RunFor(0.2);
  EXPECT_EQ(front->sortingOrder, 10);
  EXPECT_FALSE(roll->isMoving);
  world.RunFor(0.9);
  EXPECT_TRUE(roll->isMoving) << "it rolls 2 s after the hit";
  const float x0 = egg->transform().position().x;
  world.RunFor(1.0);
  EXPECT_NEAR(egg->transform().position().x - x0, 1.0f, 0.05f) << "one unit a second along +x";
  EXPECT_NEAR(egg->transform().eulerAngles().y, 100.0f, 2.0f) << "spinning 100 degrees a second about up";
  EXPECT_TRUE(egg->activeSelf());
  world.RunFor(2.1);
  EXPECT_FALSE(egg->activeSelf()) << "hidden 3 s after it started rolling";
}

TEST_F(PestDesk, TheEggsSequenceSkipsMissingPieces) {
  auto* egg = world.Create("金蛋");
  auto* roll = egg->AddComponent<MoveAndRotateSphere>();
  stick->StartRoutine(stick->WaitJD());
  world.RunFor(2.1);
  EXPECT_TRUE(roll->isMoving);
  EXPECT_TRUE(world.log().Contains("no egg piece named 桌2 - 金蛋碎1 - 1"));
  EXPECT_TRUE(world.log().Contains("no egg piece named 桌2-金蛋碎1"));
}

// The older throwable flies straight from the mouth in half-unit steps, one a frame.
TEST_F(PestDesk, AStraightThrowStepsHalfAUnitAFrameAndEndsOnItsTarget) {
  auto* item = world.Create("DragStone")->AddComponent<DragItem>();
  item->object().AddComponent<engine::ui::SpriteRenderer>();
  item->transform().SetPosition({0, -20, 3});
  EXPECT_EQ(item->StepsTo({0, 0, 0}, {5, 0, 0}), 10);
  EXPECT_EQ(item->StepsTo({0, 0, 0}, {0, 0.4f, 0}), 0);
  auto* bugObject = world.Create("BugB");
  auto* collider = world.Create("Body", bugObject)->AddComponent<engine::physics::BoxCollider2D>();
  auto* bug = bugObject->AddComponent<SceneBug>();
  bug->Collider = collider;
  const auto destination = mouth + engine::Vec3{5, 2.5f, 0};
  const int steps = item->StepsTo(mouth, destination);
  ASSERT_EQ(steps, 11);
  item->StartRoutine(item->DrawParabolaRoutineBugB(bugObject, destination));
  EXPECT_TRUE(Car()->MoveModel->IsAttacking) << "the car swings";
  for (int i = 1; i < steps; ++i) {
    world.Step();
    const auto expected = mouth + (destination - mouth) * (static_cast<float>(i) / steps);
    ASSERT_NEAR(item->transform().position().x, expected.x, 1e-4) << "step " << i;
    ASSERT_NEAR(item->transform().position().y, expected.y, 1e-4) << "step " << i;
    ASSERT_FLOAT_EQ(item->transform().position().z, 3.0f) << "z stays";
    ASSERT_TRUE(bug->Model.IsAlive());
  }
  world.Step();
  EXPECT_FALSE(bug->Model.IsAlive());
  EXPECT_NEAR(item->transform().localScale().x, 0.001f, 1e-6);
  // The drag handlers: on top while held, home on release.
  item->m_ogPos = {1, 2, 0};
  auto* renderer = item->GetComponent<engine::ui::SpriteRenderer>();
  item->MouseDown();
  EXPECT_EQ(renderer->sortingOrder, 1);
  item->MouseUp();
  EXPECT_EQ(renderer->sortingOrder, 0);
  EXPECT_EQ(item->transform().localPosition(), (engine::Vec3{1, 2, 0}));
  EXPECT_TRUE(world.log().Contains("_isTriggerFalse"));
  item->OnTriggerEnter2D(collider);
  EXPECT_TRUE(world.log().Contains("碰到Body"));
}

TEST_F(PestDesk, AStraightThrowTopplesTheBlocksOrBreaksTheEgg) {
  AllBlocks();
  auto* item = world.Create("DragStone")->AddComponent<DragItem>();
  item->StartRoutine(item->DrawParabolaRoutineJM(nullptr, mouth + engine::Vec3{1, 0, 0}, false));
  world.Step(3);
  for (const char* name : desk::kThrowBlocks) EXPECT_FALSE(blocks[name]->isUp) << name;
  auto* back = world.Create("桌2 - 金蛋碎1 - 1")->AddComponent<engine::ui::SpriteRenderer>();
  item->StartRoutine(item->DrawParabolaRoutineJD(nullptr, mouth + engine::Vec3{1, 0, 0}));
  world.Step(3);
  EXPECT_EQ(back->sortingOrder, 5);
}

}  // namespace
}  // namespace orvo::pestcontrol
