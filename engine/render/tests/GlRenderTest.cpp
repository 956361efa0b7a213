// What the OpenGL ES renderer draws, read back headless from Mesa's software rasteriser.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/Packer.h"
#include "engine/assets/tests/Files.h"
#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/camera/Screen.h"
#include "engine/platform/JpegEncoder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/tests/FakeWindow.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScratchMask.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::render;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

// Expected colours for the pixel checks. Black is what the screen shows where nothing is drawn, so
// it marks the spots a shape must not reach.
constexpr Color32 kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

// The function-local static creates the headless renderer on the first call and hands the same one
// to later tests. A null result is kept too, so without OpenGL ES the tests skip instead of trying
// again. Because it is shared, its upload and clear counters carry over from test to test, and
// checks must compare differences.
std::shared_ptr<GlRenderer> SharedRenderer() {
  static std::shared_ptr<GlRenderer> renderer = GlRenderer::CreateHeadless();
  return renderer;
}

// Compares red, green and blue with a slack of 3 steps each, so 128 accepts 125 to 131 and
// rounding in blending does not fail a test. Alpha is ignored; tests that care about it read the
// pixel and compare it with EXPECT_EQ.
bool Near(Color32 a, Color32 b) {
  constexpr int tolerance = 3;
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Str(Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// The frame expression is evaluated once for the check and again only when a failure message is
// built. Passing Frame() directly therefore works, but a failing check renders again for its
// message. A braced colour must be wrapped in parentheses, or the preprocessor splits it at its
// commas.
#define EXPECT_PIXEL(frame, x, y, color)                                                                      \
  EXPECT_PRED2(Near, (frame).GetPixel32(x, y), color) << "at " << (x) << "," << (y) << " got "             \
                                                        << Str((frame).GetPixel32(x, y)) << " want " << Str(color)

// Base for the pixel tests: a test builds objects in the world, calls Frame to draw and read back,
// then probes single pixels. Coordinates count from the bottom-left corner of the screen. Probes
// sit a few pixels to either side of an expected edge, so that a shape of the wrong size or in the
// wrong place fails.
class GlRender : public engine::testing::WorldTest {
 protected:
  // Installs the shared renderer before each test body. GTEST_SKIP returns from this function
  // alone, so a derived SetUp has to check IsSkipped before it goes on.
  void SetUp() override {
    renderer = SharedRenderer();
    if (!renderer) GTEST_SKIP() << "no headless OpenGL ES here";
    system = RenderSystem::Current();
    system->SetBackend(renderer);
  }
  // Draws the world now and reads the screen back, so changes made since the last call show up. It
  // uses EXPECT because the ASSERT macros need a function returning void; a failed read records
  // the failure and yields a default texture.
  Texture2D Frame() {
    system->RenderNow();
    auto t = renderer->ReadScreen();
    EXPECT_TRUE(t.has_value());
    return t ? std::move(*t) : Texture2D();
  }
  Canvas* Overlay() { return MakeCanvas("Canvas"); }
  // Makes a sprite over a whole single-colour texture. Tests mostly pass white, so that the colour
  // set on the renderer comes out unchanged. In world space 100 px make one unit.
  static std::shared_ptr<Sprite> Solid(int w, int h, Color32 c) {
    return Sprite::Create(std::make_shared<Texture2D>(w, h, c));
  }
  // The camera stands at z = -10, looking at sprites placed at z = 0. The orthographic size is
  // half the visible height: 5 shows 10 units, which on 1080 lines is 108 px a unit. The
  // background is opaque black unless a test changes it.
  Camera* MakeCamera(const std::string& name, float orthoSize = 5) {
    auto* cam = world.CreateWith<Camera>(name);
    cam->transform().SetPosition({0, 0, -10});
    cam->orthographicSize = orthoSize;
    cam->backgroundColor = Color(0, 0, 0, 1);
    return cam;
  }
  std::shared_ptr<GlRenderer> renderer;
  RenderSystem* system = nullptr;
};

TEST_F(GlRender, ImageAtAKnownRectAndLaterSiblingsOnTop) {
  Canvas* canvas = Overlay();
  // Positions are centres: 400, 300 with size 200 x 100 covers 300..500 x 250..350. The blue image
  // covers 450..550, so the two share 450..500.
  AddImage(&canvas->object(), "Red", {400, 300}, {200, 100})->color = Color::Red();
  AddImage(&canvas->object(), "Blue", {500, 300}, {100, 100})->color = Color::Blue();
  const Texture2D f = Frame();
  ASSERT_EQ(f.width(), 1920);
  ASSERT_EQ(f.height(), 1080);
  EXPECT_PIXEL(f, 320, 300, kRed);
  EXPECT_PIXEL(f, 301, 251, kRed);
  EXPECT_PIXEL(f, 298, 300, kBlack);
  EXPECT_PIXEL(f, 400, 352, kBlack);
  EXPECT_PIXEL(f, 480, 300, kBlue);  // the later sibling covers the overlap
  EXPECT_PIXEL(f, 540, 300, kBlue);
}

// The group's alpha must multiply into the child's: red at 0.5 over opaque blue gives 255 * 0.5 =
// 127.5 in both channels, seen as 128 red and 127 blue.
TEST_F(GlRender, CanvasGroupAtHalfBlendsWithWhatIsBelow) {
  Canvas* canvas = Overlay();
  AddImage(&canvas->object(), "Blue", {300, 300}, {200, 200})->color = Color::Blue();
  SceneObject* group = &Place(&canvas->object(), "Group", {300, 300}, {200, 200})->object();
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  // A child's position counts from its parent's bottom-left corner, so 100, 100 in a 200 x 200
  // group is the group's centre and lands at 300, 300 on the screen.
  AddImage(group, "Red", {100, 100}, {200, 200})->color = Color::Red();
  const Texture2D f = Frame();
  EXPECT_PIXEL(f, 300, 300, (Color32{128, 0, 127, 255}));
}

TEST_F(GlRender, SlicedImageKeepsItsCornersAtAnySize) {
  // A 30 x 30 picture: a green ring 10 px wide around a red centre.
  auto tex = std::make_shared<Texture2D>(30, 30, kGreen);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) tex->SetPixel32(x, y, kRed);
  auto sprite = Sprite::Create(tex);
  sprite->border = {10, 10, 10, 10};
  Canvas* canvas = Overlay();
  Image* small = AddImage(&canvas->object(), "Small", {200, 200}, {60, 60});
  Image* wide = AddImage(&canvas->object(), "Wide", {800, 200}, {600, 80});
  for (Image* img : {small, wide}) {
    img->sprite = sprite;
    img->type = Image::Type::Sliced;
  }
  const Texture2D f = Frame();
  // Small: 170..230; the ring stays 10 px wide.
  EXPECT_PIXEL(f, 174, 200, kGreen);
  // Tells slicing from plain stretching. Stretched to 60 px the picture would double and the ring
  // would reach 190, leaving this pixel green; sliced, the ring ends at 180.
  EXPECT_PIXEL(f, 186, 200, kRed);
  EXPECT_PIXEL(f, 200, 225, kGreen);
  // Wide: 500..1100 x 160..240.
  EXPECT_PIXEL(f, 504, 200, kGreen);
  // Stretched 20 times, the ring would be 200 px wide and cover this pixel. Sliced, it ends at 510
  // on the left and starts again at 1090 on the right.
  EXPECT_PIXEL(f, 540, 200, kRed);
  EXPECT_PIXEL(f, 1095, 200, kGreen);
  EXPECT_PIXEL(f, 1060, 200, kRed);
  EXPECT_PIXEL(f, 800, 164, kGreen);
  // The same check upwards: the lower border ends at 170, while a ring stretched by 80 / 30 would
  // reach about 187.
  EXPECT_PIXEL(f, 800, 175, kRed);
}

TEST_F(GlRender, TiledImageKeepsItsBordersAtTheEdgesAndRepeatsOnlyTheCentre) {
  // A 30 x 30 picture: a green ring 10 px wide around a centre whose left half is red, right half blue.
  auto tex = std::make_shared<Texture2D>(30, 30, kGreen);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) tex->SetPixel32(x, y, x < 15 ? kRed : kBlue);
  auto sprite = Sprite::Create(tex);
  sprite->border = {10, 10, 10, 10};
  Canvas* canvas = Overlay();
  // Less the 10 px borders, 130 x 50 leaves a centre of 110 x 30, which holds exactly 11 x 3 tiles
  // of 10 px. No tile is cut off, so the last one shows both its red and its blue half.
  Image* img = AddImage(&canvas->object(), "Tiles", {1000, 700}, {130, 50});
  img->sprite = sprite;
  img->type = Image::Type::Tiled;
  const Texture2D f = Frame();
  // The rect spans 935..1065 x 675..725; (x, y) below are offsets from its bottom-left corner.
  struct Probe {
    int x, y;
    Color32 color;
  };
  const Probe probes[] = {
      {2, 2, kGreen},      {127, 47, kGreen},  // corners
      {12, 25, kRed},      {17, 25, kBlue},    // the first centre tile
      {22, 25, kRed},      {37, 25, kBlue},    // the centre repeats every 10 px, borders not in between
      {112, 25, kRed},     {117, 25, kBlue},   // the last centre tile, right before the border
      {122, 25, kGreen},   {2, 25, kGreen},    // left and right borders at the edges
      {77, 45, kGreen},    {77, 5, kGreen},    // top and bottom borders run along the whole length
  };
  // Offset 37 shows why the tile colours matter: it lies 7 px into the tile at 30..40, in the blue
  // half. If the whole 30 px picture repeated instead, 37 would fall 7 px into the second copy and
  // hit its green border.
  for (const Probe& p : probes) EXPECT_PIXEL(f, 935 + p.x, 675 + p.y, p.color);
}

TEST_F(GlRender, RadialFillAtAQuarter) {
  Canvas* canvas = Overlay();
  Image* img = AddImage(&canvas->object(), "Dial", {500, 500}, {200, 200});
  img->color = Color::Red();
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Radial360;
  // With this origin and the direction left at its default, the first quarter of the sweep fills
  // the lower-left part of the dial. The probes lie 50 px from the centre on both axes, in the
  // middle of a quarter and away from the cut lines.
  img->fillOrigin = 0;
  img->SetFillAmount(0.25f);
  const Texture2D f = Frame();
  EXPECT_PIXEL(f, 450, 450, kRed);    // lower-left quarter
  EXPECT_PIXEL(f, 550, 450, kBlack);  // lower-right
  EXPECT_PIXEL(f, 450, 550, kBlack);  // upper-left
}

// Two ways to clip: an upright rectangle, and a mask that takes its shape from a rotated image.
// Both children are 400 x 400, centred in a parent of 100 x 100, so red outside the parent's shape
// means the clip did not work.
TEST_F(GlRender, RectMask2DAndARotatedMaskClipAChildThatSticksOut) {
  Canvas* canvas = Overlay();
  SceneObject* clip = &Place(&canvas->object(), "Clip", {400, 400}, {100, 100})->object();
  clip->AddComponent<RectMask2D>();
  AddImage(clip, "Child", {50, 50}, {400, 400})->color = Color::Red();

  auto* maskRect = Place(&canvas->object(), "Mask", {1200, 400}, {100, 100});
  maskRect->object().AddComponent<Image>();
  // The image still gives the mask its shape but is not drawn itself, so the red seen there comes
  // from the child.
  maskRect->object().AddComponent<Mask>()->showMaskGraphic = false;
  maskRect->SetLocalEulerAngles({0, 0, 45});
  AddImage(&maskRect->object(), "Child", {50, 50}, {400, 400})->color = Color::Red();
  const Texture2D f = Frame();
  EXPECT_PIXEL(f, 400, 400, kRed);
  EXPECT_PIXEL(f, 445, 445, kRed);
  EXPECT_PIXEL(f, 460, 400, kBlack);
  EXPECT_PIXEL(f, 400, 340, kBlack);
  // The rotated square reaches 70 px along the axes and 35 px along the diagonals.
  EXPECT_PIXEL(f, 1260, 400, kRed);
  EXPECT_PIXEL(f, 1200, 335, kRed);
  // Inside a square turned by 45 degrees the two distances from the centre add up to at most 50 *
  // 1.414 = 70.7. Here they are 45 + 45 = 90, so the pixel is outside, though an unrotated mask
  // would show it.
  EXPECT_PIXEL(f, 1245, 445, kBlack);
  EXPECT_PIXEL(f, 1280, 400, kBlack);
}

// Softness fades inwards from the edge of the clip. With 40 px, the left side rises from nothing
// at 500 to full red at 540, and the right side mirrors it.
TEST_F(GlRender, RectMask2DSoftnessFadesTheClippedEdges) {
  Canvas* canvas = Overlay();
  SceneObject* clip = &Place(&canvas->object(), "Clip", {600, 600}, {200, 200})->object();
  clip->AddComponent<RectMask2D>()->softness = {40, 0};  // soft left and right, hard top and bottom
  AddImage(clip, "Child", {100, 100}, {400, 400})->color = Color::Red();
  const Texture2D f = Frame();
  // The clip spans 500..700 x 500..700.
  EXPECT_PIXEL(f, 600, 600, kRed);
  EXPECT_PIXEL(f, 600, 502, kRed);  // no softness up and down
  EXPECT_PIXEL(f, 495, 600, kBlack);
  struct Probe {
    int x;
    int lo, hi;  // the red channel's range there
  };
  // On an even ramp the centre of pixel 520 is 20.5 / 40 of the way in, about 131, and that of
  // pixel 502 is 2.5 / 40, about 16. The ranges leave room around those values, and 545 is already
  // past the fade.
  for (const Probe& p : {Probe{520, 115, 140}, Probe{680, 115, 140}, Probe{502, 0, 20}, Probe{545, 250, 255}}) {
    const int red = f.GetPixel32(p.x, 600).r;
    EXPECT_GE(red, p.lo) << "at x " << p.x;
    EXPECT_LE(red, p.hi) << "at x " << p.x;
  }
}

// In a 960 x 600 window the screen is drawn at 960 x 540: positions, clips and soft edges at half size.
TEST_F(GlRender, AtAWindowsSizeTheScreenIsDrawnScaledToIt) {
  // The window offers 960 / 1920 = 0.5 across and 600 / 1080 = 0.56 up. The smaller factor wins,
  // which keeps the shape of the screen and gives 960 x 540.
  std::shared_ptr<GlRenderer> fitted = render::testsupport::RendererFor(960, 600);
  ASSERT_TRUE(fitted);
  system->SetBackend(fitted);
  Canvas* canvas = Overlay();
  AddImage(&canvas->object(), "Red", {400, 300}, {200, 100})->color = Color::Red();
  SceneObject* hard = &Place(&canvas->object(), "Hard", {1200, 400}, {100, 100})->object();
  hard->AddComponent<RectMask2D>();
  AddImage(hard, "Child", {50, 50}, {400, 400})->color = Color::Blue();
  SceneObject* soft = &Place(&canvas->object(), "Soft", {600, 600}, {200, 200})->object();
  soft->AddComponent<RectMask2D>()->softness = {40, 0};
  AddImage(soft, "Child", {100, 100}, {400, 400})->color = Color::Red();
  system->RenderNow();
  auto f = fitted->ReadScreen();
  ASSERT_TRUE(f);
  ASSERT_EQ(f->width(), 960);
  ASSERT_EQ(f->height(), 540);
  // At half size the red image covers 150..250 x 125..175, so 148 is just outside its left edge.
  EXPECT_PIXEL(*f, 200, 150, kRed);
  EXPECT_PIXEL(*f, 148, 150, kBlack);
  EXPECT_PIXEL(*f, 600, 200, kBlue);
  EXPECT_PIXEL(*f, 628, 200, kBlack);  // the clip ends at 625
  EXPECT_PIXEL(*f, 300, 300, kRed);
  // The soft clip now starts at 250 and its fade shrinks from 40 to 20 px, so 260 is halfway. A
  // fade left at 40 px would give only about a quarter of full red here.
  const int faded = f->GetPixel32(260, 300).r;  // 10 of the 20 soft pixels in
  EXPECT_GE(faded, 115);
  EXPECT_LE(faded, 140);
  // The screenshot path: off, the same list draws at the design size.
  fitted->fitToWindow = false;
  system->RenderNow();
  f = fitted->ReadScreen();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->width(), 1920);
  EXPECT_PIXEL(*f, 400, 300, kRed);
  // Gives the system the fixture's renderer again before the local one goes out of scope.
  system->SetBackend(renderer);
}

// The scaler's reference size stays at 1920 x 1080 while the screen changes, so the image must
// keep its relative place and size. At 1280 the factor is 2/3: the centre 480, 270 moves to 320,
// 180.
TEST_F(GlRender, ScreenSpaceCameraCanvasKeepsItsLogicalSpotAtAnyResolution) {
  for (Vec2 size : {Vec2(1920, 1080), Vec2(1280, 720)}) {
    SCOPED_TRACE(size.x);
    Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
    Camera* cam = MakeCamera("Cam");
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 5;
    auto* scaler = canvas->object().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    AddImage(&canvas->object(), "Red", {480, 270}, {192, 108})->color = Color::Red();
    world.Step();
    const Texture2D f = Frame();
    ASSERT_EQ(f.width(), static_cast<int>(size.x));
    const float k = size.x / 1920.0f;
    EXPECT_PIXEL(f, static_cast<int>(480 * k), static_cast<int>(270 * k), kRed);
    // In reference units the image covers 384..576 x 216..324. The black probes at x = 370 and y =
    // 330 sit just left of it and just above it, which catches a wrong size as well as a wrong
    // place.
    EXPECT_PIXEL(f, static_cast<int>(370 * k), static_cast<int>(270 * k), kBlack);
    EXPECT_PIXEL(f, static_cast<int>(480 * k), static_cast<int>(330 * k), kBlack);
    // Both objects go before the next size, so that the second pass does not also draw the canvas
    // and camera of the first.
    SceneObject::DestroyImmediate(&canvas->object());
    SceneObject::DestroyImmediate(&cam->object());
  }
}

// Counts pixels brighter than near-black, either inside the rectangle or outside it. Pixels are
// tested at their centres, so on whole-number edges each pixel falls clearly on one side.
int CountLit(const Texture2D& f, const Rect& r, bool inside) {
  int n = 0;
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x) {
      if (r.Contains({x + 0.5f, y + 0.5f}) != inside) continue;
      const Color32 c = f.GetPixel32(x, y);
      if (c.r > 8 || c.g > 8 || c.b > 8) ++n;
    }
  return n;
}

// Adds real glyphs to the fixture: its tests run only where a CJK font is installed and can be
// loaded.
class GlText : public GlRender {
 protected:
  void SetUp() override {
    GlRender::SetUp();
    // The skip in the base SetUp only left that function, so without this check the font would be
    // switched for a test that is not going to run.
    if (IsSkipped()) return;
    if (!FontFace::FindCjkFontPath() || !Text::UseInstalledFont()) GTEST_SKIP() << "no CJK font installed";
  }
  // The font choice is static in Text and would outlive the test. GoogleTest also calls TearDown
  // after a skipped SetUp, so the fallback metrics come back in that case too.
  void TearDown() override { Text::UseFallbackMetrics(); }
};

// Mixes Chinese and Latin letters in one string. The count outside covers the whole rest of the
// frame and must be exactly zero, so nothing else may be drawn in this test.
TEST_F(GlText, WelcomeTextDrawsInsideItsRectOnly) {
  Canvas* canvas = Overlay();
  auto* rt = Place(&canvas->object(), "Text", {600, 500}, {400, 80});
  auto* text = rt->object().AddComponent<Text>();
  text->text = "欢迎 Hello";
  text->fontSize = 40;
  const Texture2D f = Frame();
  const Rect r(400, 460, 400, 80);
  EXPECT_GT(CountLit(f, r, true), 400);
  EXPECT_EQ(CountLit(f, r, false), 0);
}

// Changes the text of the same component between two frames, so it also fails if glyphs drawn for
// the old words are kept. The loop covers the text's rectangle, 400..800 x 460..540.
TEST_F(GlText, DifferentWordsDrawDifferentPixels) {
  Canvas* canvas = Overlay();
  auto* text = Place(&canvas->object(), "Text", {600, 500}, {400, 80})->object().AddComponent<Text>();
  text->fontSize = 40;
  text->text = "ab";
  const Texture2D ab = Frame();
  text->text = "xy";
  const Texture2D xy = Frame();
  int differing = 0;
  for (int y = 460; y < 540; ++y)
    for (int x = 400; x < 800; ++x) differing += ab.GetPixel32(x, y) == xy.GetPixel32(x, y) ? 0 : 1;
  EXPECT_GT(differing, 100);
}

// A sprite without a texture is drawn as a flat box whose colour comes from its name. The fill is
// probed 6 px in from two corners of 250..350, away from the name written in the middle.
TEST_F(GlRender, MissingSpriteDrawsItsPlaceholderColour) {
  Canvas* canvas = Overlay();
  auto missing = Sprite::Create(nullptr, Rect(0, 0, 64, 64));
  missing->name = "Art/missing_tree";
  AddImage(&canvas->object(), "Tree", {300, 300}, {100, 100})->sprite = missing;
  const Texture2D f = Frame();
  const Color32 c = PlaceholderColor("Art/missing_tree");
  EXPECT_PIXEL(f, 256, 256, c);
  EXPECT_PIXEL(f, 344, 344, c);
  EXPECT_PIXEL(f, 240, 300, kBlack);
  // Its name is written across the middle in darker glyphs.
  int dark = 0;
  for (int x = 250; x < 350; ++x)
    for (int y = 290; y < 310; ++y) {
      const Color32 p = f.GetPixel32(x, y);
      // Counts a pixel as dark when its channel sum is below 60 % of the fill's, in whole numbers.
      // With a fill sum of 600, a pixel counts below 360.
      dark += (p.r + p.g + p.b) * 10 < (c.r + c.g + c.b) * 6 ? 1 : 0;
    }
  EXPECT_GT(dark, 20);
}

// Covers three outcomes of loading a JPEG address: a readable file shows its pixels, an absent
// file gives a placeholder sprite, and a file that cannot be decoded gives no sprite and one log
// line.
TEST_F(GlRender, JpegPicturesDrawTheirPixelsOrTheirPlaceholder) {
  const std::string dir = (world.dataDir().path() / "jpeg-content").string();
  std::filesystem::create_directories(dir + "/Art");
  std::vector<uint8_t> blue(16 * 16 * 4);
  // The buffer starts as zeros, so setting the third and fourth byte of each pixel makes it opaque
  // blue in RGBA order.
  for (size_t i = 0; i < blue.size(); i += 4) {
    blue[i + 2] = 255;
    blue[i + 3] = 255;
  }
  const std::vector<uint8_t> jpeg = platform::JpegEncoder::Encode(blue.data(), 16, 16, 95);
  ASSERT_FALSE(jpeg.empty());
  // The stream is a temporary, closed at the end of the statement, so the whole picture is on disk
  // before anything loads it.
  std::ofstream(dir + "/Art/sky.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  world.AddContentRoot(dir);
  auto& assets = world.runtime().assets();
  Canvas* canvas = Overlay();
  struct Case {
    const char* address;
    Vec2 at;
  };
  const Case cases[] = {{"Art/sky.jpg", {300, 300}}, {"Art/not_shot_yet.jpg", {700, 300}},
                        {"Art/not_shot_yet.jpeg", {1100, 300}}};
  for (const Case& c : cases) {
    auto sprite = assets.LoadAs<Sprite>(c.address);
    ASSERT_TRUE(sprite) << c.address;
    AddImage(&canvas->object(), c.address, c.at, {100, 100})->sprite = sprite;
  }
  std::ofstream(dir + "/Art/broken.jpg") << "not a jpeg";
  EXPECT_FALSE(assets.LoadAs<Sprite>("Art/broken.jpg"));
  EXPECT_EQ(world.log().Count("cannot decode JPEG 'Art/broken.jpg'"), 1u);
  const Texture2D f = Frame();
  EXPECT_PIXEL(f, 300, 300, kBlue);
  // The placeholder's colour comes from the bare file name, without folder or extension, so the
  // .jpg and the .jpeg address get the same one. The probe is 6 px in from the corner of the box.
  EXPECT_PIXEL(f, 656, 256, PlaceholderColor("not_shot_yet"));
  EXPECT_PIXEL(f, 1056, 256, PlaceholderColor("not_shot_yet"));
}

// A package whose picture exists only as its "tree.png.sprite" descriptor, read from the source folder
// or from the bundles packed from it (shipped with the app, or the built-in files of host mode, which
// needs no server while they are the active version).
class GlPlaceholderPicture : public GlRender, public ::testing::WithParamInterface<assets::PlayMode> {};

// Runs the same package through each play mode and expects the same picture. It writes a source
// folder, packs it where the mode needs bundles, initialises the package, loads the sprite, and
// then checks the drawn pixels.
TEST_P(GlPlaceholderPicture, FromAPackageDrawsAtItsSizeInItsColourWithItsName) {
  namespace fs = std::filesystem;
  const fs::path content = world.dataDir().path() / "content";
  const fs::path source = content / "PicturePackage";
  constexpr const char* kTree = "Assets/ProjectSpace/Art/tree.png";
  assets::testing::WriteFile(source / "package.json", R"({"name": "PicturePackage", "version": "1.0.0"})");
  assets::testing::WriteFile(source / (std::string(kTree) + ".sprite"),
                             R"({"size": [240, 120], "color": "#223366"})");
  // Editor simulation reads the source folder directly. The other modes need the bundles in place
  // under the content root before the package is initialised.
  if (GetParam() != assets::PlayMode::EditorSimulation) {
    const assets::PackResult packed = assets::Packer().Pack(source, content / "packages" / "PicturePackage");
    ASSERT_TRUE(packed.ok) << packed.error;
  }
  // This local hides the fixture's render system inside the test body. Frame is a member of the
  // fixture and still uses the render system.
  assets::AssetSystem& system = assets::AssetSystem::Current();
  system.SetContentRoot(content);
  auto package = system.CreatePackage("PicturePackage");
  assets::InitializeParameters parameters;
  parameters.mode = GetParam();
  if (GetParam() == assets::PlayMode::Host) {
    parameters.hostUrl = "http://127.0.0.1:9/PicturePackage";
    parameters.cacheRoot = world.dataDir().path() / "cache";
  }
  auto init = package->Initialize(parameters);
  // Loading is asynchronous and moves on as the world runs, so the test keeps running it until the
  // operation is done or the time limit is reached.
  ASSERT_TRUE(world.RunUntil([&] { return init->isDone(); }, 5.0));
  ASSERT_TRUE(init->succeeded()) << init->error();
  EXPECT_TRUE(package->Contains(kTree));
  auto handle = package->LoadAssetAsync<Sprite>(kTree);
  ASSERT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 5.0));
  ASSERT_TRUE(handle->succeeded()) << handle->error();
  auto tree = handle->GetAsset<Sprite>();
  ASSERT_TRUE(tree);
  // The runtime's own lookup must return the very same sprite object, not a second one loaded from
  // the same address.
  EXPECT_EQ(world.runtime().assets().LoadAs<Sprite>(kTree), tree);

  Canvas* canvas = Overlay();
  Image* image = AddImage(&canvas->object(), "Tree", {400, 300}, {10, 10});
  image->sprite = tree;
  // Needs the sprite in place first, because the size comes from it: the 10 x 10 rectangle becomes
  // the descriptor's 240 x 120 around the same centre.
  image->SetNativeSize();  // 280..520 x 240..360
  const Texture2D f = Frame();
  const Color32 fill{0x22, 0x33, 0x66, 255};
  for (auto [x, y] : {std::pair{281, 241}, {518, 241}, {281, 358}, {518, 358}, {400, 250}, {400, 350}})
    EXPECT_PIXEL(f, x, y, fill);
  for (auto [x, y] : {std::pair{278, 300}, {522, 300}, {400, 238}, {400, 362}}) EXPECT_PIXEL(f, x, y, kBlack);
  // The name in light glyphs across the middle, nowhere near the top and bottom edges.
  auto light = [&](int fromY, int toY) {
    int n = 0;
    for (int y = fromY; y < toY; ++y)
      for (int x = 280; x < 520; ++x) {
        const Color32 p = f.GetPixel32(x, y);
        n += p.r + p.g + p.b > 3 * 160 ? 1 : 0;
      }
    return n;
  };
  EXPECT_GT(light(285, 315), 40);
  EXPECT_EQ(light(240, 280), 0);
  EXPECT_EQ(light(320, 360), 0);
}

INSTANTIATE_TEST_SUITE_P(PlayModes, GlPlaceholderPicture,
                         ::testing::Values(assets::PlayMode::EditorSimulation, assets::PlayMode::Offline,
                                           assets::PlayMode::Host),
                         [](const ::testing::TestParamInfo<assets::PlayMode>& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter's name, so spaces are taken out of the mode's name.
                           std::string name = assets::PlayModeName(info.param);
                           std::erase(name, ' ');
                           return name;
                         });

TEST_F(GlRender, OverlappingSpritesShowTheHigherOrder) {
  MakeCamera("Main");
  auto sprite = Solid(100, 100, {255, 255, 255, 255});
  // The sprite with the higher order is created first. If creation order decided, green would end
  // up on top, so the test passes only when the sorting order counts.
  for (int order : {2, 1}) {
    auto* sr = world.CreateWith<SpriteRenderer>("S" + std::to_string(order));
    sr->sprite = sprite;
    sr->sortingOrder = order;
    sr->color = order == 2 ? Color::Red() : Color::Green();
    sr->transform().SetPosition({order == 2 ? 0.5f : 0.0f, 0, 0});
  }
  const Texture2D f = Frame();
  // 1 world unit = 108 px at orthographic size 5 on 1080 lines.
  EXPECT_PIXEL(f, 960 + 20, 540, kRed);
  EXPECT_PIXEL(f, 960 - 40, 540, kGreen);
}

// A camera draws into a texture and an overlay shows that texture in the same frame, so the camera
// has to be drawn first for the picture to appear on the screen.
TEST_F(GlRender, CameraIntoARenderTextureShowsTheSpriteWhereItStands) {
  Camera* cam = MakeCamera("Mirror");
  auto target = RenderTexture::New(534, 300);
  target->Create();
  cam->SetTargetTexture(target);
  auto* sr = world.CreateWith<SpriteRenderer>("Bus");
  sr->sprite = Solid(100, 100, {255, 255, 255, 255});
  sr->color = Color::Blue();
  sr->transform().SetPosition({2, 0, 0});
  // The screen shows the texture through a raw image.
  Canvas* canvas = Overlay();
  auto* raw = Place(&canvas->object(), "Raw", {960, 540}, {534, 300})->object().AddComponent<RawImage>();
  raw->SetTexture(target);
  const Texture2D f = Frame();
  auto pixels = renderer->ReadTarget(*target);
  ASSERT_TRUE(pixels.has_value());
  ASSERT_EQ(pixels->width(), 534);
  // 300 lines over 10 units: 30 px a unit; x = 2 is 60 px right of the centre.
  EXPECT_PIXEL(*pixels, 267 + 60, 150, kBlue);
  EXPECT_PIXEL(*pixels, 267, 150, kBlack);
  // The raw image starts at 960 - 267 = 693 and shows the texture at its own size, so texture
  // column 327 lands at 1020, again 60 px right of the centre.
  EXPECT_PIXEL(f, 960 - 267 + 327, 540, kBlue);
  EXPECT_PIXEL(f, 960, 540, kBlack);
  // Camera::Render draws on demand: move the sprite and render that camera alone.
  sr->transform().SetPosition({-2, 0, 0});
  cam->Render();
  pixels = renderer->ReadTarget(*target);
  EXPECT_PIXEL(*pixels, 267 - 60, 150, kBlue);
  // The sprite's former place must be black again, which shows that drawing on demand clears the
  // target and does not paint over the old picture.
  EXPECT_PIXEL(*pixels, 267 + 60, 150, kBlack);
}

// A video player streams its frames into a render texture: users of the target see the picture, and
// see it change when the picture's pixels do.
TEST_F(GlRender, APictureStreamedIntoARenderTextureIsWhatItsUsersShowAndRead) {
  auto target = RenderTexture::New(64, 32);
  auto picture = std::make_shared<Texture2D>(64, 32, kRed);
  target->SetStreamedPicture(picture);
  Canvas* canvas = Overlay();
  auto* raw = Place(&canvas->object(), "Video", {960, 540}, {640, 320})->object().AddComponent<RawImage>();
  raw->SetTexture(target);
  Texture2D f = Frame();
  EXPECT_PIXEL(f, 960, 540, kRed);
  EXPECT_PIXEL(f, 960 + 330, 540, kBlack);
  Texture2D copy(64, 32);
  // No camera has drawn into this target; the streamed picture alone must be enough for a read to
  // succeed.
  ASSERT_TRUE(copy.ReadPixels(*target, Rect(0, 0, 64, 32), 0, 0));
  EXPECT_PIXEL(copy, 32, 16, kRed);
  // The next frame of the video: same texture, new pixels.
  std::vector<uint8_t> blue;
  for (int i = 0; i < 64 * 32; ++i) blue.insert(blue.end(), {0, 0, 255, 255});
  // The texture object stays the same and only its pixels change. The next frame must notice this
  // and not show the red it drew before.
  ASSERT_TRUE(picture->SetPixelData(64, 32, blue));
  f = Frame();
  EXPECT_PIXEL(f, 960, 540, kBlue);
}

// Follows a render texture from undrawn to drawn: a read fails and leaves the snapshot as it was,
// then succeeds once the camera has rendered.
TEST_F(GlRender, SnapshotOfACameraIntoATexture) {
  Camera* cam = MakeCamera("Snap");
  auto target = RenderTexture::New(534, 300);
  cam->SetTargetTexture(target);
  auto* sr = world.CreateWith<SpriteRenderer>("Pest");
  sr->sprite = Solid(100, 100, {255, 255, 255, 255});
  sr->color = Color::Green();
  Texture2D snapshot(534, 300, Color32{9, 9, 9, 255});
  // Before anything drew into the render texture there is nothing to read.
  EXPECT_FALSE(snapshot.ReadPixels(*target, Rect(0, 0, 534, 300), 0, 0));
  // The grey start value is unlike anything the camera draws, so it shows which pixels a read has
  // not touched.
  EXPECT_EQ(snapshot.GetPixel32(267, 150), (Color32{9, 9, 9, 255}));
  cam->Render();
  const uint64_t revision = snapshot.revision();
  ASSERT_TRUE(snapshot.ReadPixels(*target, Rect(0, 0, 534, 300), 0, 0));
  // A successful read must raise the revision, the sign that the texture's pixels are new.
  EXPECT_GT(snapshot.revision(), revision);
  EXPECT_PIXEL(snapshot, 267, 150, kGreen);
  EXPECT_PIXEL(snapshot, 10, 10, kBlack);
  // A part copied to an offset, clipped at the edges.
  Texture2D part(100, 100, Color32{9, 9, 9, 255});
  // The 200 x 200 source goes to offset 50, 50 of a 100 x 100 texture, so only 50 x 50 pixels fit.
  // It also reaches row 340 of a target 300 high.
  ASSERT_TRUE(part.ReadPixels(*target, Rect(257, 140, 200, 200), 50, 50));
  // Pixel 55, 55 comes from 257 + 5, 140 + 5 = 262, 145. That lies on the sprite, which covers
  // 252..282 x 135..165.
  EXPECT_PIXEL(part, 55, 55, kGreen);
  EXPECT_EQ(part.GetPixel32(10, 10), (Color32{9, 9, 9, 255}));
}

// Reads one target into two formats. With alpha the clear background stays transparent; without it
// the same pixel must come out as opaque black.
TEST_F(GlRender, AnRgb24SnapshotIsOpaqueWhereTheRenderTextureIsClear) {
  Camera* cam = MakeCamera("Snap");
  cam->backgroundColor = Color(0, 0, 0, 0);
  auto target = RenderTexture::New(64, 32);
  cam->SetTargetTexture(target);
  auto* sr = world.CreateWith<SpriteRenderer>("Pest");
  sr->sprite = Solid(100, 100, {255, 255, 255, 255});
  sr->color = Color::Green();
  cam->Render();
  Texture2D rgba(64, 32);
  Texture2D rgb(64, 32, TextureFormat::RGB24);
  ASSERT_TRUE(rgba.ReadPixels(*target, Rect(0, 0, 64, 32), 0, 0));
  ASSERT_TRUE(rgb.ReadPixels(*target, Rect(0, 0, 64, 32), 0, 0));
  EXPECT_EQ(rgba.GetPixel32(1, 1).a, 0) << "the clear background has no alpha";
  EXPECT_EQ(rgb.GetPixel32(1, 1), (Color32{0, 0, 0, 255}));
  // On 32 lines a unit is only 3.2 px, so the sprite is about three pixels wide, around 32, 16.
  EXPECT_PIXEL(rgb, 32, 16, kGreen);
  EXPECT_EQ(rgb.GetPixel32(32, 16).a, 255);
  const auto back = Texture2D::DecodePng(rgb.EncodeToPng(), "snapshot");
  ASSERT_TRUE(back);
  // PNG is lossless, so encoding and decoding must give back exactly the same pixels.
  EXPECT_EQ(back->pixels(), rgb.pixels());
}

// A cover in paint-in mode works the other way round from a scratch card: it starts hidden and the
// stroke brings it back.
TEST_F(GlRender, PaintInCoverComesBackWhereTheStrokeGoes) {
  Canvas* canvas = Overlay();
  AddImage(&canvas->object(), "Card", {500, 500}, {200, 200})->color = Color::Blue();
  auto* cover = Place(&canvas->object(), "Cover", {500, 500}, {200, 200})->object().AddComponent<ScratchMask>();
  cover->color = Color::Red();
  cover->paintIn = true;
  cover->brushRadius = 20;
  // Takes the whole cover away, so the blue card shows both in the middle and near the corner.
  cover->Fill();
  Texture2D f = Frame();
  EXPECT_PIXEL(f, 500, 500, kBlue);
  EXPECT_PIXEL(f, 420, 420, kBlue);
  const Vec2 stroke[] = {Vec2(100, 100)};  // the mask's middle
  // The same call that scratches a normal cover away puts it back here. A single point is enough
  // for a dab of the brush, and 420, 420 is 80 px away on each axis, far beyond the radius of 20.
  cover->model().EraseStroke(stroke);
  ASSERT_TRUE(cover->model().restoring());
  f = Frame();
  EXPECT_PIXEL(f, 500, 500, kRed);
  EXPECT_PIXEL(f, 420, 420, kBlue);
  // Puts the whole cover back, also where no stroke went.
  cover->ResetMask();
  EXPECT_PIXEL(Frame(), 420, 420, kRed);
}

TEST_F(GlRender, OutlineDrawsAroundTheGraphicAndUnderIt) {
  Canvas* canvas = Overlay();
  Image* img = AddImage(&canvas->object(), "Item", {500, 500}, {100, 100});
  img->color = Color::Red();
  auto* outline = img->object().AddComponent<Outline>();
  outline->effectColor = Color::Green();
  // The outline reaches 4 px out on all four sides whatever the signs: the graphic covers 450..550
  // and the outline 446..554. So 552 and 447 are green while 556 and 443 are black.
  outline->effectDistance = {4, -4};
  Texture2D f = Frame();
  EXPECT_PIXEL(f, 500, 500, kRed) << "the graphic stays on top";
  EXPECT_PIXEL(f, 452, 452, kRed);
  for (const auto& [x, y] : {std::pair{552, 500}, {447, 500}, {500, 552}, {500, 447}, {552, 552}, {447, 447}})
    EXPECT_PIXEL(f, x, y, kGreen);
  EXPECT_PIXEL(f, 556, 500, kBlack);
  EXPECT_PIXEL(f, 500, 443, kBlack);
  outline->SetEnabled(false);
  f = Frame();
  EXPECT_PIXEL(f, 552, 500, kBlack);
}

// Follows a texture on the graphics side: uploaded once, kept while unchanged, uploaded again
// after a change, and released when its last owner is gone.
TEST_F(GlRender, TexturesUploadAgainWhenTheyChangeAndGoWithTheirAsset) {
  Canvas* canvas = Overlay();
  auto tex = std::make_shared<Texture2D>(2, 2, kRed);
  Image* img = AddImage(&canvas->object(), "Img", {100, 100}, {50, 50});
  img->sprite = Sprite::Create(tex);
  // Taken before the first draw, because the shared renderer may still hold textures from
  // elsewhere.
  const size_t before = renderer->textureCount();
  EXPECT_PIXEL(Frame(), 100, 100, kRed);
  const int uploads = renderer->uploads();
  EXPECT_PIXEL(Frame(), 100, 100, kRed);
  EXPECT_EQ(renderer->uploads(), uploads);  // unchanged: not uploaded again
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) tex->SetPixel32(x, y, kBlue);
  EXPECT_PIXEL(Frame(), 100, 100, kBlue);
  // Four pixels were set one by one, yet they cost a single upload, since the texture is uploaded
  // when it is drawn and not at each change.
  EXPECT_EQ(renderer->uploads(), uploads + 1);
  img->sprite.reset();
  // The sprite and this variable both keep the texture alive, so both must let go before the next
  // frame can release it.
  tex.reset();
  Frame();
  EXPECT_LT(renderer->textureCount(), before + 1);
}

TEST_F(GlRender, ScratchCoverShowsWhatIsScratchedAway) {
  Canvas* canvas = Overlay();
  AddImage(&canvas->object(), "Prize", {500, 500}, {200, 200})->color = Color::Blue();
  auto* cover = Place(&canvas->object(), "Cover", {500, 500}, {200, 200})->object().AddComponent<ScratchMask>();
  cover->color = Color::Red();
  EXPECT_PIXEL(Frame(), 500, 500, kRed);
  const Vec2 stroke[] = {Vec2(100, 100)};  // the mask's middle
  cover->model().EraseStroke(stroke);
  const Texture2D f = Frame();
  // The stroke's point counts from the mask's bottom-left corner, so 100, 100 is 500, 500 on the
  // screen. The cover opens there, while the corner at 420, 420 stays red.
  EXPECT_PIXEL(f, 500, 500, kBlue);
  EXPECT_PIXEL(f, 420, 420, kRed);
}

TEST_F(GlRender, FadeParameterScalesAlpha) {
  Canvas* canvas = Overlay();
  Image* img = AddImage(&canvas->object(), "Img", {100, 100}, {50, 50});
  img->color = Color::Red();
  img->material = Material::Create("UI/Default");
  img->material->SetFloat("_Fade", 0.5f);
  // Half of full red over black is 127.5, seen as 128.
  EXPECT_PIXEL(Frame(), 100, 100, (Color32{128, 0, 0, 255}));
}

// Each look is its own shader program; what one batch switches on does not reach the next.
TEST_F(GlRender, MaterialLooksDrawTheirOwnColourAndLeaveTheNextBatchPlain) {
  struct Look {
    std::vector<std::string> keywords;
    float fade;  // below 0: not set
    Color32 want;
  };
  // Grey uses the usual brightness weights: pure red gives 0.299 * 255 = 76, and the fade halves
  // it to 38. Glow and grey together give 128 and not 76, so both keywords must take effect in the
  // one program.
  const std::vector<Look> looks = {
      {{}, -1, kRed},
      {{"GRAY_ON"}, -1, {76, 76, 76, 255}},
      {{"GLOW_ON"}, -1, {255, 26, 26, 255}},
      {{}, 0.5f, {128, 0, 0, 255}},
      {{"GRAY_ON"}, 0.5f, {38, 38, 38, 255}},
      {{"GLOW_ON", "GRAY_ON"}, -1, {128, 128, 128, 255}},
  };
  Canvas* canvas = Overlay();
  for (size_t i = 0; i < looks.size(); ++i) {
    const float x = 100.0f + 200.0f * static_cast<float>(i);
    Image* styled = AddImage(&canvas->object(), "Styled", {x, 300}, {50, 50});
    styled->color = Color::Red();
    styled->material = Material::Create("UI/Default");
    for (const std::string& k : looks[i].keywords) styled->material->EnableKeyword(k);
    if (looks[i].fade >= 0) styled->material->SetFloat("_Fade", looks[i].fade);
    // The plain image is the next sibling of the styled one and so is drawn right after it. A look
    // left switched on would change its red.
    AddImage(&canvas->object(), "Plain", {x, 500}, {50, 50})->color = Color::Red();
  }
  const Texture2D f = Frame();
  for (size_t i = 0; i < looks.size(); ++i) {
    SCOPED_TRACE(i);
    const int x = 100 + 200 * static_cast<int>(i);
    EXPECT_PIXEL(f, x, 300, looks[i].want);
    EXPECT_PIXEL(f, x, 500, kRed);
  }
}

// A colour clear is left out only where an opaque picture covers it at once; the picture is the same.
TEST_F(GlRender, AnOpaqueFullScreenBackgroundTakesThePlaceOfTheCamerasClear) {
  struct Case {
    const char* name;
    Vec3 scale;  // of a 1 x 1 unit background under a camera 17.8 x 10 units wide
    float alpha;
    uint8_t textureAlpha;
    int clears;        // colour clears of the frame
    Color32 centre, corner;
  };
  const Color32 mix{128, 0, 127, 255};
  const std::vector<Case> cases = {
      {"opaque over the whole view", {20, 11, 1}, 1, 255, 0, kRed, kRed},
      {"translucent colour", {20, 11, 1}, 0.5f, 255, 1, mix, mix},
      {"translucent texels", {20, 11, 1}, 1, 128, 1, mix, mix},
      {"smaller than the view", {10, 11, 1}, 1, 255, 1, kRed, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* cam = MakeCamera("Main");
    cam->backgroundColor = Color::Blue();
    auto* back = world.CreateWith<SpriteRenderer>("Background");
    back->sprite = Solid(100, 100, {255, 255, 255, c.textureAlpha});
    back->color = Color(1, 0, 0, c.alpha);
    back->transform().SetLocalScale(c.scale);
    const int before = renderer->colorClears();
    const Texture2D f = Frame();
    EXPECT_EQ(renderer->colorClears() - before, c.clears);
    EXPECT_PIXEL(f, 960, 540, c.centre);
    EXPECT_PIXEL(f, 3, 3, c.corner);
    // Removes this case's objects, so that the next case has one camera and one background, and
    // the final frame has none.
    SceneObject::DestroyImmediate(&back->object());
    SceneObject::DestroyImmediate(&cam->object());
  }
  // Without a camera the screen starts from black: one clear.
  const int before = renderer->colorClears();
  Frame();
  EXPECT_EQ(renderer->colorClears() - before, 1);
}

// The sprite is three units wide, 798..1122, but the mask only one, 906..1014. The probe at 1060
// lies on the sprite and outside the mask, so black there is the mask's doing.
TEST_F(GlRender, SpriteMaskShowsOnlyWhatLiesInsideIt) {
  MakeCamera("Main");
  auto* mask = world.CreateWith<SpriteMask>("Mask");
  mask->sprite = Solid(100, 100, {255, 255, 255, 255});  // 1 x 1 unit at the origin
  auto* inside = world.CreateWith<SpriteRenderer>("Inside");
  inside->sprite = Solid(300, 100, {255, 255, 255, 255});
  inside->color = Color::Red();
  inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  const Texture2D f = Frame();
  EXPECT_PIXEL(f, 960, 540, kRed);
  EXPECT_PIXEL(f, 960 + 100, 540, kBlack);  // 0.93 units right: outside the mask
}

// A custom range leaves out its back order and includes its front order: 0 to 1 masks order 1, and
// 1 to 2 masks order 2 but not order 1.
TEST_F(GlRender, SpriteMaskWithACustomRangeMasksOnlyTheOrdersInIt) {
  MakeCamera("Main");  // 108 px per unit, the origin at 960, 540
  // Two tall masks, one for order 1 at x = -3 and one for order 2 at x = +3.
  struct MaskCase {
    float x;
    int back, front;
  };
  for (const MaskCase& mc : {MaskCase{-3, 0, 1}, MaskCase{3, 1, 2}}) {
    auto* mask = world.CreateWith<SpriteMask>("Mask");
    // Four units high, the masks cover 324..756 and so cross both strips. Only the sorting order
    // can then decide which strip shows through which mask.
    mask->sprite = Solid(100, 400, {255, 255, 255, 255});
    mask->transform().SetPosition({mc.x, 0, 0});
    mask->isCustomRangeActive = true;
    mask->backSortingOrder = mc.back;
    mask->frontSortingOrder = mc.front;
  }
  auto strip = [&](const char* name, float y, int order, Color color) {
    auto* sr = world.CreateWith<SpriteRenderer>(name);
    sr->sprite = Solid(1000, 100, {255, 255, 255, 255});
    sr->transform().SetPosition({0, y, 0});
    sr->sortingOrder = order;
    sr->color = color;
    sr->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  };
  strip("Upper", 1, 1, Color::Red());
  strip("Lower", -1, 2, Color::Blue());
  const Texture2D f = Frame();
  EXPECT_PIXEL(f, 636, 648, kRed);     // order 1 inside its own mask
  // Order 1 equals this mask's back order, so this is the probe that fails if the lower bound is
  // counted in.
  EXPECT_PIXEL(f, 1284, 648, kBlack);  // ... and not inside the mask of order 2
  EXPECT_PIXEL(f, 1284, 432, kBlue);
  EXPECT_PIXEL(f, 636, 432, kBlack);
  EXPECT_PIXEL(f, 960, 648, kBlack);  // between the masks
}

}  // namespace
