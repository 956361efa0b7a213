// Turning a clock's minute hand: the step between two hand rotations, the hour hand's share of it, the
// rotation that points the hand at the finger and the screen point of the hand's pivot per canvas mode.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/tests/UiTestSupport.h"
#include "subgames/bus/shell/ClockHandStep.h"
#include "subgames/bus/shell/Rotator.h"
#include "engine/ui/PointerEventData.h"

namespace orvo::bus {
namespace {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

Quat AtZ(float degrees) { return engine::QuatFromEuler({0.0f, 0.0f, degrees}); }

TEST(ClockHandStep, AStepIsMeasuredTheShortWayWithItsSenseAndTheHourHandTakesATwelfth) {
  struct Row {
    float from, to;
    float degrees;
    int sense;
    float hourChange;
  };
  const Row rows[] = {
      {0, -30, 30, -1, -2.5f},           // clockwise from 12
      {-30, 0, 30, +1, +2.5f},           // back anti-clockwise
      {10, -10, 20, -1, -20.0f / 12},    // clockwise across 12
      {-10, 10, 20, +1, +20.0f / 12},    // anti-clockwise across 12
      {170, -170, 20, +1, +20.0f / 12},  // anti-clockwise across 6 (the halves' sign flip)
      {-170, 170, 20, -1, -20.0f / 12},  // clockwise across 6
      {150, 120, 30, -1, -2.5f},         // angles as read back in [0, 360)
      {0, -0.5f, 0.5f, -1, -0.5f / 12},  // a small step still counts
      {45, 45, 0, 0, 0},                 // no turn
      {45, 45.00001f, 0, 0, 0},          // within the rounding threshold
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.from << " -> " << r.to);
    const ClockHandStep::Turn turn = ClockHandStep::Between(AtZ(r.from), AtZ(r.to));
    EXPECT_NEAR(turn.degrees, r.degrees, 0.05f);
    EXPECT_EQ(turn.sense, r.sense);
    EXPECT_NEAR(ClockHandStep::HourHandChange(turn), r.hourChange, 0.005f);
  }
}

TEST(ClockHandStep, AFullClockwiseTurnInStepsMovesTheHourHandOneHourAndATurnBackRestoresIt) {
  for (float stepSize : {6.0f, 10.0f, 45.0f}) {
    SCOPED_TRACE(stepSize);
    float hour = -210.0f;  // seven o'clock
    float minute = 0.0f;
    for (float turned = 0; turned < 360.0f - 1e-3f; turned += stepSize) {
      hour += ClockHandStep::HourHandChange(ClockHandStep::Between(AtZ(minute), AtZ(minute - stepSize)));
      minute -= stepSize;
    }
    EXPECT_NEAR(hour, -240.0f, 0.05f);  // eight o'clock
    for (float turned = 0; turned < 360.0f - 1e-3f; turned += stepSize) {
      hour += ClockHandStep::HourHandChange(ClockHandStep::Between(AtZ(minute), AtZ(minute + stepSize)));
      minute += stepSize;
    }
    EXPECT_NEAR(hour, -210.0f, 0.05f);
  }
}

TEST(ClockHandStep, TheHandPointsAtTheFingerAndAFingerOnThePivotGivesNoRotation) {
  struct Row {
    Vec2 toFinger;
    float z;  // as read back, in [0, 360)
  };
  const Row rows[] = {
      {{0, 5}, 0},      // 12
      {{-3, 0}, 90},    // 9
      {{0, -2}, 180},   // 6
      {{40, 0}, 270},   // 3
      {{10, 10}, 315},  // half past one
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.toFinger.x << ", " << r.toFinger.y);
    const auto q = ClockHandStep::PointingAt(r.toFinger);
    ASSERT_TRUE(q.has_value());
    const Vec3 up = *q * Vec3(0, 1, 0);
    const Vec2 dir = glm::normalize(r.toFinger);
    EXPECT_NEAR(up.x, dir.x, 1e-4f);
    EXPECT_NEAR(up.y, dir.y, 1e-4f);
    EXPECT_NEAR(up.z, 0.0f, 1e-6f);
    EXPECT_NEAR(engine::EulerFromQuat(*q).z, r.z, 0.01f);
  }
  EXPECT_FALSE(ClockHandStep::PointingAt({0, 0}).has_value());
  EXPECT_FALSE(ClockHandStep::PointingAt({1e-6f, -1e-6f}).has_value());
}

TEST(ClockHandStep, ThePivotsScreenPointFollowsTheCanvasModeAndAWorldSpaceCanvasHasNone) {
  engine::testing::TestWorld world;
  engine::Screen::SetResolution(1280, 720);
  auto* cam = world.CreateWith<engine::Camera>("Main Camera");
  cam->transform().SetPosition({40, -25, -10});
  engine::ui::Canvas* canvas = engine::ui::testsupport::MakeCanvas("Canvas");
  auto* pivot = engine::ui::testsupport::Place(&canvas->object(), "Pivot", {300, 200}, {10, 10});

  using engine::ui::RenderMode;
  // Overlay: world units are screen pixels, so the pivot is where it was placed.
  engine::ui::Canvas::ForceUpdateCanvases();
  auto p = ClockHandStep::ScreenPoint(canvas, pivot->position());
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 300.0f, 0.01f);
  EXPECT_NEAR(p->y, 200.0f, 0.01f);

  // Screen-space camera: through the canvas camera, which also fills the screen with the canvas.
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  engine::ui::Canvas::ForceUpdateCanvases();
  p = ClockHandStep::ScreenPoint(canvas, pivot->position());
  ASSERT_TRUE(p.has_value());
  const Vec3 expected = cam->WorldToScreenPoint(pivot->position());
  EXPECT_NEAR(p->x, expected.x, 0.01f);
  EXPECT_NEAR(p->y, expected.y, 0.01f);
  EXPECT_NEAR(p->x, 300.0f, 0.05f);
  EXPECT_NEAR(p->y, 200.0f, 0.05f);

  // Without its camera the canvas is drawn as overlay, and measured as overlay.
  canvas->worldCamera = nullptr;
  engine::ui::Canvas::ForceUpdateCanvases();
  p = ClockHandStep::ScreenPoint(canvas, pivot->position());
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 300.0f, 0.01f);
  EXPECT_NEAR(p->y, 200.0f, 0.01f);

  canvas->renderMode = RenderMode::WorldSpace;
  canvas->worldCamera = cam;
  EXPECT_FALSE(ClockHandStep::ScreenPoint(canvas, pivot->position()).has_value());
  EXPECT_FALSE(ClockHandStep::ScreenPoint(nullptr, {1, 2, 3}).has_value());
}

// The rotator on a minute hand at 12 with the hour hand at 7, driven by its own drag events: a finger
// going round the pivot, or one that must change nothing.
TEST(ClockHandStep, TheRotatorTurnsTheHourHandATwelfthOfTheMinuteHandsTurnsAndIgnoresWhatItCannotMeasure) {
  engine::testing::TestWorld world;
  engine::Screen::SetResolution(1280, 720);
  engine::ui::Canvas* canvas = engine::ui::testsupport::MakeCanvas("Canvas");
  auto* clock = engine::ui::testsupport::Place(&canvas->object(), "Clock", {600, 400}, {300, 300});
  auto* minute = engine::ui::testsupport::Place(&clock->object(), "Minute", {150, 150}, {20, 120});
  auto* hour = engine::ui::testsupport::Place(&clock->object(), "Hour", {150, 150}, {30, 80});
  hour->SetLocalEulerAngles({0, 0, -210});
  auto* rotator = minute->object().AddComponent<Rotator>();
  rotator->m_Canvas = engine::Ref<engine::ui::Canvas>(canvas);
  rotator->shizhen = engine::Ref<engine::Transform>(hour);
  engine::ui::Canvas::ForceUpdateCanvases();
  const Vec2 pivot(600, 400);
  auto hourAt = [&] { return engine::WrapDegrees(hour->localEulerAngles().z); };
  // Turns the finger from `from` by `turn` degrees clockwise (negative: back), 10° a step.
  auto turnBy = [&](float from, float turn, engine::ui::PointerButton button = engine::ui::PointerButton::Left) {
    const int steps = static_cast<int>(std::fabs(turn) / 10.0f);
    for (int i = 1; i <= steps; ++i) {
      const float a = (from + turn * static_cast<float>(i) / static_cast<float>(steps)) * engine::kDeg2Rad;
      engine::ui::PointerEventData e;
      e.button = button;
      e.position = pivot + Vec2(std::sin(a), std::cos(a)) * 100.0f;
      rotator->OnDrag(e);
    }
  };
  EXPECT_NEAR(hourAt(), 150.0f, 0.01f);
  turnBy(0, 360);
  EXPECT_NEAR(hourAt(), 120.0f, 0.05f) << "a full turn clockwise: one hour on";
  EXPECT_NEAR(engine::WrapDegrees(minute->eulerAngles().z), 0.0f, 0.05f);
  turnBy(360, -360);
  EXPECT_NEAR(hourAt(), 150.0f, 0.05f) << "and back";
  turnBy(0, 90);
  EXPECT_NEAR(hourAt(), 142.5f, 0.05f);

  struct Row {
    const char* what;
    std::function<void()> drag;
  };
  const Row rows[] = {
      {"secondary button", [&] { turnBy(90, 90, engine::ui::PointerButton::Right); }},
      {"finger on the pivot",
       [&] {
         engine::ui::PointerEventData e;
         e.position = pivot;
         rotator->OnDrag(e);
       }},
      {"world-space canvas",
       [&] {
         canvas->renderMode = engine::ui::RenderMode::WorldSpace;
         turnBy(90, 90);
         canvas->renderMode = engine::ui::RenderMode::ScreenSpaceOverlay;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Quat before = minute->rotation();
    row.drag();
    EXPECT_NEAR(hourAt(), 142.5f, 0.05f);
    EXPECT_NEAR(glm::dot(minute->rotation(), before), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace orvo::bus
