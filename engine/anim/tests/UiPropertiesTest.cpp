// UI component properties written by a playing clip.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class UiPropertiesTest : public engine::testing::WorldTest {};

// The panel's clip is expected to write to the panel's own CanvasGroup and to two components of
// its child Icon, so the one test covers curves on the animated object and on an object below it.
TEST_F(UiPropertiesTest, ClipCurvesReachImageRectTransformAndCanvasGroup) {
  // The folder is added before the panel is built, since the JSON names its clip only by the
  // address "FadeIn.anim".
  world.AddContentRoot(std::string(ORVO_TEST_DATA_DIR) + "/motion");
  SceneObject* panel = world.FromJson(R"({"name": "Panel",
      "components": [ {"type": "CanvasGroup"}, {"type": "Animation", "clip": "FadeIn.anim"} ],
      "children": [ {"name": "Icon", "components": [ {"type": "RectTransform"}, {"type": "Image"} ]} ]})");
  ASSERT_NE(panel, nullptr);
  world.Step(15);  // the default clip plays from the first frame: half way after 0.5 s
  SceneObject* icon = panel->FindChild("Icon");
  auto* image = icon->GetComponent<ui::Image>();
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  // Red at full while alpha is at half shows that a fade leaves the colour's channels separate.
  EXPECT_FLOAT_EQ(image->color.r, 1.0f);
  EXPECT_FLOAT_EQ(icon->GetComponent<ui::RectTransform>()->anchoredPosition().y, -25.0f);
  EXPECT_FLOAT_EQ(panel->GetComponent<ui::CanvasGroup>()->alpha, 0.75f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.375f);
  EXPECT_FALSE(world.log().Contains("nothing to animate"));
}

}  // namespace
