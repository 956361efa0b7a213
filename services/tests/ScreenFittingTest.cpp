// Screen fitting: the device class by aspect ratio, the safe-area fitters, the sliding panel, the tip
// window and the developer console on a recording ImGui layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/render/imgui/ImGuiLayer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/devconsole/DevConsole.h"
#include "services/fitting/ScreenSizeFitter.h"
#include "services/floating/FloatingWindow.h"
#include "services/floating/GroupDisplay.h"

namespace orvo::services {
namespace {

using Device = ScreenSizeFitter::DeviceType;

// Checks three groups, each with its own fixture: fitters that read the screen and its safe area
// when their object is enabled, a sliding panel and tip window that move over world time, and a
// developer console fed with injected mouse input. Objects are built switched off, configured and
// then enabled, so that a component starts with its fields in place. The device class is cached in
// static state and is reset before each fitting test. The ImGui layer is made current before a
// console is built and released afterwards.
class Fitting : public engine::testing::WorldTest {
 protected:
  void SetUp() override { ScreenSizeFitter::Reset(); }
  // A rect transform on a switched-off object, so that the fitter runs when the test enables it.
  template <class T>
  T* Fitter(const std::string& name) {
    engine::SceneObject* o = world.Create(name);
    o->SetActive(false);
    // Overwritten by each call, so rect refers to the fitter made last.
    rect = o->AddComponent<engine::ui::RectTransform>();
    // Anchored to the parent's corners, the offsets are plain distances from its edges and compare
    // directly with the safe-area insets.
    rect->SetAnchors(engine::Vec2(0, 0), engine::Vec2(1, 1));
    return o->AddComponent<T>();
  }
  engine::ui::RectTransform* rect = nullptr;
};

TEST_F(Fitting, DeviceClassByAspectRatio) {
  struct Case {
    int width, height;
    Device type;
  };
  // The ratio is height over width, not longer over shorter side: 1920 x 1080 gives 0.56 and
  // counts as a tablet, where 1.78 would not. The limit of 1.7 is inclusive, so 1.701 is the first
  // case above it.
  const Case cases[] = {
      {1080, 2340, Device::Other},  // a tall phone, 2.17
      {1536, 2048, Device::IPad},   // 1.33
      {1000, 1700, Device::IPad},   // exactly 1.7 still counts as a tablet
      {1000, 1701, Device::Other},
      {1920, 1080, Device::IPad},   // landscape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    engine::Screen::SetResolution(c.width, c.height);
    EXPECT_EQ(ScreenSizeFitter::GetDeviceType(), c.type);
    // Type() keeps its first answer, so without the reset later cases would repeat the class of an
    // earlier one.
    ScreenSizeFitter::Reset();
    EXPECT_EQ(ScreenSizeFitter::Type(), c.type);
    EXPECT_EQ(ScreenSizeFitter::IsIPad(), c.type == Device::IPad);
  }
}

TEST_F(Fitting, TheDeviceClassIsKeptForTheRunWhenTheScreenTurns) {
  engine::Screen::SetResolution(1080, 2340);
  EXPECT_EQ(ScreenSizeFitter::Type(), Device::Other);
  engine::Screen::SetResolution(2340, 1080);
  // The turned screen has a ratio of 0.46, a tablet by itself. Type() keeps the cached answer
  // while GetDeviceType() measures again.
  EXPECT_EQ(ScreenSizeFitter::Type(), Device::Other);
  EXPECT_EQ(ScreenSizeFitter::GetDeviceType(), Device::IPad);
}

TEST_F(Fitting, SafeAreaFittersFollowTheNotchAndTheBars) {
  engine::Screen::SetResolution(1080, 2340);
  // The area starts at the bottom: 60 + 2180 puts its top at 2240, which leaves 2340 - 2240 = 100
  // above it.
  engine::Screen::SetSafeArea(engine::Rect(0, 60, 1080, 2180));  // 60 at the bottom, 100 at the top
  EXPECT_FLOAT_EQ(ScreenSizeFitter::SafeAreaTop(), 2240);
  EXPECT_FLOAT_EQ(ScreenSizeFitter::SafeAreaHeight(), 2180);

  auto* size = Fitter<SafeAreaFitSize>("Size");
  size->_originTop = 10;
  size->_originBottom = 20;
  size->object().SetActive(true);
  // The top offset is negative because it points inwards from the upper edge. The fitter's own
  // margin is added to the inset.
  EXPECT_FLOAT_EQ(rect->offsetMax().y, -(100 + 10));
  EXPECT_FLOAT_EQ(rect->offsetMin().y, 60 + 20);
  EXPECT_FLOAT_EQ(rect->offsetMin().x, 0);

  struct StretchCase {
    bool bottom, wx;
    float height, y;
  };
  // The bar grows by the inset on its side and is centred at half its height from that edge,
  // upwards from the bottom and downwards from the top: 50 + 60 = 110 sits at 55.
  const StretchCase stretches[] = {
      {true, false, 50 + 60, (50 + 60) / 2.0f},
      {false, false, 50 + 100, -(50 + 100) / 2.0f},
      {false, true, 50, -25},  // the mini-program bar height is ignored at the top
  };
  for (const StretchCase& c : stretches) {
    auto* bar = Fitter<SafeAreaFitStretch>("Bar");
    bar->IsBottom = c.bottom;
    bar->_addWxStatusBarHeight = c.wx;
    bar->_originHeight = 50;
    // Enabling runs the fitter, so the fields have to be set before this.
    bar->object().SetActive(true);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, c.height);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, c.y);
  }

  // This fitter has no margins of its own; the offsets are the bare insets.
  auto* all = Fitter<SafeAreaFitStretchAll>("All");
  all->object().SetActive(true);
  EXPECT_FLOAT_EQ(rect->offsetMin().y, 60);
  EXPECT_FLOAT_EQ(rect->offsetMax().y, -100);
}

TEST_F(Fitting, TheTabletScalerScalesOnlyOnTablets) {
  for (auto [width, height, scaled] : {std::tuple{1536, 2048, true}, std::tuple{1080, 2340, false}}) {
    engine::Screen::SetResolution(width, height);
    ScreenSizeFitter::Reset();
    auto* scaler = Fitter<IpadScaler>("Scaler");
    scaler->_scaleTo = 0.8f;
    scaler->object().SetActive(true);
    EXPECT_FLOAT_EQ(rect->localScale().x, scaled ? 0.8f : 1.0f);
  }
}

class Floating : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    engine::SceneObject* o = world.Create("Tip");
    o->SetActive(false);
    panel = o->AddComponent<engine::ui::RectTransform>();
    // The place the panel rests at when shown; the slides are measured from it.
    panel->SetAnchoredPosition(engine::Vec2(0, 300));
    group = o->AddComponent<engine::ui::CanvasGroup>();
    display = o->AddComponent<GroupDisplay>();
  }
  engine::ui::RectTransform* panel = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  GroupDisplay* display = nullptr;
};

TEST_F(Floating, APanelSlidesUpIntoPlaceAndDownOut) {
  display->Show();
  EXPECT_TRUE(display->object().activeSelf());
  // Show puts the panel 150 below its resting place and makes it transparent before the first
  // frame, so it does not flash at full opacity.
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 300 - 150);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  world.RunFor(0.4);
  EXPECT_NEAR(panel->anchoredPosition().y, 300, 1e-3f);
  EXPECT_NEAR(group->alpha, 1, 1e-3f);
  int hidden = 0;
  display->Hide([&] { ++hidden; });
  world.RunFor(0.4);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(display->object().activeSelf());
  // Hiding leaves the panel at the lower position, so the next Show cannot take the current
  // position as the resting place.
  EXPECT_NEAR(panel->anchoredPosition().y, 150, 1e-3f);
}

TEST_F(Floating, ShowingDuringAHideCancelsTheHide) {
  display->Show();
  world.RunFor(0.4);
  int hidden = 0;
  display->Hide([&] { ++hidden; });
  world.RunFor(0.1);
  // Showing 0.1 s into the hide drops the hide together with its callback. The panel still ends at
  // 300, so the target is the remembered place and not the one it was caught at.
  display->Show();
  world.RunFor(0.5);
  EXPECT_EQ(hidden, 0);
  EXPECT_TRUE(display->object().activeSelf());
  EXPECT_NEAR(panel->anchoredPosition().y, 300, 1e-3f);
}

TEST_F(Floating, ANewTipRestartsTheFullStay) {
  auto* window = world.CreateWith<FloatingWindow>("Floating");
  window->_display = display;
  window->_textTip = world.CreateWith<engine::ui::Text>("Label");
  window->Show("first");
  world.RunFor(0.3);
  window->Show("second");
  EXPECT_EQ(window->_textTip->text, "second");
  // This is 0.75 s after the first tip but 0.45 s after the second. A stay timed from the first
  // would have ended at 0.5 s.
  world.RunFor(0.45);
  EXPECT_TRUE(display->object().activeSelf()) << "the second tip stays its own 0.5 s";
  // Now 0.9 s after the second tip, which covers its 0.5 s stay and the slide out.
  world.RunFor(0.1 + 0.35);
  EXPECT_FALSE(display->object().activeSelf());

  window->Test();
  EXPECT_EQ(window->_textTip->text, "功能暂未开放");
  // The second argument replaces the usual stay, so the tip is still up after 1.5 s.
  window->Show("long", 2.0f);
  world.RunFor(1.5);
  EXPECT_TRUE(display->object().activeSelf());
}

class Console : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(layer.Init());
    engine::render::ImGuiLayer::SetCurrent(&layer);
  }
  // The layer is a member and dies with the fixture, so the static pointer to it is cleared first.
  void TearDown() override { engine::render::ImGuiLayer::SetCurrent(nullptr); }
  void Frame() { layer.Frame(1920, 1080, 1.0f / 30.0f); }
  bool Shows(const std::string& window) {
    // Reads the latest recorded frame, so Frame() must have run at least once.
    const auto& w = layer.records().back().windows;
    return std::find(w.begin(), w.end(), window) != w.end();
  }
  // A click on the control's button, at the top-left corner of the display.
  void ClickDebugButton() {
    // The pointer needs a frame of its own to hover the button before the press. ImGui then takes
    // a press and release queued together in separate frames, hence two more.
    layer.AddMousePos(DevConsoleControl::kButtonWidth / 2, DevConsoleControl::kButtonHeight / 2);
    Frame();
    layer.AddMouseButton(0, true);
    layer.AddMouseButton(0, false);
    Frame();
    Frame();
  }
  DevConsoleControl* MakeControl() {
    engine::SceneObject* o = world.Create("Developer");
    o->SetActive(false);
    console = o->AddComponent<DevConsole>();
    console->SetEnabled(false);
    auto* control = o->AddComponent<DevConsoleControl>();
    // Linked while the object is still off, so the control finds its console when it is enabled.
    control->_devConsole = console;
    o->SetActive(true);
    return control;
  }
  struct Page : IDebugPage {
    explicit Page(std::string title) : title(std::move(title)) {}
    std::string Title() const override { return title; }
    void Draw() override { ++draws; }
    std::string title;
    int draws = 0;
  };

  engine::render::ImGuiLayer layer{engine::render::ImGuiLayer::Backend::Recording};
  DevConsole* console = nullptr;
};

TEST_F(Console, TheDebugButtonOpensAndClosesTheConsole) {
  MakeControl();
  Frame();
  EXPECT_FALSE(Shows(DevConsole::kWindowTitle));
  ClickDebugButton();
  EXPECT_TRUE(console->enabled());
  // One more frame, so that the latest record dates from after the switch.
  Frame();
  EXPECT_TRUE(Shows(DevConsole::kWindowTitle));
  ClickDebugButton();
  EXPECT_FALSE(console->enabled());
  Frame();
  EXPECT_FALSE(Shows(DevConsole::kWindowTitle));
}

TEST_F(Console, PagesAreKeptByTitleAndTheSelectedOneDraws) {
  auto* control = MakeControl();
  EXPECT_EQ(console->pageTitles(), std::vector<std::string>{"App"});
  // The layout uses half the 1920 x 1080 screen, 960 x 540, and the window gives up the strip
  // above kTop.
  EXPECT_EQ(console->WIDTH, 960);
  EXPECT_FLOAT_EQ(console->windowRect().y, DevConsole::kTop);
  EXPECT_FLOAT_EQ(console->windowRect().height, 540 - DevConsole::kTop);
  control->AddPage(std::make_shared<Page>("App"));
  EXPECT_EQ(console->pageTitles().size(), 1u) << "a second page titled App is ignored";
  auto tools = std::make_shared<Page>("Tools");
  control->AddPage(tools);
  EXPECT_EQ(console->pageTitles(), (std::vector<std::string>{"App", "Tools"}));
  EXPECT_EQ(console->selectedPage(), 0);
  // An index beyond the last page is clamped: with two pages, 7 becomes 1.
  console->SelectPage(7);
  EXPECT_EQ(console->selectedPage(), 1);
  EXPECT_EQ(console->currentPage(), tools.get());
  control->SwitchDebug();
  Frame();
  // The page draws once for the one frame since the console was opened; selecting it alone draws
  // nothing.
  EXPECT_EQ(tools->draws, 1);
  EXPECT_FLOAT_EQ(console->ratio(), 2.0f) << "laid out for half the screen";
}

TEST(DebugAppPage, NamesTheBuildsHostType) {
  engine::testing::TestWorld world;
  EXPECT_EQ(DebugApp().Title(), "App");
  EXPECT_EQ(DebugApp::Label(), "Current HostUrlType:Offline");
}

}  // namespace
}  // namespace orvo::services
