/*
 * Drives small UI widgets through a simulated world by setting their public fields, pressing
 * buttons and stepping frames, then reads the outcome off the engine components they control. The
 * toggle tests share a fixture with an event log, which lets them check the order of events as
 * well as the final state. The progress tests set a value or a target and watch text, fill, slider
 * or width follow it over frames. The others cover widgets that hide, resize, restyle or switch
 * off something else.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/widgets/ContentSizeFitterUpdater.h"
#include "foundation/widgets/CountDownHide.h"
#include "foundation/widgets/CustomToggleButton.h"
#include "foundation/widgets/ImageExtension.h"
#include "foundation/widgets/ProgressBar.h"
#include "foundation/widgets/SpriteRendererRuntionInvisibity.h"
#include "foundation/widgets/ToggleButton.h"
#include "foundation/widgets/WaitingMask.h"

using namespace Dox44::Utils;
using engine::ui::RectTransform;

namespace {

// Builds toggle buttons whose change events go into one shared log as "name on" or "name off".
// Groups write to the same log, so a single comparison proves the order between button and group
// events.
struct ToggleTest : engine::testing::WorldTest {
  std::vector<std::string> log;
  ToggleButton* MakeButton(const std::string& name, bool withOff = true) {
    auto* o = world.Create(name);
    auto* b = o->AddComponent<ToggleButton>();
    // The button and its on and off objects are assigned while the component is disabled, so that
    // they are in place when enabling connects it to the click.
    b->SetEnabled(false);
    b->_button = o->AddComponent<engine::ui::Button>();
    b->_onObject = world.Create("On", o);
    if (withOff) b->_offObject = world.Create("Off", o);
    b->SetEnabled(true);
    b->OnChange.Add([this, name](bool on, ToggleButton*) { log.push_back(name + (on ? " on" : " off")); });
    return b;
  }
};

TEST_F(ToggleTest, ButtonClicksRespectSwitchOff) {
  // The second press separates the two cases: with switching off allowed it turns the button off
  // and logs that, without it the button stays on and no second event is raised.
  for (bool switchOff : {false, true}) {
    log.clear();
    auto* b = MakeButton("b");
    b->_enableSwitchOff = switchOff;
    b->_button->Press();
    EXPECT_TRUE(b->IsOn());
    EXPECT_TRUE(b->_onObject->activeSelf());
    EXPECT_FALSE(b->_offObject->activeSelf());
    b->_button->Press();
    EXPECT_EQ(b->IsOn(), !switchOff);
    EXPECT_EQ(b->_offObject->activeSelf(), switchOff);
    const std::vector<std::string> expected = switchOff ? std::vector<std::string>{"b on", "b off"}
                                                       : std::vector<std::string>{"b on"};
    EXPECT_EQ(log, expected);
  }
  // Reset shows the value without an event; a missing off object is fine.
  log.clear();
  auto* lone = MakeButton("lone", false);
  lone->Reset(true);
  EXPECT_TRUE(lone->_onObject->activeSelf());
  // The value is already true after Reset, and setting the same value again raises no event.
  lone->SetIsOn(true);
  EXPECT_TRUE(log.empty());
  // Disabled, the button no longer listens to its click.
  lone->SetEnabled(false);
  // Puts the value back to off first, so that a click which was still heard would show up as on.
  lone->Reset(false);
  lone->_button->Press();
  EXPECT_FALSE(lone->IsOn());
}

TEST_F(ToggleTest, GroupKeepsOneOnAndReportsOnlyWhileEnabled) {
  auto* group = world.CreateWith<ToggleGroup>("Group");
  group->SetEnabled(false);
  // The list is filled while the group is disabled; enabling it then makes it listen to the three
  // buttons. Later additions go through AddToggle instead.
  for (int i = 0; i < 3; ++i) group->_buttons.emplace_back(MakeButton("b" + std::to_string(i)));
  group->SetEnabled(true);
  group->OnToggleChange.Add([this](int i) { log.push_back("group " + std::to_string(i)); });

  // Init selects without a sound: button 0 is on afterwards, but neither the button nor the group
  // has reported anything.
  group->Init(0);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(group->_buttons[0]->IsOn());
  group->SetIndex(2);
  // When the group makes the change, the old button goes off before the new one comes on, and the
  // group reports last, once both buttons are settled.
  EXPECT_EQ(log, (std::vector<std::string>{"b0 off", "b2 on", "group 2"}));
  EXPECT_EQ(group->Index, 2);

  log.clear();
  group->_buttons[1]->_button->Press();
  // A click reverses the first two events: the pressed button turns itself on, and the group
  // reacts to that by turning the old one off. The group's own report still comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"b1 on", "b2 off", "group 1"}));
  EXPECT_EQ(group->Index, 1);

  // A button added while enabled is heard at once.
  log.clear();
  group->AddToggle(MakeButton("b3"));
  group->_buttons[3]->_button->Press();
  EXPECT_EQ(log, (std::vector<std::string>{"b3 on", "b1 off", "group 3"}));

  log.clear();
  group->SetEnabled(false);
  group->_buttons[0]->_button->Press();
  // With the group disabled the button still works by itself, but no other button is turned off
  // and Index keeps its old value.
  EXPECT_EQ(log, (std::vector<std::string>{"b0 on"}));
  EXPECT_EQ(group->Index, 3);
}

// Here the engine's own toggle group keeps one toggle on at a time, and the custom group turns
// those changes into an index. Unlike ToggleGroup, its Init does report.
TEST_F(ToggleTest, CustomGroupReportsTheEngineTogglesIndex) {
  auto* root = world.Create("Tabs");
  auto* engineGroup = root->AddComponent<engine::ui::ToggleGroup>();
  auto* group = root->AddComponent<CustomToggleGroup>();
  group->SetEnabled(false);
  std::vector<engine::ui::Toggle*> toggles;
  std::vector<int> reported;
  int buttonEvents = 0;
  for (int i = 0; i < 3; ++i) {
    auto* o = world.Create("Tab" + std::to_string(i), root);
    auto* t = o->AddComponent<engine::ui::Toggle>();
    t->SetGroup(engineGroup);
    toggles.push_back(t);
    auto* b = o->AddComponent<CustomToggleButton>();
    b->OnChange.Add([&](bool, CustomToggleButton* who) { buttonEvents += who != nullptr; });
    group->_buttons.emplace_back(b);
  }
  group->SetEnabled(true);
  group->OnToggleChange.Add([&](int i) { reported.push_back(i); });
  group->Init(1);
  group->Init(2);
  EXPECT_EQ(reported, (std::vector<int>{1, 2}));
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_EQ(buttonEvents, 3);  // 1 on, 1 off, 2 on

  // A disabled CustomToggleButton passes nothing on: the engine toggle under it still turns on,
  // but the group's listeners hear nothing, so the list keeps its two entries.
  group->_buttons[0]->SetEnabled(false);
  group->Init(0);
  EXPECT_EQ(reported.size(), 2u);
  EXPECT_TRUE(toggles[0]->isOn());
}

// A progress source whose value the test sets directly. It is a component so that it can be
// attached to an object, and an IProgress so that a display can read it.
class FixedProgress : public engine::Behaviour, public IProgress {
 public:
  float value = 0;
  float CurrentPercentage() const override { return value; }
};

TEST(ProgressTest, NumberDisplayRoundsHalvesToEven) {
  engine::testing::TestWorld world;
  auto* o = world.Create("Progress");
  auto* source = o->AddComponent<FixedProgress>();
  auto* text = o->AddComponent<engine::ui::Text>();
  auto* number = o->AddComponent<NumberProgress>();
  number->_progressInterface = source;
  number->_textDisplay = text;
  struct Case {
    NumberProgress::DisplayType type;
    float p;
    const char* shown;
  } cases[] = {
      {NumberProgress::DisplayType::NumToNum, 0.25f, "2/10"},
      {NumberProgress::DisplayType::NumToNum, 0.35f, "4/10"},
      {NumberProgress::DisplayType::Percentage, 0.125f, "12%"},
      {NumberProgress::DisplayType::Percentage, 0.5f, "50%"},
  };
  // Halves go to the even neighbour: 0.25 of 10 is 2.5 and shows 2, 0.35 of 10 is 3.5 and shows 4,
  // and 12.5 % shows 12. The total of 10 is the default, as the test has not set one yet.
  for (const auto& c : cases) {
    number->_type = c.type;
    source->value = c.p;
    world.Step();
    EXPECT_EQ(text->text, c.shown) << c.p;
  }
  number->_type = NumberProgress::DisplayType::NumToNum;
  // The source still holds 0.5 from the last case, so a total of 20 shows 10. Reset refreshes the
  // text at once, with no frame in between.
  number->Reset(20);
  EXPECT_EQ(text->text, "10/20");
}

TEST(ProgressTest, BarsMoveToTheirTargetAndSwitchOff) {
  engine::testing::TestWorld world;
  // Filled bar: half way at one fill per second stops once and switches off.
  auto* fillObj = world.Create("Fill");
  auto* img = fillObj->AddComponent<engine::ui::Image>();
  auto* filled = fillObj->AddComponent<ProgressBarFilled>();
  filled->_rectBar = img;
  filled->Reset(0);
  int over = 0, stops = 0;
  filled->OnProgressOver.Add([&] { ++over; });
  filled->OnProgressStop.Add([&] { ++stops; });
  img->SetFillAmount(0);
  filled->UpdateProgress(0.5f);
  world.RunFor(0.4f);
  EXPECT_LT(img->fillAmount(), 0.5f);
  EXPECT_TRUE(filled->enabled());
  world.RunFor(0.6f);
  // Exact equality is meant: the last move has to land on the target rather than step past it or
  // stop just short. Since 0.5 is not the maximum, only the stop event follows.
  EXPECT_EQ(img->fillAmount(), 0.5f);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(over, 0);
  EXPECT_FALSE(filled->enabled());
  // A new target switches it on again; the maximum reports over, then stop, in one frame.
  std::vector<std::string> order;
  filled->OnProgressOver.Add([&] { order.push_back("over"); });
  filled->OnProgressStop.Add([&] { order.push_back("stop"); });
  filled->UpdateProgress(1);
  EXPECT_TRUE(filled->enabled());
  world.RunFor(1);
  EXPECT_EQ(order, (std::vector<std::string>{"over", "stop"}));
  EXPECT_NEAR(filled->CurrentPercentage(), 1, 1e-6);

  // Slider bar: percentage over the slider's maximum.
  auto* slideObj = world.Create("Slide");
  auto* slider = slideObj->AddComponent<engine::ui::Slider>();
  slider->maxValue = 4;
  auto* sliderBar = slideObj->AddComponent<ProgressBarSlider>();
  sliderBar->_sliderBar = slider;
  sliderBar->_barMoveSpeed = 2;
  sliderBar->Reset(1);
  EXPECT_FLOAT_EQ(sliderBar->CurrentPercentage(), 0.25f);
  // The target is given in slider units, not as a fraction: 3 on a slider that ends at 4.
  sliderBar->UpdateProgress(3);
  world.RunFor(2);
  EXPECT_FLOAT_EQ(sliderBar->CurrentValue(), 3);
  EXPECT_FALSE(sliderBar->enabled());

  // Width bar: Reset jumps, UpdateProgress moves at 300 units/s, full reports and switches off.
  auto* barObj = world.Create("Bar");
  auto* rect = barObj->AddComponent<RectTransform>();
  auto* bar = barObj->AddComponent<ProgressBar>();
  bar->_rectBar = rect;
  bar->_emptyWidthValue = 20;
  bar->_fullWidthValue = 220;
  bar->Reset(0.5f);
  // Reset takes a fraction between the empty and full widths: 20 + 0.5 * (220 - 20) = 120.
  EXPECT_FLOAT_EQ(rect->rect().width, 120);
  EXPECT_FLOAT_EQ(bar->CurrentPercentage(), 0.5f);
  int full = 0;
  bar->OnProgressOver.Add([&] { ++full; });
  bar->UpdateProgress(1);
  world.Step(3);
  // Three frames add 30 units, which at 300 units/s is 0.1 s, or a thirtieth of a second per
  // default frame. The 70 units left take under a quarter of a second, so the next run reaches the
  // end.
  EXPECT_NEAR(rect->rect().width, 150, 1e-3);
  world.RunFor(1);
  EXPECT_FLOAT_EQ(rect->rect().width, 220);
  EXPECT_EQ(full, 1);
  EXPECT_FALSE(bar->enabled());
  bar->UpdateProgress(0);  // does not switch it on again
  EXPECT_FALSE(bar->enabled());
}

TEST(SmallWidgetsTest, CountDownHidesItsObjectAfterTheDuration) {
  engine::testing::TestWorld world;
  auto* o = world.Create("Hint");
  auto* img = o->AddComponent<engine::ui::Image>();
  auto* hide = o->AddComponent<CountDownHide>();
  hide->_progressImg = img;
  world.RunFor(2.5f);
  // The fill runs down from 1 over a default duration of 5 s: half is left after 2.5 s, and the
  // object is still shown.
  EXPECT_NEAR(img->fillAmount(), 0.5f, 0.01f);
  EXPECT_TRUE(o->activeSelf());
  world.RunFor(2.6f);
  EXPECT_FALSE(o->activeSelf());
  // Shown again, the count starts over.
  o->SetActive(true);
  world.RunFor(4.5f);
  EXPECT_TRUE(o->activeSelf());
  // 4.5 s of the new count have passed, which leaves 1 - 4.5 / 5 = 0.1. Time carried over from the
  // first run would have hidden the object already.
  EXPECT_NEAR(img->fillAmount(), 0.1f, 0.01f);
}

TEST(SmallWidgetsTest, ImagesRenderersFittersAndMask) {
  engine::testing::TestWorld world;
  auto* o = world.Create("Picture");
  o->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
  auto* img = o->AddComponent<engine::ui::Image>();
  img->sprite = engine::ui::Sprite::Create(nullptr, {0, 0, 200, 50});
  // The flag chooses the side that is kept. With true the width of 100 stays and the height
  // becomes 100 * 50 / 200 = 25; with false the height stays and the width follows.
  ImageExtension::SetNativeProportion(*img, true);
  EXPECT_FLOAT_EQ(img->rectTransform().rect().height, 25);
  ImageExtension::SetNativeProportion(*img, false);
  EXPECT_FLOAT_EQ(img->rectTransform().rect().width, 100);
  // At height 25 the matching width was 100 already, so a new height is needed to see the width
  // change: 40 * 200 / 50 = 160.
  img->rectTransform().SetSizeDelta({100, 40});
  ImageExtension::SetNativeProportion(*img, false);
  EXPECT_FLOAT_EQ(img->rectTransform().rect().width, 160);

  auto* group = o->AddComponent<ImageGroup>();
  group->All.emplace_back(img);
  auto mat = engine::ui::Material::Create("UI/Grey");
  group->SetMaterials(mat);
  EXPECT_EQ(img->material, mat);

  auto* marker = world.Create("EditorMarker");
  auto* sprite = marker->AddComponent<engine::ui::SpriteRenderer>();
  marker->AddComponent<SpriteRendererRuntionInvisibity>();
  auto* tiles = world.Create("Tiles");
  auto* tileRenderer = tiles->AddComponent<engine::ui::SpriteRenderer>();
  tiles->AddComponent<TilemapRuntimeInvisiblity>();
  // Adding the component changes nothing yet; the renderer is switched off when the first frame
  // runs.
  EXPECT_TRUE(sprite->enabled());
  world.Step();
  EXPECT_FALSE(sprite->enabled());
  EXPECT_FALSE(tileRenderer->enabled());

  // The updater fits only its own axis.
  auto* box = world.Create("Box");
  box->AddComponent<RectTransform>()->SetSizeDelta({10, 10});
  auto* text = box->AddComponent<engine::ui::Text>();
  text->text = "Hello there";
  text->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  auto* fitter = box->AddComponent<engine::ui::ContentSizeFitter>();
  fitter->horizontalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
  // The engine's fitter is disabled so that it cannot size the box by itself. It keeps its fit
  // modes, and the size changes below come through the updater.
  fitter->SetEnabled(false);
  auto* updater = box->AddComponent<ContentSizeFitterUpdater>();
  world.Step();
  auto* rt = &text->rectTransform();
  EXPECT_FLOAT_EQ(rt->rect().width, 10);
  EXPECT_FLOAT_EQ(rt->rect().height, text->preferredHeight());
  // Moves the updater to the width. The fitter's vertical mode must come through unchanged, which
  // the last check of this part confirms.
  updater->IsVertical = false;
  world.Step();
  EXPECT_FLOAT_EQ(rt->rect().width, text->preferredWidth());
  EXPECT_EQ(fitter->verticalFit, engine::ui::ContentSizeFitter::FitMode::PreferredSize);

  auto* maskObj = world.Create("Mask");
  auto* mask = maskObj->AddComponent<WaitingMask>();
  auto* page = world.Create("Page", maskObj);
  mask->_rectPage = page->AddComponent<RectTransform>();
  // The instance is available as soon as the component is added, before a frame has run. Hide and
  // Show act on the page object assigned above.
  EXPECT_EQ(WaitingMask::Instance(), mask);
  WaitingMask::Instance()->Hide();
  EXPECT_FALSE(page->activeSelf());
  WaitingMask::Instance()->Show();
  EXPECT_TRUE(page->activeSelf());
}

}  // namespace
