// The stick keeps its knob offset through the rest of the frame of a release, so a behaviour's update
// can still read where the child let go; it is centred by the next frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

// Reads the stick in Update and LateUpdate, as a vehicle's throw does.
class StickReader : public Behaviour {
 public:
  Joystick* stick = nullptr;
  struct Seen {
    Vec2 update, late;
    bool held;
  };
  std::vector<Seen> frames;
  void Update() override { frames.push_back({stick->knobOffset(), {}, stick->isHeld()}); }
  void LateUpdate() override { frames.back().late = stick->knobOffset(); }
};

struct Rig {
  Joystick* stick;
  StickReader* reader;
  RectTransform* knob;
};

Rig MakeRig() {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* pad = AddImage(&canvas->object(), "Pad", {300, 300}, {300, 300});
  auto* stick = pad->object().AddComponent<Joystick>();
  stick->radius = 100;
  auto* knob = Place(&pad->object(), "Knob", {0, 0}, {40, 40});
  knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  stick->knob = knob;
  auto* reader = SceneObject::Create("Reader")->AddComponent<StickReader>();
  reader->stick = stick;
  return {stick, reader, knob};
}

TEST(JoystickRelease, OffsetLastsUntilTheEndOfTheReleaseFrame) {
  engine::testing::TestWorld world;
  Rig rig = MakeRig();
  world.Step();  // the reader starts
  auto* input = Input::System();
  input->Queue({PointerEvent::Kind::Down, 0, {300, 300}});
  input->Queue({PointerEvent::Kind::Move, 0, {330, 340}});
  world.Step();
  rig.reader->frames.clear();
  input->Queue({PointerEvent::Kind::Up, 0, {330, 340}});
  world.Step();
  ASSERT_EQ(rig.reader->frames.size(), 1u);
  EXPECT_EQ(rig.reader->frames[0].update, Vec2(30, 40));
  EXPECT_EQ(rig.reader->frames[0].late, Vec2(30, 40));
  EXPECT_FALSE(rig.reader->frames[0].held);
  // Centred once that frame ended, knob included.
  EXPECT_EQ(rig.stick->knobOffset(), Vec2(0, 0));
  EXPECT_EQ(rig.knob->anchoredPosition(), Vec2(0, 0));
  world.Step();
  EXPECT_EQ(rig.reader->frames[1].update, Vec2(0, 0));
}

TEST(JoystickRelease, PressAgainInTheReleaseFrameKeepsTheNewOffset) {
  engine::testing::TestWorld world;
  Rig rig = MakeRig();
  world.Step();
  auto* input = Input::System();
  input->Queue({PointerEvent::Kind::Down, 0, {300, 300}});
  input->Queue({PointerEvent::Kind::Move, 0, {330, 340}});
  world.Step();
  input->Queue({PointerEvent::Kind::Up, 0, {330, 340}});
  input->Queue({PointerEvent::Kind::Down, 0, {260, 300}});
  world.Step();
  EXPECT_TRUE(rig.stick->isHeld());
  EXPECT_EQ(rig.stick->knobOffset(), Vec2(-40, 0));
}

TEST(JoystickRelease, StickDestroyedInTheReleaseFrameIsLeftAlone) {
  engine::testing::TestWorld world;
  Rig rig = MakeRig();
  world.Step();
  Object::DestroyImmediate(rig.reader->sceneObject());
  PointerEventData e;
  rig.stick->OnPointerDown(e);
  rig.stick->OnPointerUp(e);  // the recentre waits for the end of the frame
  Object::DestroyImmediate(rig.stick->sceneObject()->parent());
  world.Step();
  EXPECT_EQ(SceneObject::Find("Canvas"), nullptr);
}

}  // namespace
