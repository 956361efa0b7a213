// The shared layout check measures what the screen shows, whether a page sits on an overlay canvas
// (world units are pixels) or on a screen-space camera canvas (world units are the camera's).
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

// Builds small pages of images, buttons and text, runs the layout check over them and compares its
// findings with answers worked out by hand. One test repeats the same page on an overlay, an
// orthographic and a perspective canvas, with Mode carrying the settings and the test's name. The
// other sets a name's ink against the surface behind it. Both update the canvases and step the
// world before measuring, and expect a finding to name its object by the path from the page.
struct Mode {
  const char* name;
  RenderMode renderMode;
  bool orthographic;
};
// Googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Mode; without it a failing parameter is printed as raw bytes.
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class LayoutCheckOnCanvases : public ::testing::TestWithParam<Mode> {};

TEST_P(LayoutCheckOnCanvases, ButtonsAreMeasuredInScreenPixels) {
  engine::testing::TestWorld world;
  Screen::SetResolution(1920, 1080);
  auto* cam = world.CreateWith<Camera>("Main Camera");
  cam->orthographic = GetParam().orthographic;
  cam->orthographicSize = 5.4f;
  // Off the origin, so on a camera canvas a box left in world units would not match the expected
  // pixels.
  cam->transform().SetPosition({4, -3, -10});
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->renderMode = GetParam().renderMode;
  canvas->worldCamera = cam;
  canvas->planeDistance = 100;
  auto* scaler = canvas->object().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // The reference equals the screen resolution set above, so the scale is 1 and one layout unit is
  // one pixel.
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1;
  SceneObject* page = &Place(&canvas->object(), "Page", {960, 540}, {1920, 1080})->object();
  // Centres count from the page's lower left corner. At 200 wide, Right covers x 1400 to 1600 and
  // fits, while Gone covers 2000 to 2200, wholly past the edge at 1920.
  for (auto [name, centre] : {std::pair{"Left", Vec2(400, 300)}, std::pair{"Right", Vec2(1500, 300)},
                              std::pair{"Gone", Vec2(2100, 300)}}) {
    AddImage(page, name, centre, {200, 100})->object().AddComponent<Button>();
  }
  Canvas::ForceUpdateCanvases();
  world.Step();

  const RectTransform& left = *page->FindChild("Left")->GetComponent<RectTransform>();
  // Half of 200 by 100 either side of (400, 300) gives x 300 to 500 and y 250 to 350.
  EXPECT_EQ(engine::ui::testing::layout_detail::BoxOf(left, left.rect()).Describe(), "[300, 250] - [500, 350]")
      << "the same pixels on every kind of canvas";
  const auto findings = engine::ui::testing::CheckLayout(*page);
  ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(findings);
  EXPECT_NE(findings[0].find("'Page/Gone'"), std::string::npos) << findings[0];
  EXPECT_NE(findings[0].find("is not on the screen"), std::string::npos) << findings[0];
}

// A name drawn below its icon stands on the panel around the icon, not on the icon's picture: in the
// panel's colour it cannot be read, in a dark colour it can.
TEST(LayoutCheckContrast, ANameBesideItsIconIsReadAgainstThePanelItStandsOn) {
  struct Case {
    const char* what;
    Color ink;
    bool flagged;
  };
  for (const Case& c : {Case{"white on cream", Color(1, 1, 1, 1), true}, Case{"dark on cream", Color(0.23f, 0.23f, 0.23f, 1), false}}) {
    SCOPED_TRACE(c.what);
    engine::testing::TestWorld world;
    Screen::SetResolution(1920, 1080);
    Canvas* canvas = MakeCanvas("Canvas");
    SceneObject* page = &Place(&canvas->object(), "Page", {960, 540}, {1920, 1080})->object();
    Image* panel = AddImage(page, "Panel", {960, 540}, {800, 400});
    panel->color = Color(1.0f, 0.97f, 0.88f, 1);
    Image* icon = AddImage(&panel->object(), "Icon", {400, 240}, {100, 100});
    icon->sprite = Sprite::Create(std::make_shared<Texture2D>(100, 100));
    // The name is the icon's child but lies outside it: 40 high and centred at y -30, it spans -50
    // to -10, below the icon's lower edge at 0.
    auto* name = Place(&icon->object(), "Name", {50, -30}, {200, 40})->object().AddComponent<Text>();
    name->text = "校车司机";
    name->fontSize = 24;
    name->color = c.ink;
    Canvas::ForceUpdateCanvases();
    world.Step();
    const auto findings = engine::ui::testing::CheckLayout(*page);
    if (!c.flagged) {
      EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(findings);
      continue;
    }
    ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(findings);
    EXPECT_NE(findings[0].find("'Page/Panel/Icon/Name' is drawn in the colour of 'Page/Panel'"), std::string::npos)
        << findings[0];
  }
}

INSTANTIATE_TEST_SUITE_P(OverlayAndCamera, LayoutCheckOnCanvases,
                         ::testing::Values(Mode{"Overlay", RenderMode::ScreenSpaceOverlay, true},
                                           Mode{"OrthographicCamera", RenderMode::ScreenSpaceCamera, true},
                                           Mode{"PerspectiveCamera", RenderMode::ScreenSpaceCamera, false}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
