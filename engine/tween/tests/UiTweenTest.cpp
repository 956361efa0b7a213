// UI and audio component tweens through the runtime's tween system.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::tween;

namespace {

class UiTweenTest : public engine::testing::WorldTest {};

TEST_F(UiTweenTest, UiAndAudioTargetsLandOnTheirEndValues) {
  SceneObject* object = world.Create("widget");
  auto* rect = object->AddComponent<ui::RectTransform>();
  auto* image = object->AddComponent<ui::Image>();
  auto* group = object->AddComponent<ui::CanvasGroup>();
  auto* source = object->AddComponent<audio::AudioSource>();
  image->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
  source->SetVolume(1.0f);

  FadeTo(*image, 0.25f, 0.5);
  FillTo(*image, 0.4f, 0.5);
  FadeTo(*group, 0.0f, 0.5);
  AnchorMove(*rect, {120.0f, -40.0f}, 0.5);
  SizeTo(*rect, {300.0f, 80.0f}, 0.5);
  VolumeTo(*source, 0.3f, 0.5);
  // All six tweens last 0.5 s and must be over after these 15 steps, which takes steps of 1/30 s:
  // 15 / 30 = 0.5.
  world.Step(15);
  EXPECT_EQ(image->color, Color(1.0f, 0.0f, 0.0f, 0.25f));
  // Exact float comparison: the last write of a tween has to be the end value itself, not an
  // interpolated value close to it.
  EXPECT_EQ(image->fillAmount(), 0.4f);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(rect->anchoredPosition(), Vec2(120.0f, -40.0f));
  EXPECT_EQ(rect->sizeDelta(), Vec2(300.0f, 80.0f));
  EXPECT_FLOAT_EQ(source->volume(), 0.3f);
  // Finished tweens must leave the manager, which also lets the counts below start from zero.
  EXPECT_EQ(TweenSystem::Manager().ActiveCount(), 0);

  // Killing by the object reaches the rect transform's tweens; a colour tween dies with its image.
  AnchorMoveX(*rect, 0.0f, 1.0);
  ColorTo(*image, Color(0, 0, 1, 1), 1.0);
  world.Step(3);
  // Both 1 s tweens are still under way after three steps, so a result of 1 means the colour tween
  // is not reached through the object and is left for the next check.
  EXPECT_EQ(KillTweens(object), 1);
  Object::DestroyImmediate(image);
  world.Step(1);
  EXPECT_EQ(TweenSystem::Manager().ActiveCount(), 0);
}

}  // namespace
