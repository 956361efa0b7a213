/*
 * Tests the guide overlay, a full-screen image with an elliptical hole that catches taps on its
 * dark part and lets them through the hole, and the controllers that animate that hole.
 * changePlace sets the centre, the scales and the radius, which decide both what is drawn and what
 * is caught. The controllers' routines run on a separate host object and move myVector and myR
 * over time, so these tests step the world and read the result back from the material, the fields
 * or the hit test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Material.h"
#include "engine/ui/tests/UiTestSupport.h"
#include "subgames/kit/glue/UICamera.h"
#include "subgames/kit/guide/CGuideImage.h"
#include "subgames/kit/guide/GuideControl.h"

using namespace orvo::kit;
using engine::Vec2;
namespace ts = engine::ui::testsupport;

namespace {

struct GuideTest : engine::testing::WorldTest {
  engine::ui::Canvas* canvas = nullptr;
  CGuideImage* overlay = nullptr;

  // A full-screen overlay on an overlay canvas: screen pixels are its local units.
  void SetUp() override {
    canvas = ts::MakeCanvas("Canvas", 10);
    // Centred at (960, 540) with size 1920 by 1080, it covers the screen from (0, 0), so dividing
    // a screen point by that size gives its fraction of the overlay.
    overlay = ts::Place(&canvas->object(), "Guide", {960, 540}, {1920, 1080})->object().AddComponent<CGuideImage>();
  }
  // True means the overlay takes the tap itself; false lets it go on to what lies beneath.
  bool Catches(Vec2 screen) const { return overlay->IsRaycastLocationValid(screen, nullptr); }
};

// Hole at (0.5, 0.5), scale (0.5, 0.5), radius 0.25: inside when (x/1920 - 0.5)^2 + (0.5 - y/1080)^2 < 0.0625.
TEST_F(GuideTest, HitTestTable) {
  overlay->changePlace({0.5f, 0.5f}, {0.5f, 0.5f}, 0.25f);
  // On the middle row only x counts: 1400 gives 0.229^2 = 0.0525, inside; 1440 gives 0.25^2 =
  // 0.0625, which equals the limit and is caught because the comparison is strict; 1500 gives
  // 0.281^2 = 0.079, outside.
  struct Case {
    const char* what;
    float threshold;
    Vec2 screen;
    bool caught;
  } cases[] = {
      {"threshold 0 swallows the hole too", 0.0f, {960, 540}, true},
      {"threshold 0 outside", 0.0f, {10, 10}, true},
      {"negative threshold", -1.0f, {960, 540}, true},
      {"threshold 1, centre", 1.0f, {960, 540}, false},
      {"threshold 1, inside near the edge", 1.0f, {1400, 540}, false},
      {"threshold 1, exactly on the boundary", 1.0f, {1440, 540}, true},
      {"threshold 1, just outside", 1.0f, {1500, 540}, true},
      {"threshold 1, corner", 1.0f, {10, 1070}, true},
      {"threshold 0.5 behaves like 1", 0.5f, {960, 540}, false},
      {"threshold above 1 passes the dark part", 1.5f, {10, 10}, false},
      {"threshold above 1 passes the hole", 1.01f, {960, 540}, false},
  };
  // The rows show three bands of threshold: at 0 and below the hole is caught too, at 0.5 and 1
  // only the dark part is caught, and above 1 both let the tap through.
  for (const auto& c : cases) {
    overlay->alphaHitTestMinimumThreshold = c.threshold;
    EXPECT_EQ(Catches(c.screen), c.caught) << c.what;
  }
}

TEST_F(GuideTest, HoleYRunsDownFromTheTopAndTheEllipseUsesItsScales) {
  overlay->alphaHitTestMinimumThreshold = 1;
  // The radius is compared without being squared, so each half-axis is the scale times its square
  // root: 0.5 * 0.316 = 0.158 of the width and 0.15 * 0.316 = 0.047 of the height.
  overlay->changePlace({0.5f, 0.25f}, {0.5f, 0.15f}, 0.1f);  // a wide flat hole in the upper half
  // Screen y grows upwards and the hole's y downwards: 1 - 810/1080 = 0.25, the centre of the
  // hole.
  EXPECT_FALSE(Catches({960, 810}));  // a quarter from the top
  EXPECT_TRUE(Catches({960, 270}));   // a quarter from the bottom
  EXPECT_FALSE(Catches({960 + 0.15f * 1920, 810}));  // u = 0.15: 0.09 / 0.25 < 0.1
  EXPECT_TRUE(Catches({960, 810 + 0.05f * 1080}));   // v = 0.05: 0.0025 / 0.0225 > 0.1
}

TEST_F(GuideTest, ChangePlaceWritesTheFiveMaterialParameters) {
  overlay->changePlace({0.2f, 0.7f}, {0.4f, 0.6f}, 0.05f);
  const auto& m = *overlay->material;
  EXPECT_FLOAT_EQ(m.GetFloat("_CenterX"), 0.2f);
  EXPECT_FLOAT_EQ(m.GetFloat("_CenterY"), 0.7f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Width"), 0.4f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Height"), 0.6f);
  EXPECT_FLOAT_EQ(m.GetFloat("_LengthRate"), 0.05f);
  // The overlay keeps the same numbers in its own fields, so the drawn hole and the stored one
  // must agree.
  EXPECT_EQ(overlay->_Center, Vec2(0.2f, 0.7f));
  EXPECT_EQ(overlay->_Size, Vec2(0.4f, 0.6f));
  EXPECT_EQ(overlay->radius, 0.05f);
}

TEST_F(GuideTest, DegenerateSizesCatchEverything) {
  overlay->alphaHitTestMinimumThreshold = 1;
  // With sound scales a radius of 10 opens the whole overlay, as the farthest corner only reaches
  // 0.25/0.25 + 0.25/0.25 = 2. The tap is caught here because a zero scale leaves nothing to
  // divide by.
  overlay->changePlace({0.5f, 0.5f}, {0.0f, 0.5f}, 10.0f);
  EXPECT_TRUE(Catches({960, 540}));
  overlay->changePlace({0.5f, 0.5f}, {0.5f, 0.5f}, 10.0f);
  // Now the scales are sound but the rectangle is empty, so a point cannot be turned into a
  // fraction of it.
  overlay->rectTransform().SetSizeDelta({0, 0});
  EXPECT_TRUE(overlay->IsRaycastLocationValid(Vec2(0, 0)));
}

// Through the UI: a button beneath the overlay is clicked only through the hole.
TEST_F(GuideTest, TapsReachTheWidgetBeneathOnlyThroughTheHole) {
  auto* under = ts::MakeCanvas("Game", 0);
  int clicks = 0;
  // One button lies under the hole and one under the dark part: at x = 200 the distance alone is
  // 0.396^2 = 0.157, past 0.0625. Both raise the same counter, so two taps must give one click.
  for (Vec2 at : {Vec2(960, 540), Vec2(200, 200)}) {
    auto* button = ts::AddImage(&under->object(), "Btn", at, {100, 100})->object().AddComponent<engine::ui::Button>();
    button->onClick.AddListener(engine::Delegate<void()>([&clicks] { ++clicks; }));
  }
  overlay->alphaHitTestMinimumThreshold = 1;
  overlay->changePlace({0.5f, 0.5f}, {0.5f, 0.5f}, 0.25f);
  engine::InputInjector in;
  in.Tap({960, 540});
  in.Tap({200, 200});
  while (!in.Idle()) world.Step();
  // One more frame, so that the last queued input has time to become a click.
  world.Step();
  EXPECT_EQ(clicks, 1);
}

// Adds the UI camera through which the controllers find a target, and a host for their routines
// that is apart from the overlay, so that a test can take away either one alone.
struct GuideControlTest : GuideTest {
  engine::Camera* camera = nullptr;
  void SetUp() override {
    GuideTest::SetUp();
    auto* cam = world.Create("UICamera");
    camera = cam->AddComponent<engine::Camera>();
    cam->AddComponent<UICamera>()->Camera = camera;
    // Ten units back, so the world origin lies in the middle of the view and a viewport point at
    // depth 10 falls on z = 0.
    cam->transform().SetPosition({0, 0, -10});
  }
  engine::SceneObject* host = nullptr;
  engine::SceneObject* Host() {
    if (!host) host = world.Create("Page");
    return host;
  }
  // Reads the material and not myR, so a test can tell a value that was drawn from one that was
  // merely set.
  float DrawnRadius() const { return overlay->material->GetFloat("_LengthRate"); }
};

TEST_F(GuideControlTest, DefaultRadiusLetsEveryTapThrough) {
  auto* control = overlay->object().AddComponent<GuideControl>();
  control->myVector = {0.1f, 0.9f};
  control->OnEnable();  // the values are set on the object before it wakes in content
  overlay->alphaHitTestMinimumThreshold = 1;
  // From the centre (0.1, 0.9) the corner (1919, 1079) is the farthest: about 0.81/0.25 + 0.81/1 =
  // 4.04. The default radius has to be larger than that.
  for (Vec2 p : {Vec2(1, 1), Vec2(1919, 1079), Vec2(1919, 1), Vec2(960, 540)}) EXPECT_FALSE(Catches(p)) << p.x;
  EXPECT_EQ(overlay->_Size, Vec2(0.5f, 1.0f));
}

TEST_F(GuideControlTest, CircleMoveClosesOntoATargetAtTheCentreOfTheView) {
  auto* control = overlay->object().AddComponent<GuideControl>();
  world.Step();
  auto* dog = world.Create("Dog");
  dog->transform().SetPosition({0, 0, 0});  // straight ahead of the camera
  int done = 0;
  std::vector<float> drawn;
  // StartRoutine runs the routine up to its first wait, which is why the first drawing is checked
  // before a frame is stepped.
  Host()->AddComponent<engine::Behaviour>()->StartRoutine(control->CricleMove(dog, [&] { ++done; }));
  EXPECT_FLOAT_EQ(DrawnRadius(), 10.0f);  // drawn at once
  EXPECT_EQ(overlay->_Size, Vec2(0.5f, 0.5f));
  // 59 frames stop just short of the end and the 0.2 s below goes past it. A change to the
  // routine's duration or to the frame length needs a new count here.
  for (int i = 0; i < 59; ++i) {
    world.Step();
    drawn.push_back(DrawnRadius());
  }
  EXPECT_EQ(done, 0);
  for (size_t i = 1; i < drawn.size(); ++i) EXPECT_LT(drawn[i], drawn[i - 1]) << i;  // redrawn every frame
  world.RunFor(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(control->myVector.x, 0.5f, 1e-5f);
  EXPECT_NEAR(control->myVector.y, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(control->myR, 0.03f);
  const float last = DrawnRadius();
  control->myR = 5;
  world.RunFor(0.5);
  EXPECT_EQ(DrawnRadius(), last);  // the ended routine draws no more
  EXPECT_EQ(done, 1);
  // The next enable redraws where the routine left the values.
  control->SetEnabled(false);
  // Enabling draws myR as it stands, here the 5 set by hand, and puts back the scales (0.5, 1.0)
  // that the routine had changed to (0.5, 0.5).
  control->SetEnabled(true);
  EXPECT_FLOAT_EQ(DrawnRadius(), 5.0f);
  EXPECT_EQ(overlay->_Size, Vec2(0.5f, 1.0f));
}

TEST_F(GuideControlTest, TheTargetsViewportPointIsFlippedIntoOverlayCoordinates) {
  auto* main = world.Create("Main");  // the game's camera looks elsewhere; the UI camera counts
  main->SetTag("MainCamera");
  main->AddComponent<engine::Camera>();
  main->transform().SetPosition({50, 20, -10});
  auto* control = overlay->object().AddComponent<GuideControl>();
  auto* target = world.Create("Tree");
  target->transform().SetPosition(camera->ViewportToWorldPoint({0.25f, 0.8f, 10}));
  Host()->AddComponent<engine::Behaviour>()->StartRoutine(control->CricleMove(target));  // no action
  world.RunFor(2.2);
  EXPECT_NEAR(control->myVector.x, 0.25f, 1e-4f);
  // Viewport y counts from the bottom and the overlay's from the top: 1 - 0.8 = 0.2.
  EXPECT_NEAR(control->myVector.y, 0.2f, 1e-4f);
}

TEST_F(GuideControlTest, SmallToBigOpensFromAClosedOverlay) {
  auto* control = overlay->object().AddComponent<BigToSmallGuideControl>();
  // A value other than 0, so that the zero checked below can only come from enabling.
  control->myR = 2;
  control->SetEnabled(false);
  control->SetEnabled(true);
  EXPECT_EQ(control->myR, 0.0f);
  overlay->alphaHitTestMinimumThreshold = 1;
  // With radius 0 even the centre is caught, since its distance 0 is not less than 0.
  for (Vec2 p : {Vec2(960, 540), Vec2(961, 541), Vec2(10, 10)}) EXPECT_TRUE(Catches(p)) << p.x;  // closed
  int done = 0;
  Host()->AddComponent<engine::Behaviour>()->StartRoutine(control->SmallToBig([&] { ++done; }));
  world.RunFor(1.0);
  EXPECT_GT(DrawnRadius(), 0.0f);
  EXPECT_FALSE(Catches({960, 540}));
  world.RunFor(1.2);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(control->myR, 3.0f);
  EXPECT_FLOAT_EQ(overlay->material->GetFloat("_Height"), 1.0f);
}

TEST_F(GuideControlTest, SmallTiBigWidensInTheMiddle) {
  auto* control = overlay->object().AddComponent<GuideControl>();
  // The radius at which CricleMove ends, so the hole opens from where that routine would have left
  // it.
  control->myR = 0.03f;
  int done = 0;
  Host()->AddComponent<engine::Behaviour>()->StartRoutine(control->SmallTiBig([&] { ++done; }));
  EXPECT_EQ(overlay->_Center, Vec2(0.5f, 0.5f));
  world.RunFor(2.2);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(control->myR, 3.0f);
}

TEST_F(GuideControlTest, ADeactivatedHostStopsTheRoutineWithoutTheAction) {
  auto* control = overlay->object().AddComponent<GuideControl>();
  int done = 0;
  Host()->AddComponent<engine::Behaviour>()->StartRoutine(control->SmallTiBig([&] { ++done; }));
  world.RunFor(1.0);
  // Left alone, this routine has run its action by 2.2 s, so 3 s in all would show an action that
  // was not stopped.
  host->SetActive(false);
  world.RunFor(2.0);
  EXPECT_EQ(done, 0);
}

TEST_F(GuideControlTest, ADestroyedControllerEndsTheRoutineQuietly) {
  auto* control = overlay->object().AddComponent<GuideControl>();
  auto* dog = world.Create("Dog");
  int done = 0;
  auto routine = Host()->AddComponent<engine::Behaviour>()->StartRoutine(control->CricleMove(dog, [&] { ++done; }));
  world.RunFor(0.5);
  // The overlay goes at once, and control with it: after this line only the routine's handle and
  // the counter may be read.
  engine::Object::DestroyImmediate(&overlay->object());
  world.RunFor(2.5);  // the tweens die with it; the host's routine must not touch it
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(routine.IsRunning());
}

TEST_F(GuideControlTest, WithoutACameraTheActionStillRuns) {
  engine::Object::DestroyImmediate(&camera->object());
  auto* control = overlay->object().AddComponent<GuideControl>();
  auto* dog = world.Create("Dog");
  int done = 0;
  Host()->AddComponent<engine::Behaviour>()->StartRoutine(control->CricleMove(dog, [&] { ++done; }));
  // No frame is stepped first: without a camera the action runs inside StartRoutine, so whoever
  // waits for the guide is not left hanging.
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(world.log().Contains("no UI camera"));
}

}  // namespace
