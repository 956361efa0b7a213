// The flash of a control: shown and pulsing with its looped sound for 3 s, then hidden, at scale 1 and
// clear, its sound stopped, also when it was shown already; and the group switch.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "subgames/tractor/shell/TractorUtility.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

// Checks the flash routine and the group switch on images made from JSON under the shipped scene's
// page layer. The flash runs as a routine on a separate host image, while the test steps time and
// reads the button's state, scale and colour and the sound log. Each test enters the scene first,
// because the images need that layer as their parent.
class UtilityTest : public testing::TractorVisit {
 protected:
  engine::SceneObject* Canvas() const { return engine::SceneObject::Find("GameFramework/UIRoot/RootUINode"); }
  // Starts red, so the white in the flash's final colour cannot be left over from the setup.
  engine::SceneObject* MakeImage(const std::string& name, bool active) {
    return world.FromJson(R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
                              R"(, "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                              {"type": "Image", "color": [1, 0, 0, 1]}]})",
                          Canvas());
  }
  // This sound is logged as "multiple", so the base fixture's Started, which counts "single"
  // lines, would miss it.
  size_t FlashStarts() { return world.log().Count("[sound] multiple " + testing::ClipName(Constants::CommonShanDong3Ci)); }
  size_t FlashStops() { return world.log().Count("[audio] stopped " + testing::ClipName(Constants::CommonShanDong3Ci)); }
};

TEST_F(UtilityTest, AFlashPulsesForThreeSecondsThenHidesAndStopsItsSound) {
  Enter();
  for (bool shownBefore : {false, true}) {
    SCOPED_TRACE(shownBefore);
    engine::SceneObject* host = MakeImage("Host", true);
    engine::SceneObject* button = MakeImage("Flash", shownBefore);
    const size_t starts = FlashStarts(), stops = FlashStops();
    // Run on the host, because the button is inactive at the start of the first pass and hidden at
    // the end of both.
    auto handle = host->GetComponent<engine::ui::Image>()->StartRoutine(Utility::BtnShining(engine::Ref<engine::SceneObject>(button)));
    world.RunFor(0.6);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(FlashStarts(), starts + 1);
    EXPECT_LT(button->transform().localScale().x, 0.9f) << "pulsing";
    EXPECT_EQ(button->GetComponent<engine::ui::Image>()->color.r, 1.0f) << "white while it flashes";
    // This reaches 2.8 s, just short of the end; the 0.4 s below goes on to 3.2 s, just past it.
    world.RunFor(2.2);
    EXPECT_TRUE(handle.IsRunning()) << "three pulses take 3 s";
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(FlashStops(), stops) << "the looped sound plays through";
    world.RunFor(0.4);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
    EXPECT_EQ(button->GetComponent<engine::ui::Image>()->color, engine::Color(1, 1, 1, 0));
    EXPECT_EQ(FlashStops(), stops + 1);
  }
}

TEST_F(UtilityTest, TheGroupSwitchShowsAndHidesEveryObjectAndSkipsGaps) {
  Enter();
  engine::SceneObject* a = MakeImage("A", false);
  engine::SceneObject* b = MakeImage("B", true);
  // The null stands between the two objects, so b shows that the loop goes on after a gap.
  Utility::SetSceneObjectGroupActive({a, nullptr, b}, true);
  EXPECT_TRUE(a->activeSelf() && b->activeSelf());
  Utility::SetSceneObjectGroupActive({a, nullptr, b}, false);
  EXPECT_FALSE(a->activeSelf() || b->activeSelf());
}

}  // namespace
}  // namespace orvo::tractor
