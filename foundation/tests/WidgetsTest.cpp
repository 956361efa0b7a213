/*
 * Checks a month calendar, the page choice of a swiped scroll view, and two text effects that
 * rewrite glyph vertices. The calendar fixture builds a grid of recording cells and reads back
 * which are marked and what number they were given. The scroll test needs no world, since it calls
 * static functions, feeding the results of two of them into the final page decision. The text
 * tests hand vertices straight to the effect and compare colours and positions.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "foundation/widgets/CalendarUI.h"
#include "foundation/scroll/ContentSlideRegulator.h"
#include "foundation/text/TextGradientColor.h"

using namespace Dox44::Utils;

namespace {

// Keeps the number it is given so that the tests can read it back.
class NumberStrip : public CalendarStrip {
 public:
  int number = 0;
  void SetNumber(int n) override { number = n; }
};

struct CalendarTest : engine::testing::WorldTest {
  CalendarUI* ui = nullptr;
  std::vector<NumberStrip*> strips;
  void SetUp() override {
    ui = world.CreateWith<CalendarUI>("Calendar");
    auto* content = world.Create("Days", &ui->object());
    // Six weeks of seven cells. A 31-day month that starts on a Sunday needs 6 + 31 = 37 of them,
    // so five weeks would be too few.
    for (int i = 0; i < 42; ++i) {
      auto* cell = world.Create("Day" + std::to_string(i), content);
      auto* strip = cell->AddComponent<NumberStrip>();
      strip->_visibleObj = world.Create("Mark", cell);
      strips.push_back(strip);
    }
    ui->_dateContent = &content->transform();
    // Runs after the content and its cells are complete, because the calendar works with the
    // strips found by then.
    ui->InitAllStrips();
  }
  // Returns the indexes of the cells whose mark is active, in grid order, so the first entry is
  // the weekday column of day 1, with Monday as 0.
  std::vector<int> Shown() {
    std::vector<int> out;
    for (size_t i = 0; i < strips.size(); ++i)
      if (strips[i]->_visibleObj->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
};

TEST_F(CalendarTest, MonthOffsetsStartOnMonday) {
  struct Case {
    int year, month, firstColumn, days;
  } cases[] = {
      {2024, 1, 0, 31},   // starts on a Monday
      {2023, 10, 6, 31},  // starts on a Sunday
      {2024, 2, 3, 29},   // leap February starts on a Thursday
      {2023, 2, 2, 28},
      {2000, 2, 1, 29},
      {1900, 2, 3, 28},
  };
  // One calendar serves all the cases, so each call to Set must also clear marks left by a longer
  // or differently placed month. 2000 and 1900 cover the century rule: the first is a leap year,
  // the second is not.
  for (const auto& c : cases) {
    engine::DateTime d;
    d.year = c.year;
    d.month = c.month;
    ui->Set(d);
    const auto shown = Shown();
    ASSERT_EQ(static_cast<int>(shown.size()), c.days) << c.year << "-" << c.month;
    EXPECT_EQ(shown.front(), c.firstColumn) << c.year << "-" << c.month;
    EXPECT_EQ(strips[static_cast<size_t>(c.firstColumn)]->number, 1);
    EXPECT_EQ(strips[static_cast<size_t>(shown.back())]->number, c.days);
  }
}

TEST(ContentSlideRegulatorTest, PageSnapDecisionTable) {
  const float viewport = 100;
  // The cases fix the limits from both sides: a slow drag turns the page at 60 % of the viewport
  // but not at 30 %, and a flick at 60 units but not at 40. The first and last pages hold whatever
  // the drag.
  struct Case {
    int page, pages;
    float startX, endX, hold;
    int expected;
  } cases[] = {
      {0, 3, 200, 140, 1.0f, 1},   // slow leftward drag over 60 % of the viewport
      {0, 3, 200, 170, 1.0f, 0},   // 30 %: glides back
      {0, 3, 200, 140, 0.05f, 1},  // quick flick of 60 units
      {1, 3, 200, 160, 0.05f, 1},  // quick flick of 40 units: too short
      {2, 3, 200, 100, 1.0f, 2},   // leftward on the last page
      {0, 3, 100, 200, 1.0f, 0},   // rightward on page 0
      {2, 3, 100, 170, 0.05f, 1},  // rightward flick goes back a page
  };
  for (const auto& c : cases) {
    const bool left = c.endX - c.startX < 0;
    const bool isLong = ContentSlideRegulator::IsDragLong(c.startX, c.endX, viewport);
    const bool fast = ContentSlideRegulator::IsFast(c.startX, c.endX, c.hold);
    EXPECT_EQ(ContentSlideRegulator::DecidePage(c.page, c.pages, left, isLong, fast), c.expected)
        << c.page << " " << c.startX << "->" << c.endX << " in " << c.hold;
  }
  // Page 2 spans 200 to 300 at this width, and the content is shifted by minus its centre.
  EXPECT_FLOAT_EQ(ContentSlideRegulator::GetContentPosition(2, 100), -250);
}

TEST(TextGradientColorTest, BandsPerGlyphFollowTheKeys) {
  engine::testing::TestWorld world;
  auto* g = world.CreateWith<TextGradientColor>("Gradient");
  const auto glyphs = GlyphQuads({{0, 0, 10, 20}, {10, 0, 10, 20}});
  const engine::Color red = engine::Color::Red(), blue = engine::Color::Blue(), green = engine::Color::Green();

  g->gradientColor.SetKeys({{red, 0}, {blue, 1}}, {});
  auto two = glyphs;
  g->ModifyMesh(two);
  // Two keys make one band, so the two glyphs keep their six vertices each. A third key adds a
  // second band and doubles the count to 24.
  ASSERT_EQ(two.size(), 12u);
  EXPECT_EQ(two[0].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(two[2].color, (Color32{0, 0, 255, 255}));

  g->gradientColor.SetKeys({{red, 0}, {green, 0.3f}, {blue, 1}}, {});
  auto three = glyphs;
  g->ModifyVertices(three);
  ASSERT_EQ(three.size(), 24u);
  // The cut lies 30 % of the way down the glyph and carries the gradient's colour there.
  EXPECT_NEAR(three[2].position.y, 20 - 0.3f * 20, 1e-4);
  EXPECT_EQ(three[2].color, TextGradientColor::ToColor32(g->gradientColor.Evaluate(0.3f)));

  g->gradientColor.SetKeys({{green, 0.5f}}, {});
  auto one = glyphs;
  g->ModifyVertices(one);
  // A single key leaves nothing to blend, so the glyphs are not cut and take its colour
  // throughout.
  ASSERT_EQ(one.size(), 12u);
  for (const auto& v : one) EXPECT_EQ(v.color, (Color32{0, 255, 0, 255}));

  g->isMultiplyTextColor = true;
  g->gradientColor.SetKeys({{engine::Color::White(), 0}, {engine::Color::White(), 1}}, {});
  auto white = glyphs;
  g->ModifyVertices(white);
  // Multiplying by white gives 254 rather than 255 in each channel, alpha included, which matches
  // 255 * 255 / 256 in whole numbers.
  EXPECT_EQ(white[0].color, (Color32{254, 254, 254, 254}));

  g->SetEnabled(false);
  auto untouched = glyphs;
  g->ModifyMesh(untouched);
  EXPECT_EQ(untouched.size(), glyphs.size());
}

TEST(CurvedTextTest, QuarterTurnAndWidth) {
  engine::testing::TestWorld world;
  auto* text = world.CreateWith<CurvedText>("Curved");
  EXPECT_NEAR(text->circumference(), 314.159f, 1e-2);
  world.Step();
  EXPECT_NEAR(text->rectTransform().rect().width, 314.159f, 1e-2);
  // Half the angle gives half the width at the next frame, while circumference() still means the
  // full circle, as the quarter turn below relies on.
  text->WrapAngle = 180;
  world.Step();
  EXPECT_NEAR(text->rectTransform().rect().width, 157.08f, 1e-2);

  const float c = text->circumference();
  const float r = 50;
  std::vector<UIVertex> v(2);
  v[0].position = {0, 7, 3};
  v[1].position = {c / 4, 7, 0};
  // At x = 0 there is no turn, so y stays 7 and z is set to 0. At c / 4 the vertex turns 90
  // degrees clockwise about a centre 50 below the baseline: its distance 7 + 50 becomes x = 57,
  // and y falls to -50.
  text->BendVertices(v);
  EXPECT_NEAR(v[0].position.x, 0, 1e-4);
  EXPECT_NEAR(v[0].position.y, 7, 1e-4);
  EXPECT_EQ(v[0].position.z, 0);
  EXPECT_NEAR(v[1].position.x, 7 + r, 1e-3);
  EXPECT_NEAR(v[1].position.y, -r, 1e-3);
}

}  // namespace
