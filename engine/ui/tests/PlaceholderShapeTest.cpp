// Placeholder pictures drawn as the shape their descriptor names: each shape covers the pixels inside it
// and leaves those outside clear, with antialiased edges; an outline leaves the middle hollow; the label
// is the name unless the descriptor gives another (an unknown shape or a bad value fails the load with
// the other faulty descriptors, in PlaceholderPictureTest).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "engine/ui/PlaceholderPicture.h"
#include "engine/ui/PlaceholderShape.h"
#include "engine/ui/Sprite.h"

using namespace engine;
using namespace engine::ui;

namespace {

using Point = std::pair<int, int>;

// Covered area in pixels: the alpha of every pixel summed.
double CoveredArea(const Texture2D& t) {
  double area = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) area += t.GetPixel32(x, y).a / 255.0;
  return area;
}

int PartlyCovered(const Texture2D& t) {
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) n += t.GetPixel32(x, y).a > 0 && t.GetPixel32(x, y).a < 255;
  return n;
}

class PlaceholderShapes : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    dir_ = world.dataDir().path() / "content";
    world.AddContentRoot(dir_.string());
  }
  std::shared_ptr<Sprite> Load(const std::string& name, const std::string& json) {
    const std::string address = "Art/" + name + ".png";
    std::filesystem::create_directories(dir_ / "Art");
    std::ofstream(dir_ / (address + ".sprite"), std::ios::binary) << json;
    return world.runtime().assets().LoadAs<Sprite>(address);
  }
  std::filesystem::path dir_;
};

// Every shape in a 200 x 100 box (y up): points well inside are the fill, points outside are clear,
// and the covered area is the shape's own, so its edge is where the shape says.
TEST_F(PlaceholderShapes, EachShapeCoversItsInsideAndLeavesItsOutsideClear) {
  struct Case {
    const char* shape;
    const char* extra;
    std::vector<Point> inside, outside;
    double area;
  };
  const Case cases[] = {
      {"rectangle", "", {{1, 1}, {198, 98}, {100, 50}}, {}, 20000},
      {"square", "", {{55, 5}, {145, 95}}, {{45, 50}, {155, 50}}, 10000},
      {"circle", "", {{100, 50}, {100, 95}, {55, 50}}, {{57, 7}, {143, 93}, {30, 50}}, 7853.98},
      {"ellipse", "", {{100, 50}, {5, 50}, {195, 50}, {100, 95}}, {{10, 10}, {190, 90}}, 15707.96},
      {"semicircle", "", {{100, 5}, {100, 95}, {12, 3}}, {{10, 90}, {190, 90}}, 15707.96},
      {"sector", R"(, "angle": 90)", {{100, 50}, {100, 95}}, {{30, 20}, {170, 20}, {60, 95}}, 7853.98},
      {"arc",
       R"(, "angle": 180)",
       {{100, 88}, {23, 12}, {177, 12}},
       {{100, 40}, {5, 95}, {195, 95}},
       5995.05},
      {"triangle", "", {{100, 50}, {10, 3}, {190, 3}}, {{20, 60}, {180, 60}}, 10000},
      {"isosceles triangle", "", {{100, 50}, {10, 3}, {190, 3}}, {{20, 60}, {180, 60}}, 10000},
      {"right triangle", "", {{5, 90}, {190, 2}, {50, 50}}, {{150, 60}, {195, 95}}, 10000},
      {"equilateral triangle", "", {{100, 50}, {48, 3}, {152, 3}}, {{40, 50}, {60, 70}, {140, 70}}, 5773.50},
      {"rhombus", "", {{100, 50}, {10, 50}, {190, 50}, {100, 90}}, {{20, 10}, {180, 90}, {20, 90}}, 10000},
      {"parallelogram", "", {{100, 50}, {5, 3}, {195, 97}}, {{195, 3}, {5, 97}}, 15000},
      {"trapezoid", "", {{100, 50}, {3, 2}, {197, 2}, {100, 97}}, {{10, 90}, {190, 90}}, 15000},
      {"pentagon", "", {{100, 50}, {100, 97}}, {{50, 95}, {150, 95}, {40, 50}}, 7265.43},
      {"hexagon", "", {{100, 50}, {100, 97}, {60, 50}}, {{60, 95}, {140, 5}, {50, 50}}, 6495.19},
      {"star", "", {{100, 45}, {100, 96}}, {{76, 77}, {124, 77}, {100, 10}}, 3430.27},
      {"rounded rectangle", "", {{100, 50}, {3, 50}, {100, 3}}, {{1, 1}, {198, 98}, {198, 1}}, 19463.50},
  };
  const Color32 fill{0x22, 0x99, 0x55, 255};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    auto sprite = Load("shape" + std::to_string(index++),
                       std::string(R"({"size": [200, 100], "color": "#229955",)") +
                           R"( "label": "", "shape": ")" + c.shape + "\"" + c.extra + "}");
    ASSERT_TRUE(sprite && sprite->texture) << world.log().Joined();
    const Texture2D& t = *sprite->texture;
    ASSERT_EQ(t.width(), 200);
    ASSERT_EQ(t.height(), 100);
    for (auto [x, y] : c.inside) EXPECT_EQ(t.GetPixel32(x, y), fill) << "inside " << x << "," << y;
    for (auto [x, y] : c.outside) EXPECT_EQ(t.GetPixel32(x, y).a, 0) << "outside " << x << "," << y;
    EXPECT_NEAR(CoveredArea(t), c.area, c.area * 0.005);
    // Edges off the pixel grid are smoothed: some pixels are partly covered.
    if (std::string(c.shape) != "rectangle" && std::string(c.shape) != "square") {
      EXPECT_GT(PartlyCovered(t), 20);
    }
  }
  EXPECT_FALSE(world.log().Contains(LogLevel::Error, "sprite placeholder")) << world.log().Joined();
}

// An outline is the stroke along the inside of the shape's edge; the middle and the outside stay clear.
TEST_F(PlaceholderShapes, AnOutlineIsAStrokeOfItsWidthWithAHollowMiddle) {
  struct Case {
    const char* shape;
    std::vector<Point> stroke, hollow;
  };
  // 120 x 120 with a stroke of 8: the edge's first 8 pixels inward.
  const Case cases[] = {
      {"rectangle", {{1, 60}, {118, 60}, {60, 1}, {60, 118}, {6, 6}}, {{60, 60}, {10, 60}, {60, 110}}},
      {"circle", {{60, 2}, {60, 117}, {2, 60}, {117, 60}}, {{60, 60}, {60, 11}, {11, 60}}},
      {"triangle", {{60, 2}, {3, 1}, {116, 1}}, {{60, 40}, {60, 12}}},
      {"rhombus", {{60, 3}, {3, 60}, {116, 60}}, {{60, 60}, {30, 60}}},
  };
  const Color32 ink{0x3D, 0x40, 0x5B, 255};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    auto sprite = Load("outline" + std::to_string(index++),
                       std::string(R"({"size": [120, 120], "color": "#3D405B", "outline": 8, "label": "",)") +
                           R"( "shape": ")" + c.shape + "\"}");
    ASSERT_TRUE(sprite && sprite->texture) << world.log().Joined();
    const Texture2D& t = *sprite->texture;
    for (auto [x, y] : c.stroke) EXPECT_EQ(t.GetPixel32(x, y), ink) << "stroke " << x << "," << y;
    for (auto [x, y] : c.hollow) EXPECT_EQ(t.GetPixel32(x, y).a, 0) << "hollow " << x << "," << y;
  }
  // The circle's stroke is a ring: its area is that of the disc less the disc 8 pixels smaller.
  auto ring = Load(
      "ring", R"({"size": [120, 120], "color": "#3D405B", "outline": 8, "label": "", "shape": "circle"})");
  ASSERT_TRUE(ring && ring->texture);
  EXPECT_NEAR(CoveredArea(*ring->texture), 3.14159 * (60 * 60 - 52 * 52), 30);
}

// The label: the name by default, another text when given, none when empty; on a shape it is written in
// the shape, and on an outline in the stroke's colour, where the hollow middle shows it on any ground.
TEST_F(PlaceholderShapes, TheLabelIsTheNameUnlessGivenAndIsWrittenWhereItShows) {
  const Color32 light{255, 238, 136, 255};
  auto named = Load("tree", R"({"size": [240, 120], "color": "#FFEE88", "shape": "ellipse"})");
  auto same =
      Load("other", R"({"size": [240, 120], "color": "#FFEE88", "shape": "ellipse", "label": "tree"})");
  auto bush =
      Load("bush", R"({"size": [240, 120], "color": "#FFEE88", "shape": "ellipse", "label": "bush"})");
  auto none = Load("none", R"({"size": [240, 120], "color": "#FFEE88", "shape": "ellipse", "label": ""})");
  ASSERT_TRUE(named && same && bush && none);
  EXPECT_EQ(named->texture->pixels(), same->texture->pixels());
  EXPECT_NE(named->texture->pixels(), bush->texture->pixels());
  auto inkIn = [](const Texture2D& t, Color32 ink) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        const Color32 p = t.GetPixel32(x, y);
        n += p.a == 255 && std::abs(p.r - ink.r) + std::abs(p.g - ink.g) + std::abs(p.b - ink.b) < 100;
      }
    return n;
  };
  EXPECT_GT(inkIn(*named->texture, {0, 0, 0, 255}), 40);
  EXPECT_EQ(inkIn(*none->texture, {0, 0, 0, 255}), 0);
  EXPECT_EQ(none->texture->GetPixel32(120, 60), light);

  // The hollow middle of an outline carries the label in the stroke's colour.
  auto hollow = Load("ring", R"({"size": [240, 240], "color": "#3D405B", "shape": "circle", "outline": 6})");
  auto empty =
      Load("ring_plain",
           R"({"size": [240, 240], "color": "#3D405B", "shape": "circle", "outline": 6, "label": ""})");
  ASSERT_TRUE(hollow && empty);
  int written = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 40; x < 200; ++x) {
      EXPECT_EQ(empty->texture->GetPixel32(x, y).a, 0);
      const Color32 p = hollow->texture->GetPixel32(x, y);
      if (p.a > 128) {
        ++written;
        EXPECT_EQ((Color32{p.r, p.g, p.b, 255}), (Color32{0x3D, 0x40, 0x5B, 255}));
      }
    }
  EXPECT_GT(written, 40);
  // A triangle's label sits in its wide lower part, inside the shape.
  auto roof = Load("roof", R"({"size": [300, 300], "color": "#FFEE88", "shape": "triangle"})");
  ASSERT_TRUE(roof);
  int outsideInk = 0, insideInk = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      const Color32 p = roof->texture->GetPixel32(x, y);
      if (p.a == 0) continue;
      const bool dark = p.r < 128;
      const bool inShape = y < 2 * std::min(x, 299 - x) - 4;
      if (dark) (inShape ? insideInk : outsideInk) += 1;
    }
  EXPECT_GT(insideInk, 40);
  EXPECT_EQ(outsideInk, 0);
}

// Every pixel of a drawn shape carries the shape's coverage of that pixel, deep inside, along the edge
// and outside alike, filled or stroked, in a box whose sides are not multiples of anything.
TEST(PlaceholderShapePicture, EveryPixelIsTheShapesCoverageOfIt) {
  constexpr int kW = 203, kH = 101;
  const Color32 fill{200, 40, 90, 255};
  for (int s = 0; s <= static_cast<int>(PlaceholderShape::RoundedRectangle); ++s) {
    for (float outline : {0.0f, 5.0f, 30.0f}) {
      const PlaceholderShapeStyle style{static_cast<PlaceholderShape>(s), 120.0f, outline};
      if (style.shape == PlaceholderShape::Rectangle && outline == 0) continue;  // the whole box
      SCOPED_TRACE(std::to_string(s) + " outline " + std::to_string(outline));
      const PlacedShape placed(style, Rect(0, 0, kW, kH));
      auto t = MakePlaceholderPicture(kW, kH, fill, "", style);
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const int want = static_cast<int>(std::lround(255 * placed.Coverage(Vec2(x + 0.5f, y + 0.5f))));
          wrong += t->GetPixel32(x, y).a != want;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// Drawing straight from code: the same shape at a size too large for a texture's pixels stays the plain
// fill, and a shape in a box too small for glyphs is drawn without them.
TEST(PlaceholderShapePicture, ShapesAtTheEdgesOfSizeStaySafe) {
  const Color32 fill{10, 200, 90, 255};
  auto huge = MakePlaceholderPicture(Texture2D::kMaxSide + 1, 4, fill, "tree", {PlaceholderShape::Circle});
  EXPECT_EQ(huge->width(), Texture2D::kMaxSide + 1);
  auto dot = MakePlaceholderPicture(1, 1, fill, "a long name", {PlaceholderShape::Circle});
  ASSERT_EQ(dot->width(), 1);
  EXPECT_GT(dot->GetPixel32(0, 0).a, 128);
  auto line = MakePlaceholderPicture(300, 3, fill, "a long name", {PlaceholderShape::Star, 90, 2});
  ASSERT_EQ(line->height(), 3);
  for (int x = 0; x < 300; ++x) EXPECT_LE(line->GetPixel32(x, 1).r, fill.r);
}

}  // namespace
