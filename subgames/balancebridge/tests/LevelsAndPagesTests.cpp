/*
 * Tests level lookup, fixed page texts, the boat countdown, the cover transition and the rule
 * page, without loading a scene. The lookup and text tests call plain functions with tables of
 * cases. The page tests create objects in a test world, assign the parts the page needs by hand,
 * and then check both visible state and log lines. Time moves only when a test steps the world, so
 * the transition checks must run in ascending order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "subgames/balancebridge/pages/BalanceBridgePages.h"
#include "subgames/balancebridge/scene/BalanceBridgeLevels.h"
#include "subgames/balancebridge/scene/BalanceBridgeScene.h"

namespace orvo::balancebridge {
namespace {

// IDs match list positions here, and the next and last lookups below rely on this order.
BalanceBridgeLevelDataConfig ThreeLevels() {
  BalanceBridgeLevelDataConfig config;
  config.All = {{1, "Level1", "Level1", true}, {2, "Level2", "Level2", true}, {3, "Level3", "Level3", false}};
  return config;
}

TEST(BalanceBridgeLevelList, LookupsWalkTheListAndWrapAfterTheLast) {
  const BalanceBridgeLevelSystem levels(ThreeLevels());
  ASSERT_EQ(levels.AllItem.size(), 3u);
  EXPECT_EQ(levels.GetLevelByID(2)->Data.Name, "Level2");
  EXPECT_EQ(levels.GetLevelByID(7), nullptr);
  EXPECT_EQ(levels.GetLevelByID(3)->GetLevelLocation(),
            "Assets/ProjectSpace/BalanceBridge/BundlePacks/Levels/Level3.template");
  struct Case {
    int current;  // 0: none
    int next;
    bool last;
  };
  for (const Case c : {Case{0, 1, false}, Case{1, 2, false}, Case{2, 3, false}, Case{3, 1, true}}) {
    // Case 0 passes a null current level: the next level is then the first one, and null does not
    // count as last.
    const auto current = c.current ? levels.GetLevelByID(c.current) : nullptr;
    EXPECT_EQ(levels.GetNextLevelItem(current.get())->Data.ID, c.next) << c.current;
    EXPECT_EQ(levels.IsLastLevel(current.get()), c.last) << c.current;
  }
  // This item shares ID 3 with the real last level, so a match on ID alone would wrongly report it
  // as last.
  const BalanceBridgeLevelItem stranger({3, "Other", "Other", false});
  EXPECT_FALSE(levels.IsLastLevel(&stranger)) << "an item not in the list is not last";
}

TEST(BalanceBridgePages, TimerTextIsMinutesAndSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Minutes do not roll over into hours: 3725 s is 62 * 60 + 5, hence "62 05".
  for (const Case c : {Case{0, "00 00"}, Case{75, "01 15"}, Case{3725, "62 05"}, Case{59, "00 59"}})
    EXPECT_EQ(BalanceBridgeControlUI::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(BalanceBridgePages, WarningTextsByMapAndType) {
  using T = BalanceBridgeWarningHintType;
  struct Case {
    int map;
    T type;
    const char* text;
  };
  // The last three rows cover the fallback text: a map below or above 1 to 3, or a type value of 2
  // on a valid map.
  const Case cases[] = {
      {1, T::LeftAndRightEmpty, "动物不能为空。"},
      {1, T::BothSideSame, "桥的两边动物要有区别哦。"},
      {2, T::LeftAndRightEmpty, "汽球不能为空哦，请点刷新重新过桥。"},
      {2, T::BothSideSame, "桥的两边汽球要有区别哦。"},
      {3, T::LeftAndRightEmpty, "龙舟上动物不能为空。"},
      {3, T::BothSideSame, "船浆两边动物要有区别哦。"},
      {-1, T::BothSideSame, "未知错误"},
      {4, T::LeftAndRightEmpty, "未知错误"},
      {1, static_cast<T>(2), "未知错误"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BalanceBridgeWarningHintUI::TextFor(c.map, c.type), c.text) << c.map << " " << static_cast<int>(c.type);
}

// The boat's countdown as the child reads it: whole seconds from 100 up, then tenths; the bar empties
// with the time played and neither goes below empty when a frame runs past the end.
using CountdownPage = engine::testing::WorldTest;

TEST_F(CountdownPage, BoatCountdownTextAndBar) {
  auto* page = world.Create("Level3TimerUI");
  auto* timer = page->AddComponent<Level3TimerUI>();
  timer->TotalTimerText = world.Create("TotalTimerText", page)->AddComponent<engine::ui::Text>();
  timer->TimerImage = world.Create("TimerImage", page)->AddComponent<engine::ui::Image>();
  struct Case {
    float total;
    float current;
    const char* text;
    float fill;
  };
  // The format follows the unrounded remainder: 120 - 20.04 leaves 99.96, which is under 100 and
  // so reads "100.0", while 100.4 reads "100". The remainder 0.25 must round up to "0.3"; plain
  // printf rounding to even would give "0.2". A total of 0 must give an empty bar, not a division
  // by zero.
  const Case cases[] = {
      {120, 0, "120", 1.0f},       {120, 20, "100", 1.0f - 20.0f / 120},  {120, 19.6f, "100", 1.0f - 19.6f / 120},
      {120, 20.04f, "100.0", 1.0f - 20.04f / 120},                        {120, 70, "50.0", 1.0f - 70.0f / 120},
      {120, 119.75f, "0.3", 1.0f - 119.75f / 120},                        {120, 120, "0.0", 0.0f},
      {120, 120.5f, "0.0", 0.0f},  {0, 0, "0.0", 0.0f},
  };
  for (const Case& c : cases) {
    timer->UpdateTimer(c.total, c.current);
    EXPECT_EQ(timer->TotalTimerText->text, c.text) << c.total << " - " << c.current;
    EXPECT_NEAR(timer->TimerImage->fillAmount(), c.fill, 1e-6) << c.total << " - " << c.current;
  }
  EXPECT_EQ(timer->TimerImage->type, engine::ui::Image::Type::Filled);
  EXPECT_EQ(timer->TimerImage->fillMethod, engine::ui::Image::FillMethod::Horizontal);
  // A page missing its parts is left alone.
  timer->TotalTimerText = nullptr;
  timer->TimerImage = nullptr;
  // Nothing is asserted afterwards; the call passes by returning with both pointers null.
  timer->UpdateTimer(120, 10);
}

class CoverPage : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    auto* page = world.Create("Cover");
    auto* image = world.Create("Image", page);
    cover = page->AddComponent<LoaderMapTransitionUI>();
    cover->TransitionImage = image->AddComponent<engine::ui::Image>();
  }
  LoaderMapTransitionUI* cover = nullptr;
  // Filled by the transition callbacks, so its order is the order in which they ran.
  std::vector<std::string> events;
};

// The expected timeline is 0.3 s empty, filling until 1.3 s, the middle callback, a full cover
// until 1.6 s, then emptying until 2.6 s, when the end callback runs and the image is hidden.
TEST_F(CoverPage, TransitionTimelineCoversRunsTheMiddleAndUncovers) {
  // The callbacks read this during a step, before the frame's time is added, so they may see a
  // slightly early value. Rounding to tenths absorbs that: 1.28 gives 13.3, recorded as 13.
  double t = 0;
  cover->StartTransition([&] { events.push_back("middle@" + std::to_string(static_cast<int>(t * 10 + 0.5))); },
                         [&] { events.push_back("end@" + std::to_string(static_cast<int>(t * 10 + 0.5))); });
  auto& image = *cover->TransitionImage;
  EXPECT_TRUE(image.object().activeSelf());
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
  EXPECT_EQ(image.fillOrigin, 1);
  auto at = [&](double until) {
    // The small margin avoids an extra frame when the summed steps land just below the target.
    while (t + 1e-9 < until) {
      world.Step();
      t += world.dt();
    }
  };
  at(0.3);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f) << "the cover waits 0.3 s empty";
  at(0.8);
  EXPECT_NEAR(image.fillAmount(), 0.5f, 0.05f);
  at(1.3);
  EXPECT_EQ(events, std::vector<std::string>{"middle@13"});
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  at(1.6);
  EXPECT_EQ(image.fillOrigin, 0);
  at(2.1);
  EXPECT_NEAR(image.fillAmount(), 0.5f, 0.05f);
  at(2.7);
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(events, (std::vector<std::string>{"middle@13", "end@26"}));
  EXPECT_FALSE(image.object().activeSelf());
}

TEST_F(CoverPage, ASecondTransitionStopsTheFirstSilently) {
  cover->StartTransition([&] { events.push_back("first middle"); }, [&] { events.push_back("first end"); });
  // Stops halfway through the first fill, before its middle callback is due at 1.3 s.
  world.RunFor(0.8);
  cover->StartTransition([&] { events.push_back("second middle"); }, [&] { events.push_back("second end"); });
  EXPECT_FLOAT_EQ(cover->TransitionImage->fillAmount(), 0.0f) << "the second starts from an empty cover";
  // Longer than a whole 2.6 s transition, so a surviving first one would have shown up in the
  // events.
  world.RunFor(3.0);
  EXPECT_EQ(events, (std::vector<std::string>{"second middle", "second end"}));
}

TEST_F(CoverPage, WithoutACoverTheTransitionEndsAtOnce) {
  cover->TransitionImage = nullptr;
  // A missing cover gives a false result and the middle callback is dropped, not run early.
  EXPECT_FALSE(cover->StartTransition([&] { events.push_back("middle"); }, {}));
  world.RunFor(3.0);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(world.log().Contains("no cover"));
}

class RulePage : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    stage = world.CreateWith<BalanceBridgeGameStage>("Stage");
    auto* page = world.Create("Rules");
    page->SetActive(false);
    rules = page->AddComponent<BalanceBridgeRuleUI>();
    for (int i = 1; i <= 3; ++i) rules->LevelRules.emplace_back(world.Create("Rule" + std::to_string(i), page));
  }
  // One flag per panel in list order, so the second entry belongs to map 2.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (auto& r : rules->LevelRules) shown.push_back(r->activeSelf());
    return shown;
  }
  BalanceBridgeGameStage* stage = nullptr;
  BalanceBridgeRuleUI* rules = nullptr;
};

TEST_F(RulePage, ShowsOnlyTheLoadedMapsPanel) {
  stage->mapID = 2;
  rules->Activate();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  // Panel 2 was showing before this, so the next activation must also clear an earlier choice.
  rules->Deactivate();
  stage->mapID = -1;  // between an unload and the next load
  rules->Activate();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(world.log().Contains("no rule panel for map -1"));
  // The page itself still opens when no panel fits. The log covers the whole test, so this line
  // may come from either activation.
  EXPECT_TRUE(world.log().Contains("[element] page BalanceBridgeRuleUI shown"));
  EXPECT_TRUE(world.log().Contains("[element] page BalanceBridgeRuleUI hidden"));
}

}  // namespace
}  // namespace orvo::balancebridge
