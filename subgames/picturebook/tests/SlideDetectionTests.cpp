#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "subgames/picturebook/HGSSlideDetection.h"

namespace orvo::picturebook {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

struct Counts {
  int left = 0;
  int right = 0;
};

void Listen(HGSSlideDetection& d, Counts& c) {
  d.OnSlideLeft.AddListener([&c] { ++c.left; });
  d.OnSlideRight.AddListener([&c] { ++c.right; });
}

// A press at `start`, then `frames` held frames each moving by `step`; the vector is read before the
// release.
struct SwipeCase {
  std::string name;
  engine::Vec2 step;
  int frames;
  int left;
  int right;
  SlideVector vector;
};

TEST(HGSSlideDetection, SwipeTable) {
  const SwipeCase cases[] = {
      {"slow drag, 30 units a window", {-7.5f, 0.0f}, 24, 0, 0, SlideVector::NullVector},
      {"60 units to the left a window", {-15.0f, 0.0f}, 8, 1, 0, SlideVector::Left},
      {"60 units to the right a window", {15.0f, 0.0f}, 8, 0, 1, SlideVector::Right},
      {"400 units in one press", {-50.0f, 0.0f}, 8, 1, 0, SlideVector::Left},
      {"60 units upward", {0.0f, 15.0f}, 8, 0, 0, SlideVector::Down},
      {"60 units downward", {0.0f, -15.0f}, 8, 0, 0, SlideVector::Up},
      {"mostly vertical with some sideways", {-10.0f, -15.0f}, 8, 0, 0, SlideVector::Up},
  };
  for (const auto& c : cases) {
    HGSSlideDetection d;
    Counts counts;
    Listen(d, counts);
    engine::Vec2 p{500.0f, 300.0f};
    d.Track(true, true, false, p, 0.0f);
    for (int i = 0; i < c.frames; ++i) {
      p += c.step;
      d.Track(false, true, false, p, kFrame);
    }
    EXPECT_EQ(counts.left, c.left) << c.name;
    EXPECT_EQ(counts.right, c.right) << c.name;
    EXPECT_EQ(d.CurrentVector(), c.vector) << c.name;
    d.Track(false, false, true, p, kFrame);
    EXPECT_EQ(d.CurrentVector(), SlideVector::NullVector) << c.name;
  }
}

TEST(HGSSlideDetection, EachPressMayRaiseOneEventAgain) {
  HGSSlideDetection d;
  Counts counts;
  Listen(d, counts);
  for (int press = 0; press < 2; ++press) {
    engine::Vec2 p{500.0f, 300.0f};
    d.Track(true, true, false, p, 0.0f);
    for (int i = 0; i < 8; ++i) {
      p.x -= 20.0f;
      d.Track(false, true, false, p, kFrame);
    }
    d.Track(false, false, true, p, kFrame);
  }
  EXPECT_EQ(counts.left, 2);
  EXPECT_EQ(counts.right, 0);
}

// A press that the detector did not see begin (it was off, or the image came up under a held finger)
// raises nothing, however far the finger goes; the next press counts again.
TEST(HGSSlideDetection, APressThatBeganElsewhereIsNotMeasured) {
  struct Case {
    std::string name;
    bool switchedOffDuringPress;
  };
  for (const Case& c : {Case{"first seen while held", false}, Case{"switched off and on while held", true}}) {
    HGSSlideDetection d;
    Counts counts;
    Listen(d, counts);
    engine::Vec2 p{1000.0f, 300.0f};
    if (c.switchedOffDuringPress) {
      d.Track(true, true, false, p, 0.0f);
      d.OnDisable();
      p.x -= 300.0f;  // the finger moves on while nobody measures
    }
    for (int i = 0; i < 8; ++i) {
      p.x += (i % 2 == 0 ? -1.0f : 1.0f) * 0.5f;  // barely moving: only a stale start would fire
      d.Track(false, true, false, p, kFrame);
    }
    EXPECT_EQ(counts.left + counts.right, 0) << c.name;
    d.Track(false, false, true, p, kFrame);
    d.Track(true, true, false, p, 0.0f);
    for (int i = 0; i < 8; ++i) {
      p.x -= 20.0f;
      d.Track(false, true, false, p, kFrame);
    }
    EXPECT_EQ(counts.left, 1) << c.name;
  }
}

// Through the input system: only while enabled and with the pointer over the image.
class SlideDetectionInputTest : public engine::testing::WorldTest {
 protected:
  Counts SwipeLeft(bool enabled, bool over) {
    auto* d = world.CreateWith<HGSSlideDetection>("mBookCover");
    d->SetEnabled(enabled);
    d->SetPointerOver(over);
    Counts counts;
    Listen(*d, counts);
    engine::InputInjector input;
    input.Drag({{600.0f, 300.0f}, {200.0f, 300.0f}}, 10);
    world.Step(14);
    d->OnSlideLeft.RemoveAllListeners();
    d->OnSlideRight.RemoveAllListeners();
    return counts;
  }
};

TEST_F(SlideDetectionInputTest, AFastDragOverTheEnabledImageRaisesOneEvent) {
  const Counts counts = SwipeLeft(true, true);
  EXPECT_EQ(counts.left, 1);
  EXPECT_EQ(counts.right, 0);
}

TEST_F(SlideDetectionInputTest, DisabledOrNotOverRaisesNothing) {
  const Counts disabled = SwipeLeft(false, true);
  EXPECT_EQ(disabled.left + disabled.right, 0);
  const Counts away = SwipeLeft(true, false);
  EXPECT_EQ(away.left + away.right, 0);
}

}  // namespace
}  // namespace orvo::picturebook
