// The star over a right answer (chapters 2 and 3): where it plays, which animation's end lets the chapter
// go on, and what happens without a star or once its play is gone.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "subgames/shapes/play/RewardStar.h"

namespace orvo::shapes {
namespace {

// Fixture for RewardStar with one inactive star object and a separate owner. The star outlives its
// owner in these tests, so what stops a completion can be told apart from the star itself being
// gone.
class RewardStarTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    auto data = std::make_shared<engine::anim::SkeletonData>();
    data->name = "Star";
    // The two lengths matter to the waits below: 1.2 s outlasts "animation" at 1.0 s, and 1.0 s
    // outlasts "twinkle" at 0.5 s.
    data->AddAnimation({"animation", 1.0f, {}});
    data->AddAnimation({"twinkle", 0.5f, {}});
    auto* object = world.Create("Star");
    // Starts hidden, so a star seen active later was shown by Play.
    object->SetActive(false);
    graphic = object->AddComponent<engine::anim::SkeletonGraphic>();
    graphic->skeletonData = engine::anim::MakeSkeletonAsset(data);
    star = engine::Ref<engine::anim::SkeletonGraphic>(graphic);
    owner = world.Create("Play");
  }
  // The callback holds the counter by reference, so the counter must live as long as the callback
  // may still run.
  std::function<void()> Count(int& counter) {
    return [&counter] { ++counter; };
  }

  engine::anim::SkeletonGraphic* graphic = nullptr;
  engine::Ref<engine::anim::SkeletonGraphic> star;
  engine::SceneObject* owner = nullptr;
  RewardStar reward;
};

TEST_F(RewardStarTest, PlaysOverTheAnswerAndGoesOnOnlyWhenItsOwnAnimationEnds) {
  int done = 0;
  reward.Play(star, {120, -40, 0}, engine::Ref<engine::Object>(owner), Count(done));
  EXPECT_TRUE(graphic->sceneObject()->activeSelf());
  EXPECT_EQ(graphic->transform().position(), (engine::Vec3{120, -40, 0}));
  ASSERT_NE(graphic->state()->GetCurrent(0), nullptr);
  EXPECT_EQ(graphic->state()->GetCurrent(0)->animationName(), "animation");

  // Another animation's end leaves the star up and the chapter waiting.
  graphic->state()->SetAnimation(0, "twinkle", false);
  world.RunFor(1.0);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(graphic->sceneObject()->activeSelf());

  // Run again under its own name, the animation ends at 1.0 s, which is what the completion waits
  // for.
  graphic->state()->SetAnimation(0, "animation", false);
  world.RunFor(1.2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(graphic->sceneObject()->activeSelf());
  EXPECT_EQ(graphic->state()->GetCurrent(0), nullptr) << "its tracks are cleared";

  // Its completion goes with it: the star played by someone else later does not count again.
  graphic->sceneObject()->SetActive(true);
  graphic->state()->SetAnimation(0, "animation", false);
  world.RunFor(1.2);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(graphic->sceneObject()->activeSelf());
}

TEST_F(RewardStarTest, WithoutAStarToPlayTheAnswerCountsAtOnce) {
  enum class Star { None, NoData, NoSuchAnimation };
  struct Case {
    const char* what;
    Star star;
  };
  // The cases share one graphic and change its skeleton data for good, so "no star" comes first,
  // while SetUp's data is still in place, and each later case sets its own.
  const Case cases[] = {{"no star", Star::None},
                        {"a star without skeleton data", Star::NoData},
                        {"a star whose skeleton lacks the animation", Star::NoSuchAnimation}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.star == Star::NoData) graphic->skeletonData = nullptr;
    if (c.star == Star::NoSuchAnimation) {
      auto data = std::make_shared<engine::anim::SkeletonData>();
      data->name = "Star";
      data->AddAnimation({"twinkle", 0.5f, {}});
      graphic->skeletonData = engine::anim::MakeSkeletonAsset(data);
    }
    // Comes after the data is swapped, so the graphic is set up from this case's data before Play
    // looks at it.
    if (c.star != Star::None) graphic->Initialize();
    int done = 0;
    reward.Play(c.star == Star::None ? engine::Ref<engine::anim::SkeletonGraphic>() : star, {0, 0, 0},
                engine::Ref<engine::Object>(owner), Count(done));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(graphic->sceneObject()->activeSelf()) << "a star that cannot play is not left shown";
    // Waits longer than the animation would last, to show that no second completion follows the
    // immediate one.
    world.RunFor(1.2);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(RewardStarTest, ASecondPlayReplacesTheFirstOnesCompletion) {
  int first = 0;
  int second = 0;
  reward.Play(star, {0, 0, 0}, engine::Ref<engine::Object>(owner), Count(first));
  // Halfway through the first run. The second one ends at 1.5 s and the check comes at 1.7 s, past
  // the 1.0 s at which the first would have ended.
  world.RunFor(0.5);
  reward.Play(star, {10, 10, 0}, engine::Ref<engine::Object>(owner), Count(second));
  EXPECT_EQ(graphic->transform().position(), (engine::Vec3{10, 10, 0}));
  world.RunFor(1.2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(RewardStarTest, NothingRunsOnceThePlayIsGone) {
  int done = 0;
  reward.Play(star, {0, 0, 0}, engine::Ref<engine::Object>(owner), Count(done));
  // Only the owner goes. The star is still in the world, so the completion has to be held back by
  // the owner reference given to Play.
  engine::Object::Destroy(owner);
  world.RunFor(1.2);
  EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace orvo::shapes
