// The chapters' small helpers: the hint marker's count of physics steps, the picture shown with its
// object and the pulsing scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/ui/RawImage.h"
#include "subgames/excavator/story/Helpers.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

class HelperTest : public testing::ExcavatorWorld {};

TEST_F(HelperTest, AnOpenedTipClosesAfterItsSecondsOfPhysicsStepsAndReopeningRestartsTheCount) {
  auto* object = world.Create("Tip");
  object->AddComponent<engine::ui::RawImage>();
  object->AddComponent<engine::anim::Animation>();
  object->AddComponent<engine::audio::AudioSource>();
  auto* tip = object->AddComponent<ActionTip>();
  world.Step(2);
  EXPECT_FALSE(tip->IsOpen());
  tip->OpenTip(3);
  const double shown = world.SecondsUntil([&] { return !tip->IsOpen(); }, 10.0);
  EXPECT_NEAR(shown, 3.0, 0.1);
  tip->OpenTip(3);
  world.RunFor(2.0);
  tip->OpenTip(3);
  world.RunFor(2.0);
  EXPECT_TRUE(tip->IsOpen());
  EXPECT_TRUE(world.RunUntil([&] { return !tip->IsOpen(); }, 1.5));
}

TEST_F(HelperTest, TheQRcodePictureFollowsItsObject) {
  auto* picture = world.Create("QRcodeImage");
  auto* holder = world.Create("QRcode");
  holder->SetActive(false);
  holder->AddComponent<QRcode>()->QRcodeImage = picture;
  picture->SetActive(false);
  holder->SetActive(true);
  EXPECT_TRUE(picture->activeSelf());
  holder->SetActive(false);
  EXPECT_FALSE(picture->activeSelf());
}

TEST_F(HelperTest, TheBreathSwingsBetweenItsLimitsFromAnyStart) {
  // With the lower limit above the start the first step below it turns the scale to growing; after
  // that it swings between the limits, overshooting each by at most one frame's change.
  for (const float toSmall : {0.9f, 1.1f}) {
    auto* breath = world.CreateWith<ObjectScaleBreath>("Breath");
    breath->_scaleToSmall = toSmall;
    breath->_scaleSpeed = 0.5f;
    float lowest = 10, highest = 0;
    world.RunFor(6.0);
    for (int i = 0; i < 600; ++i) {
      world.Step();
      lowest = std::min(lowest, breath->transform().localScale().x);
      highest = std::max(highest, breath->transform().localScale().x);
    }
    EXPECT_GT(lowest, toSmall - 0.02f) << toSmall;
    EXPECT_LT(lowest, toSmall) << toSmall;
    EXPECT_GT(highest, 1.3f) << toSmall;
    EXPECT_LT(highest, 1.32f) << toSmall;
    engine::Object::Destroy(&breath->object());
    world.Step();
  }
}

}  // namespace
}  // namespace orvo::excavator
