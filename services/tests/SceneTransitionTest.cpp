// Scene switching by address from the default package, and the transition cover with its progress bar.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "services/scenes/TransitionManager.h"
#include "services/tests/ServicesTestSupport.h"

namespace orvo::services {
namespace {

using Orvoland::TransitionManager;

// Drives scene switching with two tiny scenes written into a package, together with the cover and
// progress bar of TransitionManager. A load call updates the static current and previous scene
// names at once, while the load itself runs over later frames, so the tests step the world until a
// handle or callback reports the end. The transition object outlives the scene switch, and results
// are read from its cover and bar, from objects found by name and from the log.
constexpr const char* kSceneA = "Assets/ProjectSpace/Scenes/A.engine";
constexpr const char* kSceneB = "Assets/ProjectSpace/Scenes/B.engine";

class SceneSwitching : public testing::ContentTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because it sets the content root that the package is started
    // from.
    ContentTest::SetUp();
    WritePackageFile("ScenePackage", kSceneA, R"({"name": "A", "roots": [{"name": "InA"}]})");
    WritePackageFile("ScenePackage", kSceneB, R"({"name": "B", "roots": [{"name": "InB"}]})");
    // The package is started after its files are written, so that both scenes are there to be
    // found.
    StartSourcePackage("ScenePackage");
    // Constructing the record sets the current scene to "Start" and leaves the previous one empty.
    SceneManagerOrvo record("Start");
    // The cover and the bar live on the transition object (scene data).
    auto* root = world.Create("Transition");
    // A single-mode load removes the objects of the old scene; without this the cover and the bar
    // would vanish in the middle of a transition.
    engine::SceneObject::DontDestroyOnLoad(root);
    transition = root->AddComponent<TransitionManager>();
    cover = world.CreateWith<engine::ui::Image>("Cover", root);
    cover->object().SetActive(false);
    bar = world.Create("Bar", root);
    slider = bar->AddComponent<engine::ui::Slider>();
    bar->SetActive(false);
    transition->_transitionImage = engine::Ref<engine::ui::Image>(cover);
    transition->_progressSlider = engine::Ref<engine::ui::Slider>(slider);
    transition->_progressSliderSceneObject = engine::Ref<engine::SceneObject>(bar);
  }

  TransitionManager* transition = nullptr;
  engine::ui::Image* cover = nullptr;
  engine::SceneObject* bar = nullptr;
  engine::ui::Slider* slider = nullptr;
};

TEST_F(SceneSwitching, TwoLoadsInARowKeepTheFirstAsPrevious) {
  EXPECT_EQ(SceneManagerOrvo::CurrentScene, "Start");
  EXPECT_EQ(SceneManagerOrvo::PreviousScene, "");
  auto first = SceneManagerOrvo::LoadScene(kSceneA, engine::LoadSceneMode::Single);
  auto second = SceneManagerOrvo::LoadScene(kSceneB, engine::LoadSceneMode::Single);
  EXPECT_EQ(first->priority, 100);
  // The first scene counts as previous although its load has not been waited for: the record
  // changes at the call, not at completion.
  EXPECT_EQ(SceneManagerOrvo::PreviousScene, kSceneA);
  EXPECT_EQ(SceneManagerOrvo::CurrentScene, kSceneB);
  ASSERT_TRUE(world.RunUntil([&] { return second->isDone(); }, 2.0));
  EXPECT_TRUE(second->succeeded());
  EXPECT_FALSE(SceneManagerOrvo::PreviousIsHome());
  // With the open flag false only the names move, so home and then A leaves home as the previous
  // scene.
  SceneManagerOrvo::LoadSceneSolider(SceneManagerOrvo::HomeScene, engine::LoadSceneMode::Single, false);
  SceneManagerOrvo::LoadSceneSolider(kSceneA, engine::LoadSceneMode::Single, false);
  EXPECT_TRUE(SceneManagerOrvo::PreviousIsHome());
}

TEST_F(SceneSwitching, SoliderWithoutOpenOnlyKeepsTheRecord) {
  SceneManagerOrvo::LoadSceneSolider(kSceneA, engine::LoadSceneMode::Single, false);
  EXPECT_EQ(SceneManagerOrvo::CurrentScene, kSceneA);
  EXPECT_EQ(SceneManagerOrvo::PreviousScene, "Start");
  // Ten frames give a wrongly started load the time to show up.
  world.Step(10);
  EXPECT_EQ(engine::SceneObject::Find("InA"), nullptr);
  EXPECT_FALSE(bar->activeSelf());
}

TEST_F(SceneSwitching, FailedLoadIsLoggedAndReported) {
  auto handle = SceneManagerOrvo::LoadScene("Assets/ProjectSpace/Scenes/Missing.engine", engine::LoadSceneMode::Single);
  ASSERT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 2.0));
  EXPECT_FALSE(handle->succeeded());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "场景加载失败 Assets/ProjectSpace/Scenes/Missing.engine"));
}

TEST_F(SceneSwitching, BlackStartWithZeroDurationCallsBackAtOnceAndEndFadesOverHalfASecond) {
  bool called = false;
  // The callback runs inside the call when the duration is 0, before any frame. The last argument
  // true picks black; false picks white in the two-way test.
  transition->BlackTransitionStart(0, [&] { called = true; }, true);
  EXPECT_TRUE(called);
  EXPECT_TRUE(cover->object().activeSelf());
  EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
  EXPECT_FLOAT_EQ(cover->color.r, 0.0f);
  transition->BlackTransitionEnd();
  // Halfway through the 0.5 s fade, so alpha lies strictly between 0 and 1.
  world.RunFor(0.25);
  EXPECT_GT(cover->color.a, 0.0f);
  EXPECT_LT(cover->color.a, 1.0f);
  EXPECT_TRUE(cover->object().activeSelf());
  // Now at 0.55 s, past the end, where the cover is also switched off.
  world.RunFor(0.3);
  EXPECT_FLOAT_EQ(cover->color.a, 0.0f);
  EXPECT_FALSE(cover->object().activeSelf());
}

TEST_F(SceneSwitching, WithoutACoverImageTheStartDoesNothing) {
  // With no image the start returns without running its callback, so a caller must not depend on
  // it then.
  transition->_transitionImage = {};
  bool called = false;
  transition->BlackTransitionStart(0, [&] { called = true; }, true);
  transition->BlackTransitionEnd();
  EXPECT_FALSE(called);
}

TEST_F(SceneSwitching, TwoWayTransitionFadesInCallsBackFadesOutAndHides) {
  std::vector<std::string> events;
  transition->Transition(0.3f, [&] { events.push_back("covered"); }, 0.3f, [&] { events.push_back("done"); }, false);
  EXPECT_FLOAT_EQ(cover->color.r, 1.0f);  // the white preset
  EXPECT_FLOAT_EQ(cover->color.a, 0.0f);
  // At 0.2 s the 0.3 s fade-in is still running. At 0.4 s the cover callback has run and the
  // fade-out is under way; at 0.8 s both fades, 0.6 s together, are over.
  world.RunFor(0.2);
  EXPECT_TRUE(events.empty());
  world.RunFor(0.2);
  EXPECT_EQ(events, std::vector<std::string>{"covered"});
  EXPECT_TRUE(cover->object().activeSelf());
  world.RunFor(0.4);
  EXPECT_EQ(events, (std::vector<std::string>{"covered", "done"}));
  EXPECT_FALSE(cover->object().activeSelf());
}

TEST_F(SceneSwitching, ProgressBarReachesOneHoldsAFifthOfASecondThenHides) {
  std::optional<bool> loaded;
  SceneManagerOrvo::LoadSceneSolider(kSceneA, engine::LoadSceneMode::Single, true, [&](bool ok) { loaded = ok; });
  EXPECT_TRUE(bar->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return slider->value() >= 1.0f; }, 2.0));
  const double full = world.runtime().time().unscaledTime;
  // A full bar means the scene is already loaded, not just about to be.
  EXPECT_NE(engine::SceneObject::Find("InA"), nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return !bar->activeSelf(); }, 2.0));
  const double hidden = world.runtime().time().unscaledTime;
  // The hold is seen only at frame ends, so one and a half frames of 1/30 s, 0.05 s, are allowed
  // either way.
  EXPECT_NEAR(hidden - full, 0.2, 1.5 / 30.0);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_TRUE(*loaded);
}

TEST_F(SceneSwitching, ProgressBarHidesAndReportsAFailedLoad) {
  std::optional<bool> loaded;
  SceneManagerOrvo::LoadSceneSolider("Assets/Nowhere.engine", engine::LoadSceneMode::Single, true,
                                     [&](bool ok) { loaded = ok; });
  ASSERT_TRUE(world.RunUntil([&] { return loaded.has_value(); }, 2.0));
  EXPECT_FALSE(*loaded);
  // A failed load must not leave the bar on screen once the callback has reported false.
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "场景加载失败 Assets/Nowhere.engine"));
}

}  // namespace
}  // namespace orvo::services
