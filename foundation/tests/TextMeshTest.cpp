#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextGradientColor.h"

using namespace Dox44::Utils;

namespace {

TEST(TextMeshTest, GradientModifierBandsTheTextsGlyphs) {
  engine::testing::TestWorld world;
  auto* o = world.Create("Title");
  o->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({200, 40});
  auto* text = o->AddComponent<engine::ui::Text>();
  text->text = "A b";
  text->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
  const auto plain = text->BuildMesh();
  ASSERT_EQ(plain.size(), 12u);  // two glyphs, the blank has no quad
  EXPECT_EQ(plain[0].color, (Color32{128, 128, 128, 255}));
  EXPECT_GT(plain[6].position.x, plain[1].position.x);
  EXPECT_GT(plain[0].position.y, plain[4].position.y);

  auto* gradient = o->AddComponent<TextGradientColor>();
  gradient->gradientColor.SetKeys({{engine::Color::Red(), 0}, {engine::Color::Green(), 0.5f}, {engine::Color::Blue(), 1}}, {});
  const auto banded = text->BuildMesh();
  ASSERT_EQ(banded.size(), 24u);  // two bands per glyph
  EXPECT_EQ(banded[0].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(banded[2].color, TextGradientColor::ToColor32(gradient->gradientColor.Evaluate(0.5f)));
  EXPECT_NEAR(banded[2].position.y, (plain[0].position.y + plain[4].position.y) / 2, 1e-3);
  EXPECT_EQ(banded[8].color, (Color32{0, 0, 255, 255}));
  EXPECT_EQ(banded[8].position, plain[2].position);

  // Modifiers run in component order: a second one sees the first one's bands.
  auto* second = o->AddComponent<TextGradientColor>();
  second->gradientColor.SetKeys({{engine::Color::White(), 0}, {engine::Color::White(), 1}}, {});
  second->isMultiplyTextColor = true;
  const auto twice = text->BuildMesh();
  ASSERT_EQ(twice.size(), 24u);
  EXPECT_EQ(twice[0].color, (Color32{254, 0, 0, 254}));

  gradient->SetEnabled(false);
  second->SetEnabled(false);
  EXPECT_EQ(text->BuildMesh().size(), 12u);
  EXPECT_EQ(text->BuildMesh()[0].color, plain[0].color);
}

TEST(TextMeshTest, CurvedTextBendsItsOwnMesh) {
  engine::testing::TestWorld world;
  auto* o = world.Create("Arc");
  auto* rect = o->AddComponent<engine::ui::RectTransform>();
  rect->SetSizeDelta({100, 30});
  // The rect's left edge a quarter of the circumference right of the origin.
  auto* text = o->AddComponent<CurvedText>();
  const float c = text->circumference();
  rect->SetPivot({-0.25f, 0});
  text->text = "W";
  world.Step();
  ASSERT_NEAR(rect->rect().width, c, 1e-2);
  ASSERT_NEAR(rect->rect().x, c / 4, 1e-2);
  const auto mesh = text->BuildMesh();
  ASSERT_EQ(mesh.size(), 6u);
  // The same glyph unbent, on a rect placed the same way: its corners start a quarter of the
  // circumference to the right, so they turn about a quarter clockwise about the centre 50 below.
  auto* flatRect = world.Create("Flat")->AddComponent<engine::ui::RectTransform>();
  flatRect->SetSizeDelta({c, 30});
  flatRect->SetPivot({-0.25f, 0});
  auto* flat = flatRect->object().AddComponent<engine::ui::Text>();
  flat->text = "W";
  const auto plain = flat->BuildMesh();
  ASSERT_EQ(plain.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    const float angle = -2.0f * engine::kPi * plain[i].position.x / c;
    const float y = plain[i].position.y + 50;
    EXPECT_NEAR(mesh[i].position.x, -y * std::sin(angle), 1e-3);
    EXPECT_NEAR(mesh[i].position.y, y * std::cos(angle) - 50, 1e-3);
  }
  // Near the rect's left edge: close to a quarter turn, on the right of the centre.
  EXPECT_GT(mesh[0].position.x, 50);
  EXPECT_LT(std::abs(mesh[0].position.y + 50), 15);
}

}  // namespace
