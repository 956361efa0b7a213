// Pictures that stand in for art not made yet: the "x.png.sprite" descriptor alone gives the address a
// picture of its size and colour with its name on it; a descriptor that cannot say so fails to load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/TestWorld.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/PlaceholderPicture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Checks the pictures drawn from a size, a fill colour and a name, first by calling the drawing
// and fitting functions directly and then by loading descriptor files through the asset system.
// The direct tests count pixels nearer to the ink than to the fill, row band by row band, to show
// where the name lies. The loading tests write descriptors into a content root inside the test
// world's data directory, then compare the sprite, the error text and the log. That log is shared
// by a whole test, so checks that a message is absent depend on what was loaded before them.
constexpr Color32 kBlackInk{0, 0, 0, 255}, kWhiteInk{255, 255, 255, 255};

// Sums the differences of the three colour channels and leaves alpha out; black to white gives 3 *
// 255 = 765.
int Distance(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Pixels of rows [fromY, toY) nearer to the ink than to the fill.
int InkPixels(const Texture2D& t, int fromY, int toY, Color32 fill, Color32 ink) {
  // A pixel as near to the fill as to the ink is not counted, and neither is a faint glyph edge. A
  // count of 0 therefore means no clear ink, not that the rows are exactly the fill.
  int n = 0;
  for (int y = fromY; y < toY; ++y)
    for (int x = 0; x < t.width(); ++x)
      n += Distance(t.GetPixel32(x, y), ink) < Distance(t.GetPixel32(x, y), fill);
  return n;
}

TEST(PlaceholderPicture, NameIsWrittenAcrossTheMiddleInInkThatStandsOutFromTheFill) {
  struct Case {
    const char* what;
    Color32 fill, ink;
  };
  // Mid red is the close call: by Distance it is 280 from black and 485 from white, and it is
  // expected to take white ink.
  const Case cases[] = {{"light yellow", {255, 238, 136, 255}, kBlackInk},
                        {"dark blue", {34, 51, 102, 255}, kWhiteInk},
                        {"mid red", {200, 40, 40, 255}, kWhiteInk},
                        {"white", {255, 255, 255, 255}, kBlackInk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NameColorOn(c.fill), c.ink);
    auto t = MakePlaceholderPicture(240, 120, c.fill, "tree");
    ASSERT_EQ(t->width(), 240);
    ASSERT_EQ(t->height(), 120);
    // The four corners, then a point near the middle of each side. The name may take nine tenths
    // of the width, 216 of 240, which leaves 12 columns free on either side, so x 3 and 236 must
    // be bare.
    for (auto [x, y] :
         {std::pair{0, 0}, {239, 0}, {0, 119}, {239, 119}, {120, 5}, {120, 114}, {3, 60}, {236, 60}})
      EXPECT_EQ(t->GetPixel32(x, y), c.fill) << x << "," << y;
    // The name's line is at most a quarter of the height, centred: rows 45..75.
    EXPECT_GT(InkPixels(*t, 45, 75, c.fill, c.ink), 40);
    // Rows 40 to 44 and 75 to 79 go unchecked, which leaves a little room for glyphs that reach
    // past their line.
    EXPECT_EQ(InkPixels(*t, 0, 40, c.fill, c.ink), 0);
    EXPECT_EQ(InkPixels(*t, 80, 120, c.fill, c.ink), 0);
  }
  // Different names read differently.
  auto tree = MakePlaceholderPicture(240, 120, {34, 51, 102, 255}, "tree");
  auto bush = MakePlaceholderPicture(240, 120, {34, 51, 102, 255}, "bush");
  // Size and fill are the same for both, so only the written name can make the pixels differ.
  EXPECT_NE(tree->pixels(), bush->pixels());
}

TEST(PlaceholderPicture, TheInstalledFontWritesTheNameInsideThePictureToo) {
  // The font is switched on only when a font path was found, and a successful switch applies to
  // Text as a whole until it is undone at the end of the test.
  if (!FontFace::FindCjkFontPath() || !Text::UseInstalledFont()) GTEST_SKIP() << "no CJK font installed";
  const Color32 fill{255, 238, 136, 255};
  // Latin, Chinese with a space, and letters with tall strokes and descenders. The bands are
  // looser than in the test above, ink within rows 40 to 80 and none before 35 or from 85 on.
  for (const char* name : {"tree", "第一课 森林", "Wg|jq"}) {
    SCOPED_TRACE(name);
    auto t = MakePlaceholderPicture(240, 120, fill, name);
    EXPECT_GT(InkPixels(*t, 40, 80, fill, kBlackInk), 40);
    EXPECT_EQ(InkPixels(*t, 0, 35, fill, kBlackInk), 0);
    EXPECT_EQ(InkPixels(*t, 85, 120, fill, kBlackInk), 0);
  }
  // The checks in the loop are EXPECT, which carry on after a failure, so this line is still
  // reached. An ASSERT there would return first and leave the installed font in use for later
  // tests.
  Text::UseFallbackMetrics();
}

TEST(PlaceholderPicture, PicturesTooSmallForLegibleGlyphsStayPlainAndKeepTheFillAlpha) {
  const Color32 fill{10, 200, 90, 128};
  // Each size starves the name in its own way: a quarter of 12 rows is a line of 3 pixels, and
  // nine tenths of 12 columns is under 11 pixels for 32 characters.
  for (auto [w, h] : {std::pair{1, 1}, {8, 8}, {300, 12}, {12, 300}}) {
    auto t = MakePlaceholderPicture(w, h, fill, "a rather long name for a picture");
    ASSERT_EQ(t->width(), w);
    ASSERT_EQ(t->height(), h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(t->GetPixel32(x, y), fill) << w << "x" << h << " at " << x << "," << y;
  }
}

// The placement the picture and the stand-in without pixels share: the largest size within a quarter of
// the height and nine tenths of the width, the line's box centred in the box wherever the box is.
TEST(PlaceholderPicture, NameFitsAQuarterOfTheHeightAndNineTenthsOfTheWidthCentred) {
  // heightBound tells which of the two limits the name is expected to reach exactly; the other
  // then only has to hold.
  struct Case {
    const char* what;
    const char* name;
    Rect box;
    bool heightBound;
  };
  // For the wide box the height allows 25 pixels and "tree" stays far below the 900 allowed
  // across. For the tall box the height would allow 100, but the long name has to fit 90 across,
  // so the width decides.
  const Case cases[] = {{"wide box", "tree", Rect(0, 0, 1000, 100), true},
                        {"tall box", "a rather long name for a picture", Rect(0, 0, 100, 400), false},
                        {"box off the origin", "bus_wheel", Rect(-50, 20, 300, 80), true},
                        {"small box", "Wg|jq", Rect(7.5f, -3, 20, 60), false}};
  constexpr float kReference = PlaceholderNameFit::kReferencePixels;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto fit = FitPlaceholderName(c.name, c.box);
    ASSERT_TRUE(fit);
    ASSERT_EQ(fit->layout.lineCount(), 1);
    // The layout is measured at the reference size, so its lengths have to be multiplied by the
    // scale to be compared with the box.
    const float width = fit->layout.preferredWidth() * fit->scale;
    const float lineHeight = fit->layout.lines()[0].height * fit->scale;
    EXPECT_LE(kReference * fit->scale, c.box.height * 0.25f + 1e-3f);
    EXPECT_LE(width, c.box.width * 0.9f + 1e-3f);
    if (c.heightBound)
      EXPECT_NEAR(kReference * fit->scale, c.box.height * 0.25f, 1e-3f);
    else
      EXPECT_NEAR(width, c.box.width * 0.9f, 1e-3f);
    EXPECT_NEAR(fit->origin.x + width * 0.5f, c.box.center().x, 1e-3f);
    // The origin is the line's left end at its top, with y growing upwards, so the centre lies
    // half a line height below it. For the box off the origin the centre is (-50 + 150, 20 + 40) =
    // (100, 60).
    EXPECT_NEAR(fit->origin.y - lineHeight * 0.5f, c.box.center().y, 1e-3f);
  }
  // An empty name, or a side that is zero or negative, gives no fit at all, so the result has to
  // be tested before it is used.
  for (auto [name, box] : {std::pair{"", Rect(0, 0, 100, 100)},
                           {"tree", Rect(0, 0, 0, 100)},
                           {"tree", Rect(0, 0, 100, 0)},
                           {"tree", Rect(0, 0, -5, 100)}})
    EXPECT_FALSE(FitPlaceholderName(name, box)) << "'" << name << "' in " << box.width << "x" << box.height;
}

// A side wider than a texture holds pixels for still gives the picture of its fill, as large as asked.
TEST(PlaceholderPicture, PicturesBeyondATexturesLargestSideStayPlain) {
  const Color32 fill{255, 238, 136, 255};
  for (auto [w, h] : {std::pair{Texture2D::kMaxSide + 1, 40}, {40, Texture2D::kMaxSide + 1}}) {
    auto t = MakePlaceholderPicture(w, h, fill, "tree");
    ASSERT_EQ(t->width(), w);
    ASSERT_EQ(t->height(), h);
    EXPECT_EQ(InkPixels(*t, 0, h, fill, kBlackInk), 0) << w << "x" << h;
    // The middle is where a name would stand, and here the pixel must equal the fill, which the
    // count above does not demand.
    EXPECT_EQ(t->GetPixel32(w / 2, h / 2), fill) << w << "x" << h;
  }
}

// Gives each test a content root of its own. The root is added before any file exists, and the
// tests write descriptors as they go, even after other assets have been loaded.
class PlaceholderSprites : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    dir_ = world.dataDir().path() / "content";
    world.AddContentRoot(dir_.string());
  }
  void Write(const std::string& address, const std::string& bytes) {
    std::filesystem::create_directories((dir_ / address).parent_path());
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // an asset is asked for. Binary mode keeps the bytes as given.
    std::ofstream(dir_ / address, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
};

TEST_F(PlaceholderSprites, DescriptorAloneLoadsAsAPictureOfItsSizeAndColourWithItsSettings) {
  // Only the descriptor is written; no tree.png ever exists on disk.
  Write("Art/tree.png.sprite",
        R"({"size": [240, 120], "color": "#223366", "pivot": [0, 0], "border": [4, 4, 4, 4]})");
  Write("Art/sky.jpg.sprite", R"({"size": [64, 32], "color": [1, 0.5, 0]})");
  Write("Art/notes.txt.sprite", R"({"size": [64, 32], "color": "#FFFFFF"})");
  auto& assets = world.runtime().assets();
  EXPECT_TRUE(assets.Exists("Art/tree.png"));
  auto tree = assets.LoadAs<Sprite>("Art/tree.png");
  ASSERT_TRUE(tree);
  ASSERT_TRUE(tree->texture);
  EXPECT_EQ(tree->name, "tree");
  EXPECT_EQ(tree->address, "Art/tree.png");
  EXPECT_EQ(tree->texture->width(), 240);
  EXPECT_EQ(tree->texture->height(), 120);
  EXPECT_EQ(tree->rect, Rect(0, 0, 240, 120));
  EXPECT_EQ(tree->pivot, Vec2(0, 0));
  EXPECT_EQ(tree->border, Vec4(4, 4, 4, 4));
  EXPECT_EQ(tree->texture->GetPixel32(2, 2), (Color32{0x22, 0x33, 0x66, 255}));
  EXPECT_GT(InkPixels(*tree->texture, 45, 75, {0x22, 0x33, 0x66, 255}, kWhiteInk), 40);
  // Has to come before the bush below, whose load logs this very warning.
  EXPECT_FALSE(world.log().Contains("is missing")) << world.log().Joined();

  auto sky = assets.LoadAs<Sprite>("Art/sky.jpg");
  ASSERT_TRUE(sky && sky->texture);
  EXPECT_EQ(sky->rect, Rect(0, 0, 64, 32));
  // The channel 0.5 becomes 127.5 of 255 and rounds up to 128; with three channels given, alpha is
  // full.
  EXPECT_EQ(sky->texture->GetPixel32(0, 0), (Color32{255, 128, 0, 255}));

  // A side file that gives neither size nor colour leaves its picture to the stand-in without pixels,
  // with its settings.
  Write("Art/bush.png.sprite", R"({"pivot": [0, 1]})");
  EXPECT_TRUE(assets.Exists("Art/bush.png"));
  auto bush = assets.LoadAs<Sprite>("Art/bush.png");
  ASSERT_TRUE(bush);
  EXPECT_EQ(bush->texture, nullptr);
  EXPECT_EQ(bush->name, "bush");
  // With no size in the descriptor the sprite falls back to 100 by 100, while the pivot is still
  // taken from it.
  EXPECT_EQ(bush->rect.size(), Vec2(100, 100));
  EXPECT_EQ(bush->pivot, Vec2(0, 1));
  EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "'Art/bush.png' is missing")) << world.log().Joined();

  // Read by its own address the descriptor is its bytes; only picture addresses take one.
  auto side = assets.LoadAs<TextAsset>("Art/tree.png.sprite");
  ASSERT_TRUE(side);
  EXPECT_NE(side->text().find("\"size\""), std::string::npos);
  // Its descriptor is complete, with size and colour, so the .txt address alone is what rules it
  // out.
  EXPECT_FALSE(assets.Exists("Art/notes.txt"));
  EXPECT_FALSE(assets.Load("Art/notes.txt", nullptr));
}

TEST_F(PlaceholderSprites, DescriptorsThatCannotSayWhatToDrawAreLoggedAndFailToLoad) {
  struct Case {
    const char* name;
    const char* json;
    const char* why;
  };
  // After the first two entries, each has a single absent or unfit field and the rest in order, so
  // the message can only concern that field. The size 4097 is one past the limit of 4096.
  const Case cases[] = {
      {"cut_short", R"({"size": [10, 10], "color": )", "is not valid JSON"},
      {"a_list", R"([10, 10])", "is not a JSON object"},
      {"no_size", R"({"color": "#FFFFFF"})", "needs \"size\""},
      {"negative", R"({"size": [-4, 10], "color": "#FFFFFF"})", "\"size\" needs two whole numbers"},
      {"zero", R"({"size": [10, 0], "color": "#FFFFFF"})", "\"size\" needs two whole numbers"},
      {"fraction", R"({"size": [10.5, 10], "color": "#FFFFFF"})", "\"size\" needs two whole numbers"},
      {"huge", R"({"size": [100000, 10], "color": "#FFFFFF"})",
       "\"size\" needs two whole numbers of pixels from 1 to 4096"},
      {"huge_square", R"({"size": [4097, 4097], "color": "#FFFFFF"})",
       "\"size\" needs two whole numbers of pixels from 1 to 4096"},
      {"text_size", R"({"size": "10x10", "color": "#FFFFFF"})", "\"size\" needs [width, height]"},
      {"three_sides", R"({"size": [1, 2, 3], "color": "#FFFFFF"})", "\"size\" needs [width, height]"},
      {"one_side", R"({"size": [10], "color": "#FFFFFF"})", "\"size\" needs [width, height]"},
      {"named_sides", R"({"size": {"w": 10, "h": 10}, "color": "#FFFFFF"})",
       "\"size\" needs [width, height]"},
      {"size_of_text", R"({"size": ["10", 10], "color": "#FFFFFF"})", "\"size\" needs two whole numbers"},
      {"no_colour", R"({"size": [10, 10]})", "needs \"color\""},
      {"bad_hex", R"({"size": [10, 10], "color": "#GG0000"})", "\"color\" needs"},
      {"short_hex", R"({"size": [10, 10], "color": "#FFF"})", "\"color\" needs"},
      {"colour_name", R"({"size": [10, 10], "color": "red"})", "\"color\" needs"},
      {"bright", R"({"size": [10, 10], "color": [2, 0, 0]})", "\"color\" needs"},
      {"two_channels", R"({"size": [10, 10], "color": [1, 0]})", "\"color\" needs"},
      {"colour_number", R"({"size": [10, 10], "color": 16777215})", "\"color\" needs"},
      {"blob", R"({"size": [40, 40], "color": "#FFFFFF", "shape": "blob"})",
       "has an unknown \"shape\" \"blob\" (one of: rectangle, square, circle"},
      {"capital", R"({"size": [40, 40], "color": "#FFFFFF", "shape": "Circle"})",
       "has an unknown \"shape\" \"Circle\""},
      {"number_shape", R"({"size": [40, 40], "color": "#FFFFFF", "shape": 3})", "has an unknown \"shape\" 3"},
      {"no_angle", R"({"size": [40, 40], "color": "#FFFFFF", "shape": "sector", "angle": 0})",
       "\"angle\" needs degrees above 0 and up to 360, not 0"},
      {"wide_angle", R"({"size": [40, 40], "color": "#FFFFFF", "shape": "arc", "angle": 400})",
       "\"angle\" needs degrees above 0 and up to 360"},
      {"text_angle", R"({"size": [40, 40], "color": "#FFFFFF", "shape": "arc", "angle": "90"})",
       "\"angle\" needs degrees"},
      {"thin", R"({"size": [40, 40], "color": "#FFFFFF", "shape": "circle", "outline": 0})",
       "\"outline\" needs a stroke width in pixels above 0, not 0"},
      {"negative_outline", R"({"size": [40, 40], "color": "#FFFFFF", "shape": "circle", "outline": -2})",
       "\"outline\" needs a stroke width"},
      {"text_outline", R"({"size": [40, 40], "color": "#FFFFFF", "outline": true})",
       "\"outline\" needs a stroke width"},
      {"number_label", R"({"size": [40, 40], "color": "#FFFFFF", "label": 5})",
       "\"label\" needs a text, not 5"},
  };
  auto& assets = world.runtime().assets();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The world and its log serve all the cases, so each needs a name of its own; otherwise a
    // message from one could satisfy the check of another.
    const std::string address = std::string("Art/") + c.name + ".png";
    Write(address + ".sprite", c.json);
    std::string error;
    EXPECT_EQ(assets.Load(address, &error), nullptr);
    // A failure is reported twice: the caller's error names the picture's address, while the log
    // names the descriptor and gives the reason.
    EXPECT_NE(error.find("could not be loaded: " + address), std::string::npos) << error;
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "sprite placeholder '" + address + ".sprite' " + c.why))
        << world.log().Joined();
  }
  // No stand-in of the missing-file kind covered for them.
  EXPECT_FALSE(world.log().Contains("is missing"));
}

}  // namespace
