/*
 * Checks the kit's widgets through the paths a scene uses: calls on the widget itself, injected
 * pointer input, stepped world time and loading from JSON. The fixtures build a fresh detector or
 * ticker for each test, and the tests that need a component's Start step the world before they
 * look at its results. Expected numbers follow from the widgets' default settings and from the
 * sizes and frame times chosen here, so a changed default needs new table values.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UiTestSupport.h"
#include "subgames/kit/widgets/ActionTip.h"
#include "subgames/kit/widgets/IDIdentification.h"
#include "subgames/kit/widgets/PressButton.h"
#include "subgames/kit/widgets/RandomizeChildrenOrder.h"
#include "subgames/kit/widgets/SlideDetection.h"
#include "subgames/kit/widgets/WalkingText.h"
#include "subgames/kit/widgets/WordCardInfo.h"

using namespace orvo::kit;
using engine::Vec2;
namespace ts = engine::ui::testsupport;

namespace {

// Counts the events of any detector it is attached to. The listeners hold a pointer to this
// counter, so it must stay at its address for as long as a detector can raise events; assigning {}
// to it resets the counts and keeps the listeners valid.
struct SwipeCounter {
  int right = 0;  // OnSlideRight: the pointer went left
  int left = 0;   // OnSlideLeft: the pointer went right
  void Attach(SlideDetection& d) {
    d.OnSlideRight.AddListener(engine::Delegate<void()>([this] { ++right; }));
    d.OnSlideLeft.AddListener(engine::Delegate<void()>([this] { ++left; }));
  }
};

struct SlideTest : engine::testing::WorldTest {
  SlideDetection* detector = nullptr;
  SwipeCounter count;
  void SetUp() override {
    detector = world.CreateWith<SlideDetection>("Swipe");
    count.Attach(*detector);
  }
};

// GUI coordinates: x right, y down. One drag event past OffsetTime makes one check.
TEST_F(SlideTest, SwipeTableWithDistance40) {
  // The table is worked out for a distance of 40, and the detectors made in the loop use the same
  // default.
  ASSERT_EQ(detector->SlidingDistance, 40.0f);
  struct Case {
    const char* what;
    float dx, dy;  // pointer movement, GUI coordinates
    int right, left;
    slideVector vector;
  } cases[] = {
      {"50 left", -50, 0, 1, 0, slideVector::left},
      {"50 right", 50, 0, 0, 1, slideVector::right},
      {"20 left, 50 down counts as left", -20, 50, 1, 0, slideVector::left},
      {"20 right, 50 down", 20, 50, 0, 0, slideVector::nullVector},
      {"20 left, 50 up", -20, -50, 0, 0, slideVector::nullVector},
      {"41 left, 0", -41, 0, 1, 0, slideVector::left},
      {"40 left is not past D", -40, 0, 0, 0, slideVector::nullVector},
      {"40 right is not past D", 40, 0, 0, 0, slideVector::nullVector},
      {"50 right, 9 up", 50, -9, 0, 1, slideVector::right},
      {"50 right, 10 down is too steep", 50, 10, 0, 0, slideVector::nullVector},
      {"straight down", 0, 80, 0, 0, slideVector::nullVector},
  };
  // With h the move to the left and v the move up, a swipe to the left needs v + 40 < h and v > -h
  // - 40. For 20 left and 50 down, h = 20 and v = -50: -10 < 20 and -50 > -60, so it counts. For
  // 50 right, v must lie strictly between -10 and 10, so 9 up passes and 10 down does not.
  for (const auto& c : cases) {
    count = {};
    SlideDetection d;  // a fresh detector per case, outside any object
    count.Attach(d);
    d.OnGuiPress({500, 500});
    d.OnGuiDrag({500 + c.dx, 500 + c.dy}, 0.2f);
    EXPECT_EQ(count.right, c.right) << c.what;
    EXPECT_EQ(count.left, c.left) << c.what;
    // CurVector names the way the pointer went, so it reads left when OnSlideRight was raised.
    EXPECT_EQ(d.CurVector(), c.vector) << c.what;
    d.OnGuiRelease();
    EXPECT_EQ(d.CurVector(), slideVector::nullVector) << c.what;
  }
}

TEST_F(SlideTest, EachCheckMeasuresOnlyTheMoveSinceThePreviousCheck) {
  detector->OnGuiPress({900, 500});
  // Each drag lasts 0.2 s, more than OffsetTime, so every one makes a check and moves the
  // reference point. A check sees h = 30, and 0 + 40 < 30 fails.
  for (int i = 1; i <= 20; ++i) detector->OnGuiDrag({900.0f - 30.0f * static_cast<float>(i), 500}, 0.2f);
  EXPECT_EQ(count.right, 0);  // 600 to the left in all, 30 per check
  detector->OnGuiDrag({250, 500}, 0.2f);  // 50 more since the last check
  EXPECT_EQ(count.right, 1);
}

TEST_F(SlideTest, ACheckNeedsMoreThanOffsetTimeOfDragging) {
  detector->OnGuiPress({500, 500});
  // No check has run yet, so the reference point stays at the press and the later check measures
  // the whole way from 500.
  detector->OnGuiDrag({480, 500}, 0.05f);
  detector->OnGuiDrag({440, 500}, 0.05f);  // exactly 0.1 s: no check yet
  EXPECT_EQ(count.right, 0);
  detector->OnGuiDrag({430, 500}, 0.05f);  // past it: 70 to the left since the press
  EXPECT_EQ(count.right, 1);
  // The timer is not reset by a press, only by a check.
  detector->OnGuiRelease();
  detector->OnGuiPress({500, 500});
  detector->OnGuiDrag({450, 500}, 0.06f);
  // The two drags add up to 0.12 s, so this one makes the check: 500 - 440 = 60 to the left.
  detector->OnGuiDrag({440, 500}, 0.06f);
  EXPECT_EQ(count.right, 2);
}

// Through the engine's pointer stream: screen y runs up, so a drag down the screen is a GUI drag down.
TEST_F(SlideTest, ScreenDragsReachTheDetectorWithTheGuiYFlipped) {
  // One frame of 0.2 s is longer than OffsetTime, so the single move event of each case is enough
  // for a check.
  world.SetDt(0.2);
  struct Case {
    Vec2 to;
    int right;
  } cases[] = {{{480, 450}, 1},   // 20 left, 50 down the screen
               {{480, 550}, 0}};  // 20 left, 50 up the screen
  // The two cases differ only in the vertical direction, and only the downward one counts as a
  // swipe. Without the flip of y in Update their results would be swapped.
  for (const auto& c : cases) {
    count = {};
    engine::InputInjector in;
    in.Press({500, 500});
    in.Move(c.to);
    in.Release(c.to);
    while (!in.Idle()) world.Step();
    world.Step();
    EXPECT_EQ(count.right, c.right) << c.to.y;
    EXPECT_EQ(detector->CurVector(), slideVector::nullVector);
  }
}

// Builds a text inside a band 400 wide. The ticker component is left to each test, so that a test
// can set it up, or call it, before its Start runs. The anchored y of 7 is not zero so that a lost
// height would show.
struct TickerTest : engine::testing::WorldTest {
  engine::ui::Canvas* canvas = nullptr;
  engine::SceneObject* band = nullptr;
  engine::ui::Text* text = nullptr;
  void SetUp() override {
    canvas = ts::MakeCanvas("Canvas");
    band = ts::Place(&canvas->object(), "Band", {960, 540}, {400, 60})->sceneObject();
    auto* rt = world.Create("Ticker", band)->AddComponent<engine::ui::RectTransform>();
    rt->SetSizeDelta({100, 40});
    rt->SetAnchoredPosition({0, 7});
    text = rt->object().AddComponent<engine::ui::Text>();
    text->text = "滚动的新闻";
  }
};

TEST_F(TickerTest, MovesLeftAndReentersAtThePositionsMeasuredAtStart) {
  auto* ticker = text->object().AddComponent<WalkingText>();
  ticker->textContent = text;
  ticker->moveSpeed = 600;
  // Measured before Start with the same text, so it equals the width that Start takes.
  const float w = text->preferredWidth();
  ASSERT_GT(w, 0.0f);
  world.Step();  // Start
  // Half the band plus half the text: the middle of the text is then so far out that its left edge
  // touches the right edge of the band.
  EXPECT_FLOAT_EQ(ticker->startPos().x, 200 + w / 2);
  EXPECT_FLOAT_EQ(ticker->endPos().x, -(200 + w / 2));
  EXPECT_FLOAT_EQ(ticker->startPos().y, 7);
  ticker->SetText("一段长得多的新闻文字，比开始时的那段长");
  EXPECT_EQ(text->text, "一段长得多的新闻文字，比开始时的那段长");
  auto* rt = text->object().GetComponent<engine::ui::RectTransform>();
  float previous = rt->anchoredPosition().x;
  bool wrapped = false;
  // The limit ends the loop if the text never wraps; 100 frames of 20 units cover 2000 units.
  for (int frame = 0; frame < 100 && !wrapped; ++frame) {
    world.Step();
    const float x = rt->anchoredPosition().x;
    // Ordinary frames only lower x, so a rise can only be the jump back to the start position.
    if (x > previous) {
      wrapped = true;
      EXPECT_EQ(rt->anchoredPosition(), ticker->startPos());
      EXPECT_LT(previous - 20.0f, ticker->endPos().x);  // the frame before was still inside
    } else {
      EXPECT_NEAR(previous - x, 20.0f, 1e-3f);  // 600 units a second at 30 frames a second
    }
    previous = x;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_FLOAT_EQ(ticker->startPos().x, 200 + w / 2);  // not measured again for the longer text
}

TEST_F(TickerTest, LinkVariantSplitsTextAndLink) {
  // The button sits on the band, the ticker's parent, because that is where Start looks for it.
  auto* button = band->AddComponent<engine::ui::Button>();
  auto* ticker = text->object().AddComponent<LinkWalkingText>();
  ticker->textContent = text;
  world.Step();
  ASSERT_EQ(ticker->openUrlButton(), button);
  struct Case {
    const char* input;
    const char* shown;
    const char* url;
    bool enabled;
  } cases[] = {
      {"活动||https://example.org/a", "活动", "https://example.org/a", true},
      {"没有链接的文字", "没有链接的文字", "", false},
      {"活动||", "活动||", "", false},
      {"||活动||https://example.org/b||more", "活动", "https://example.org/b", true},
      {"a||||b", "a", "b", true},
      {"||", "||", "", false},
  };
  // Empty pieces are dropped before they are counted, so "a||||b" gives a and b, and a leading
  // separator does no harm. Pieces after the second are ignored. With fewer than two pieces the
  // input is shown unchanged, separators included, and the button is off.
  for (const auto& c : cases) {
    ticker->SetText(c.input);
    EXPECT_EQ(text->text, c.shown) << c.input;
    EXPECT_EQ(ticker->url(), c.url) << c.input;
    EXPECT_EQ(button->enabled(), c.enabled) << c.input;
  }
}

TEST_F(TickerTest, LinkVariantOpensOnlyWebLinks) {
  band->AddComponent<engine::ui::Button>();
  auto* ticker = text->object().AddComponent<LinkWalkingText>();
  ticker->textContent = text;
  std::vector<std::vector<std::string>> launched;
  // Records the command instead of starting anything; returning true reports a successful launch.
  engine::platform::Platform::SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  world.Step();
  ticker->SetText("活动||https://example.org/a");
  ticker->OpenUrl();
  ticker->SetText("活动||file:///etc/passwd");
  ticker->OpenUrl();
  // Without a link the stored address is cleared, so OpenUrl must not open the one from an earlier
  // text.
  ticker->SetText("没有链接");
  ticker->OpenUrl();
  // The launcher is static and refers to the local list, so it is removed before the list goes out
  // of scope. Doing it ahead of the ASSERT matters, since a failed ASSERT leaves the test at once.
  engine::platform::Platform::SetLauncher(nullptr);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].back(), "https://example.org/a");
  EXPECT_TRUE(world.log().Contains("file:///etc/passwd"));
}

TEST_F(TickerTest, LinkTextSetBeforeStartIsAppliedToTheButton) {
  auto* button = band->AddComponent<engine::ui::Button>();
  auto* ticker = text->object().AddComponent<LinkWalkingText>();
  ticker->textContent = text;
  // The button is not looked up until Start, so this call can only store the choice; Start then
  // applies it.
  ticker->SetText("只有文字");
  world.Step();
  EXPECT_FALSE(button->enabled());
}

TEST(ActionTipTest, HidesTwoSecondsAfterTheLastActivation) {
  engine::testing::TestWorld world;
  auto* tip = world.CreateWith<ActionTip>("Tip");
  auto& obj = tip->object();
  world.RunFor(1.0);
  // The second activation begins a new wait, and the first one's wait must not hide the tip when
  // it would have ended, 1 s later.
  obj.SetActive(false);
  obj.SetActive(true);
  world.RunFor(1.9);
  EXPECT_TRUE(obj.activeSelf());  // 2.9 s after the first activation
  // Now 2.05 s after the second activation.
  world.RunFor(0.15);
  EXPECT_FALSE(obj.activeSelf());
}

TEST(ActionTipTest, WaitsScaledTime) {
  engine::testing::TestWorld world;
  auto* tip = world.CreateWith<ActionTip>("Tip");
  // At half speed, 3.9 s of running is 1.95 s of scaled time, just short of the limit; 0.2 s more
  // makes 2.05 s.
  engine::Time::SetTimeScale(0.5f);
  world.RunFor(3.9);
  EXPECT_TRUE(tip->object().activeSelf());
  world.RunFor(0.2);
  EXPECT_FALSE(tip->object().activeSelf());
}

TEST(PressButtonTest, PressAndItsReleaseRunTheirActionsInOrder) {
  engine::testing::TestWorld world;
  auto* canvas = ts::MakeCanvas("Canvas");
  auto* image = ts::AddImage(&canvas->object(), "MoveLeft", {300, 300}, {200, 200});
  auto* button = image->object().AddComponent<PressButton>();
  std::vector<std::string> calls;
  PressButton::Action first([&] { calls.push_back("down1"); });
  PressButton::Action second([&] { calls.push_back("down2"); });
  PressButton::Action removed([&] { calls.push_back("removed"); });
  button->OnButtonDown.Add(first);
  button->OnButtonDown.Add(removed);
  button->OnButtonDown.Add(second);
  // Removal takes the same delegate that was added, so callers must keep it. The actions around it
  // keep their order.
  button->OnButtonDown.Remove(removed);
  button->OnButtonUp.Add(PressButton::Action([&] { calls.push_back("up"); }));
  engine::InputInjector in;
  in.Press({300, 300});
  in.Wait(3);
  in.Move({900, 900});  // the release lands far away; it still belongs to the press
  in.Release({900, 900});
  in.Tap({900, 900});   // a press elsewhere runs nothing
  while (!in.Idle()) world.Step();
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"down1", "down2", "up"}));
}

TEST(PressButtonTest, RaisingWithoutAddedActionsIsSafe) {
  PressButton button;
  engine::ui::PointerEventData data;
  button.OnPointerDown(data);
  button.OnPointerUp(data);
  // The one action counted is the empty one that the constructor adds.
  EXPECT_EQ(button.OnButtonDown.Count(), 1u);
}

// Joins the child names in sibling order, as in "ABC", so that an order can be compared or used as
// a map key.
std::string OrderOf(const engine::SceneObject& parent) {
  std::string out;
  for (auto* child : parent.children()) out += child->name();
  return out;
}

TEST(RandomizeChildrenOrderTest, EveryOrderOfThreeChildrenIsEquallyLikely) {
  engine::testing::TestWorld world;
  std::map<std::string, int> seen;
  constexpr int kRuns = 6000;
  for (int run = 0; run < kRuns; ++run) {
    auto* parent = world.Create("Row");
    // The parent stays inactive until its children and the component are in place; otherwise the
    // shuffle could run on an empty row.
    parent->SetActive(false);
    for (const char* name : {"A", "B", "C"}) world.Create(name, parent);
    parent->AddComponent<RandomizeChildrenOrder>();
    parent->SetActive(true);  // wakes: the shuffle runs once
    const std::string order = OrderOf(*parent);
    ++seen[order];
    for (size_t i = 0; i < parent->childCount(); ++i)
      EXPECT_EQ(parent->GetChild(i)->siblingIndex(), static_cast<int>(i));
    parent->SetActive(false);
    parent->SetActive(true);  // not again on a later activation
    EXPECT_EQ(OrderOf(*parent), order);
    // Each run removes its row, so that rows do not pile up in the world over 6000 runs.
    engine::Object::DestroyImmediate(parent);
  }
  ASSERT_EQ(seen.size(), 6u);
  // Each of the 3! = 6 orders is expected 1000 times. The standard deviation is about 29, so a
  // margin of 150 rarely fails by chance but still catches a biased shuffle.
  for (const auto& [order, n] : seen) EXPECT_NEAR(n, kRuns / 6, 150) << order;
}

TEST(RandomizeChildrenOrderTest, NoneOrOneChildKeepsItsOrder) {
  engine::testing::TestWorld world;
  auto* empty = world.Create("Empty");
  empty->AddComponent<RandomizeChildrenOrder>();
  EXPECT_EQ(empty->childCount(), 0u);
  auto* single = world.Create("Single");
  world.Create("Only", single);
  single->AddComponent<RandomizeChildrenOrder>();
  EXPECT_EQ(OrderOf(*single), "Only");
}

TEST(KitContentTest, ScenesAndConfigsFillTheWidgetsByTheirNames) {
  engine::testing::TestWorld world;
  // The values differ from the defaults of 0.1 and 40, so a field that was not read would show.
  auto* obj = world.FromJson(R"({"name": "Key7", "components": [
      {"type": "IDIdentification", "ID": "7"},
      {"type": "SlideDetection", "OffsetTime": 0.25, "SlidingDistance": 60}]})");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->GetComponent<IDIdentification>()->ID, "7");
  EXPECT_FLOAT_EQ(obj->GetComponent<SlideDetection>()->OffsetTime, 0.25f);
  EXPECT_FLOAT_EQ(obj->GetComponent<SlideDetection>()->SlidingDistance, 60.0f);

  auto asset = engine::LoadConfigAsset(nlohmann::json::parse(R"({"type": "WordCardInfo", "fields": {"Infos": [
      {"CNVoice": "苹果", "ENVoice": "apple"}, {"CNVoice": "香蕉", "ENVoice": "banana"}]}})"),
                                       "WordCardInfo.asset");
  auto* cards = dynamic_cast<WordCardInfo*>(asset.get());
  ASSERT_NE(cards, nullptr);
  ASSERT_EQ(cards->Infos.size(), 2u);
  EXPECT_EQ(cards->Infos[0].CNVoice, "苹果");
  EXPECT_EQ(cards->Infos[1].ENVoice, "banana");
  // The JSON gives no Icon, so the field must stay null.
  EXPECT_EQ(cards->Infos[1].Icon, nullptr);
}

}  // namespace
