// The garden scene's own parts on the shipped scene: the picture's scrolling and frame limits, the start
// prompts, the two-level item menu and the strip pagers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "subgames/excavator/sidemodes/garden/GardenConstants.h"
#include "subgames/excavator/sidemodes/tests/GardenWorld.h"

namespace orvo::excavator {
namespace {

using testing::GardenWorld;

// Every test starts on a freshly loaded scene. The prompt tests read log counts that add up from
// the load onward, and the movement tests write the picture's transform directly.
class GardenScene : public GardenWorld {
 protected:
  void SetUp() override {
    GardenWorld::SetUp();
    LoadGarden();
  }
  // Prompt times are measured from the control's own start mark, not from the test's start, so
  // time spent loading the scene does not shift them.
  float Elapsed() const { return engine::Time::realtimeSinceStartup() - control->gardenStart; }
  void RunUntilElapsed(float seconds) {
    // The 10 second limit keeps a stalled clock from hanging the test. Time only runs forward, so
    // successive calls need rising values.
    ASSERT_TRUE(world.RunUntil([&] { return Elapsed() >= seconds; }, 10.0));
  }
  size_t Prompts(std::string_view clip) { return world.log().Count("[garden] prompt " + std::string(clip)); }
  engine::Vec3 BgAt() const { return background->transform().position(); }
  void SetBgX(float x) {
    engine::Vec3 p = BgAt();
    // Changes x alone, so the vertical position stays whatever the picture's own code made it.
    p.x = x;
    background->transform().SetPosition(p);
  }
};

TEST_F(GardenScene, AMoveRequestMovesThePictureOneStepAndTheConstraintHoldsItWithinItsZoomedLimits) {
  const engine::Vec3 start = BgAt();
  // The distance of one request is ratio times speed times the step's length, computed from the
  // scene's own values so that tuning them does not break the test.
  const float step = background->speedRatio * static_cast<float>(background->speed) * static_cast<float>(world.dt());
  background->SetToMoveLeft();
  world.Step();
  EXPECT_NEAR(BgAt().x - start.x, step, 1e-3f) << "left moves the picture right";
  background->SetToMoveRight();
  world.Step();
  // One step right cancels the one step left, so the picture is back at its start and the next
  // step must leave it there.
  EXPECT_NEAR(BgAt().x - start.x, 0.0f, 1e-3f);
  world.Step();
  EXPECT_NEAR(BgAt().x - start.x, 0.0f, 1e-3f) << "each request is one frame";
  background->SetToMoveUp();
  world.Step();
  EXPECT_NEAR(BgAt().y, start.y, 1e-3f) << "the vertical limits are 0 and 0";

  // The constraint's horizontal limits: 6 x s x k units, k = 1.5 above scale 1.5.
  struct Zoom {
    float scale;
    float half;
  };
  // At 1.4 the factor k is still 1, which gives 6 x 1.4 = 8.4; at 2.0 it is 1.5, which gives 6 x 2
  // x 1.5 = 18. The expected values are then scaled by the constraint's unit.
  for (const Zoom z : {Zoom{1.0f, 6.0f}, Zoom{1.4f, 8.4f}, Zoom{2.0f, 18.0f}}) {
    background->transform().SetLocalScale({z.scale, z.scale, 1});
    // The limits follow the scale only when the picture updates, so a step is needed before
    // reading them.
    world.Step();
    EXPECT_FLOAT_EQ(background->positionConstraint->max.x, z.half * background->constraintUnit) << z.scale;
    EXPECT_FLOAT_EQ(background->positionConstraint->min.x, -z.half * background->constraintUnit) << z.scale;
    EXPECT_FLOAT_EQ(background->positionConstraint->max.y, 0.0f);
  }
}

TEST_F(GardenScene, ThePictureNeverShowsMoreThanATenthPastItsEdgeAndBeyondThreeTenthsGoesBackToItsStart) {
  const engine::Vec3 start = BgAt();
  // To 100 units right of the start: within the limits, so that is where it last stood.
  SetBgX(start.x + 100);
  world.Step();
  ASSERT_NEAR(BgAt().x, start.x + 100, 1e-3f);
  // BGLastPos is the place the picture falls back to, so it must have followed the move before the
  // edge cases below can rely on it.
  ASSERT_NEAR(background->BGLastPos.x, start.x + 100, 1e-3f);

  // With the right edge marker 0.05 inside the frame it stays; 0.2 inside, it goes back where it last stood.
  for (const float inside : {0.05f, 0.2f}) {
    SetBgX(start.x + 100);
    // Update is called directly to run the picture's own check alone. This first call stands at an
    // allowed place and renews the fallback position for the case.
    background->Update();
    // The gap is the distance from the picture's right marker to the frame's. Moving the picture
    // by the gap brings the markers together, and taking off a further 0.05 or 0.2 leaves the
    // picture's marker that far inside the frame.
    const float gap = background->RightInUI->position().x - background->RightInBG->position().x;
    SetBgX(BgAt().x + gap - inside);
    const float moved = BgAt().x;
    background->Update();
    // 0.05 is under the tenth allowed, so the picture stays where it was put; 0.2 is over it and
    // the picture returns to 100 right of its start.
    EXPECT_NEAR(BgAt().x, inside > 0.1f ? start.x + 100 : moved, 1e-3f) << inside;
  }

  // Zoomed out, the frame shows past the edges even where it last stood: back to the start.
  background->transform().SetLocalScale({0.9f, 0.9f, 1});
  // Falling back to the last place cannot help at this scale, as the frame shows past the edge
  // there too, so the start is the second fallback.
  background->Update();
  EXPECT_NEAR(BgAt().x, start.x, 1e-3f);
  EXPECT_NEAR(BgAt().y, start.y, 1e-3f);
}

TEST_F(GardenScene, TheWelcomeAndThreePromptsPlayAtAboutOneTwoAndThreeSeconds) {
  // Both counts are totals since the scene was loaded, not the number played since the checkpoint
  // before.
  struct Checkpoint {
    float at;
    size_t welcome, prompts;
  };
  // Each plays within half a second of its start, once.
  for (const Checkpoint c : {Checkpoint{0.95f, 0, 0}, Checkpoint{1.45f, 1, 1}, Checkpoint{1.95f, 1, 1},
                             Checkpoint{2.45f, 1, 2}, Checkpoint{2.95f, 1, 2}, Checkpoint{3.45f, 1, 3},
                             Checkpoint{6.0f, 1, 3}}) {
    // The checkpoints come in pairs around each prompt, just before it is due and half a second
    // later: 0.95 and 1.45 enclose the first. The one at 6.0 shows that no fourth follows.
    RunUntilElapsed(c.at);
    EXPECT_EQ(Prompts(GardenConstants::garden_huanying), c.welcome) << c.at;
    EXPECT_EQ(Prompts(GardenConstants::start_garden), c.prompts) << c.at;
  }
}

TEST_F(GardenScene, ATapOnTheMenuButtonBeforeTwoSecondsLeavesTheWelcomeAndOnePrompt) {
  // At 1.7 s the welcome and the first prompt have played and the second is still to come.
  RunUntilElapsed(1.7f);
  menu->ClickStart();
  // By 4.0 s the second and third prompts would both have played, so a count of one shows they
  // were held back.
  RunUntilElapsed(4.0f);
  EXPECT_EQ(Prompts(GardenConstants::garden_huanying), 1u);
  EXPECT_EQ(Prompts(GardenConstants::start_garden), 1u);
}

TEST_F(GardenScene, TheFirstTapOnTheMenuButtonSilencesThePromptsStillToCome) {
  RunUntilElapsed(0.5f);
  engine::InputInjector tap;
  // The tap goes through the input system to the button in the scene, so the button's wiring is
  // tested as well as the menu's code.
  ASSERT_TRUE(tap.TapNode("Canvas/Menu/StartBtn"));
  RunUntilElapsed(4.0f);
  EXPECT_EQ(Prompts(GardenConstants::start_garden), 0u);
  EXPECT_EQ(Prompts(GardenConstants::garden_huanying), 1u) << "the welcome is not a prompt";
  EXPECT_TRUE(menu->LeftbarisActive);
}

class GardenMenu : public GardenScene {
 protected:
  bool Shown(int n) { return menu->Panel(n)->activeSelf(); }
  // Both images are checked, as a tab with both looks on, or neither, is in no proper state.
  bool TabSelected(int n) { return menu->TabSelectedImage(n)->enabled() && !menu->TabImage(n)->enabled(); }
  bool TabNormal(int n) { return !menu->TabSelectedImage(n)->enabled() && menu->TabImage(n)->enabled(); }
};

TEST_F(GardenMenu, TheMenuButtonOpensTheFirstLevelOrClosesEveryPanelAndResetsTheTabs) {
  ASSERT_FALSE(menu->Leftbar->activeSelf());
  menu->ClickStart();
  EXPECT_TRUE(menu->Leftbar->activeSelf());
  EXPECT_TRUE(menu->LeftbarisActive);
  for (int n = 1; n <= MenuControl::kPanels; ++n) EXPECT_FALSE(Shown(n)) << "only the first level opens";
  EXPECT_FALSE(menu->Bottom->activeSelf());

  // Opening a strip and marking its tab are two separate calls, and both are needed for the state
  // checked below.
  menu->ClickBottom2bar();
  menu->SelectBottom2bar();
  menu->ClickStart();  // the first level again, strip 2 still open
  EXPECT_TRUE(menu->Leftbar->activeSelf());
  EXPECT_TRUE(Shown(2));
  EXPECT_TRUE(TabSelected(2));
  // The first level is open at this point, and that is what makes this tap close everything, strip
  // 2 included, where the tap before it opened.
  menu->ClickStart();
  EXPECT_FALSE(menu->Leftbar->activeSelf());
  EXPECT_FALSE(menu->Bottom->activeSelf());
  EXPECT_FALSE(menu->BottomisActive);
  EXPECT_FALSE(menu->LeftbarisActive);
  for (int n = 1; n <= MenuControl::kPanels; ++n) {
    EXPECT_FALSE(Shown(n)) << n;
    // The flags are cleared along with the panels here, unlike when one strip replaces another.
    EXPECT_FALSE(menu->PanelFlag(n)) << n;
    EXPECT_TRUE(TabNormal(n)) << n;
  }
}

TEST_F(GardenMenu, OpeningStripNHidesTheOthersAndKeepsTheirFlags) {
  menu->ClickStart();
  menu->ClickBottom1bar();
  EXPECT_TRUE(Shown(1));
  EXPECT_TRUE(menu->Bottom->activeSelf());
  EXPECT_FALSE(menu->Leftbar->activeSelf());
  EXPECT_FALSE(menu->LeftbarisActive);
  // Opening strip 1 closed the first level, so it is opened again before the next strip is chosen.
  menu->ClickStart();
  menu->ClickBottom4bar();
  for (int n = 1; n <= MenuControl::kPanels; ++n) EXPECT_EQ(Shown(n), n == 4) << n;
  EXPECT_TRUE(menu->PanelFlag(1)) << "strip 1's flag stays";
  EXPECT_TRUE(menu->PanelFlag(4));
  EXPECT_FALSE(menu->PanelFlag(2));

  // The tabs: the one chosen shows its selected look, the others their normal look.
  for (int chosen = 1; chosen <= MenuControl::kPanels; ++chosen) {
    // Goes through each tab without a reset between, so the tab chosen before must give up its
    // selected look.
    menu->SelectTab(chosen);
    for (int n = 1; n <= MenuControl::kPanels; ++n) EXPECT_EQ(TabSelected(n), n == chosen) << chosen << " " << n;
  }
}

// Each menu tap plays the first-level click once on the interface source.
TEST_F(GardenMenu, EachMenuTapPlaysTheClickOnce) {
  auto& audio = *world.runtime().GetSystem<engine::audio::AudioSystem>();
  const std::string click = "started " + std::string(GardenConstants::StartMusic);
  const auto clicks = [&] {
    size_t n = 0;
    // The whole line is compared, so other clips started on the way are not counted. The record is
    // never cleared, which is why the expected counts keep rising.
    for (const std::string& line : audio.RecordLines()) n += line == click ? 1 : 0;
    return n;
  };
  menu->ClickStart();
  world.Step();
  EXPECT_EQ(clicks(), 1u);
  menu->ClickBottom3bar();
  world.Step();
  EXPECT_EQ(clicks(), 2u);
  // These two taps open the first level and close it again, and the closing one clicks too, which
  // brings the count from 2 to 4.
  menu->ClickStart();
  world.Step();
  menu->ClickStart();
  world.Step();
  EXPECT_EQ(clicks(), 4u);
}

// Each pager button of the shipped strips: which kinds show afterwards, and which buttons.
TEST_F(GardenMenu, ThePagerButtonsTurnTheStripsPageByPage) {
  struct Turn {
    int strip;
    const char* button;  // tapped
    std::vector<std::string> shown;
    std::vector<std::string> buttons;
  };
  // Both ends are included: kinds("car", 5, 8) gives car5, car6, car7 and car8.
  const auto kinds = [](const char* kind, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(std::string(kind) + std::to_string(i));
    return out;
  };
  const std::vector<std::pair<int, std::string>> all{{2, "car"}, {3, "creature"}, {4, "equipment"}};
  // The rows run in order on one scene, and each button is pressed on the page the row before left
  // open. A row without a button checks the strip as first opened. Strip 3 has three pages: Next1
  // leads from the middle to the last and Pre back to the middle, while Pre1 leads from the middle
  // to the first.
  const Turn turns[] = {
      {2, nullptr, kinds("car", 1, 4), {"Next"}},
      {2, "Next", kinds("car", 5, 8), {"Pre"}},
      {2, "Pre", kinds("car", 1, 4), {"Next"}},
      {3, nullptr, kinds("creature", 1, 6), {"Next"}},
      {3, "Next", kinds("creature", 7, 10), {"Pre1", "Next1"}},
      {3, "Next1", kinds("creature", 11, 14), {"Pre"}},
      {3, "Pre", kinds("creature", 7, 10), {"Pre1", "Next1"}},
      {3, "Pre1", kinds("creature", 1, 6), {"Next"}},
      {4, nullptr, kinds("equipment", 1, 5), {"Next"}},
      {4, "Next", kinds("equipment", 6, 8), {"Pre"}},
      {4, "Pre", kinds("equipment", 1, 5), {"Next"}},
  };
  for (const Turn& t : turns) {
    const std::string bar = "Canvas/Menu/Bottom/Bottom" + std::to_string(t.strip) + "bar";
    SCOPED_TRACE(bar + (t.button ? std::string(" ") + t.button : std::string()));
    OpenStrip(t.strip);
    if (t.button != nullptr) {
      auto* button = Node(bar + "/" + t.button);
      ASSERT_NE(button, nullptr);
      button->GetComponent<engine::ui::Button>()->Press();
      world.Step();
    }
    // Only active objects are collected, in child order for the items, so a kind that is shown out
    // of order fails as well.
    std::vector<std::string> shown, buttons;
    auto* strip = Node(bar);
    auto& content = Node(bar + "/Content")->transform();
    for (size_t i = 0; i < content.childCount(); ++i)
      if (content.GetChild(i)->sceneObject()->activeSelf()) shown.push_back(content.GetChild(i)->sceneObject()->name());
    // Not every strip has all four buttons; one that is not found counts as not shown.
    for (const char* name : {"Pre", "Pre1", "Next1", "Next"})
      if (auto* b = strip->FindChild(name); b != nullptr && b->activeSelf()) buttons.push_back(name);
    EXPECT_EQ(shown, t.shown);
    std::vector<std::string> expected = t.buttons;
    // The expected buttons are put in the same fixed order as those found, so the order in which a
    // row of the table names them does not matter.
    std::vector<std::string> ordered;
    for (const char* name : {"Pre", "Pre1", "Next1", "Next"})
      if (std::find(expected.begin(), expected.end(), name) != expected.end()) ordered.push_back(name);
    EXPECT_EQ(buttons, ordered);
  }
}

}  // namespace
}  // namespace orvo::excavator
