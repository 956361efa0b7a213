// The shipped window and tree sites in the story scene: their clips are in the package; a child's real
// taps on the wall fit the lifted windows, an opening that already holds a window being covered by it;
// real pulls of the lever dig the planting hole and a tap on the sapling has the rig take it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "subgames/excavator/chapters/S6State.h"
#include "subgames/excavator/chapters/S7State.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "engine/ui/Button.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/story/ItmeEvent.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"
#include "subgames/excavator/tests/ShippedStory.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;
const fs::path kPackageDir = fs::path(ORVO_SOURCE_DIR) / "content/ExcavatorPackage";

TEST(ExcavatorSiteContent, EveryClipTheWindowAndTreeSitesNameIsInThePackage) {
  for (const char* clip : {S6State::kOpening, S6State::kMusic, S6State::kTruck, S6State::kSquareVoice,
                           S6State::kCircleVoice, S6State::kRectangleVoice, S6State::kWrongVoice, S6State::kFitted,
                           S6State::kWindSound, S6State::kSurprise, S7State::kMusic, S7State::kOpening,
                           S7State::kEngine, S7State::kLeverVoice, S7State::kTreeVoice, S7State::kMissVoice,
                           S7State::kPlacedVoice, S7State::kPushVoice, S7State::kGrown})
    EXPECT_TRUE(fs::is_regular_file(kPackageDir / (ExcavatorPathHelper::AudiosDirectoryPath(clip) + ".clip"))) << clip;
}

class ShippedSiteTest : public testing::ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    world.AddContentRoot(kPackageDir.string());
    engine::Random::InitState(5);
    canvas = testing::OpenShippedStory(world);
    ASSERT_NE(canvas, nullptr);
  }
  bool FrontArrowTo(int index) { return testing::FrontArrowTo(world, *canvas, index); }
  bool Tap(engine::SceneObject* object) {
    engine::InputInjector in;
    const bool found = in.TapNode(object->Path());
    while (!in.Idle()) world.Step();
    return found;
  }
  std::string Verdict(int option, int w) const {
    return "[excavator] windows: opening " + std::to_string(option) + " for window " + std::to_string(w);
  }
  CanvasMgr* canvas = nullptr;
};

TEST_F(ShippedSiteTest, AChildsTapsOnTheShippedWallFitTheWindowsAndAFilledOpeningIsCoveredByItsWindow) {
  ASSERT_TRUE(FrontArrowTo(9));
  S6State* site = nullptr;
  ASSERT_TRUE(world.RunUntil([&] { return (site = S6State::Instance()) != nullptr; }, 2.0));
  ASSERT_EQ(site->_windowsGroup.size(), 6u);
  ASSERT_EQ(site->_optionsGroup.size(), 6u);
  ASSERT_TRUE(site->_effect && site->_wind && site->_darkCover && site->_rope && site->_man && site->_car);
  for (int w = 0; w < 2; ++w) {
    SCOPED_TRACE("window " + std::to_string(w));
    ASSERT_TRUE(world.RunUntil([&] { return site->_isReady; }, 30.0));
    if (w == 1) {
      // Opening 0 holds window 0: the tap lands on the fitted window, not on the opening.
      ASSERT_TRUE(Tap(site->_optionsGroup[0].get()));
      EXPECT_FALSE(world.log().Contains(Verdict(0, 1)));
      ASSERT_TRUE(site->_isReady);
    }
    // The circle refuses a square window; the square answers.
    ASSERT_TRUE(Tap(site->_optionsGroup[4].get()));
    EXPECT_TRUE(world.log().Contains(Verdict(4, w) + " refused"));
    ASSERT_TRUE(Tap(site->_optionsGroup[static_cast<size_t>(w)].get()));
    EXPECT_TRUE(world.log().Contains(Verdict(w, w) + " accepted"));
    ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("windows: window " + std::to_string(w) + " fitted"); }, 15.0));
    const engine::Vec3 at = site->_windowsGroup[static_cast<size_t>(w)]->transform().position();
    const engine::Vec3 hole = site->_optionsGroup[static_cast<size_t>(w)]->transform().position();
    EXPECT_NEAR(at.x, hole.x, 0.01);
    EXPECT_NEAR(at.y, hole.y, 0.01);
  }
  EXPECT_EQ(world.log().Count("[excavator] windows: no "), 0u);
  EXPECT_EQ(world.log().Count("[excavator] no "), 0u);
}

TEST_F(ShippedSiteTest, TheShippedLeverDigsThePlantingHoleInThreePullsAndATapOnTheSaplingHasTheRigTakeIt) {
  ASSERT_TRUE(FrontArrowTo(10));
  S7State* site = nullptr;
  ASSERT_TRUE(world.RunUntil([&] { return (site = S7State::Instance()) != nullptr; }, 2.0));
  EXPECT_FALSE(site->_isReady);
  ASSERT_EQ(site->_pits.size(), 3u);
  ASSERT_EQ(site->_Mounds.size(), 3u);
  ASSERT_TRUE(site->_mask && site->_clickRange && site->_tree && site->_rope && site->_moundTip && site->_car);
  ASSERT_NE(site->_tree->GetChild(0), nullptr);
  auto* lever = ControlButton::Instance() ? ControlButton::Instance()->GreenBtn.get() : nullptr;
  ASSERT_NE(lever, nullptr);
  for (int dig = 1; dig <= 3; ++dig) {
    SCOPED_TRACE("dig " + std::to_string(dig));
    ASSERT_TRUE(world.RunUntil([&] { return site->_isReady; }, 30.0));
    ASSERT_TRUE(Tap(&lever->object()));
    EXPECT_EQ(world.log().Count("dig start"), static_cast<size_t>(dig));
    ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("tree: dig " + std::to_string(dig) + " done"); }, 30.0));
  }
  ASSERT_TRUE(world.RunUntil([&] { return site->_isReady; }, 5.0));
  // The tap area has just moved onto the sapling; its collider follows at the next physics step.
  world.Step(2);
  ASSERT_TRUE(Tap(&site->_clickRange->object()));
  EXPECT_TRUE(world.log().Contains("[excavator] tree: the rig takes the sapling"));
  EXPECT_TRUE(world.RunUntil([&] { return world.log().Contains("[excavator] tree: the sapling swings"); }, 10.0));
  EXPECT_EQ(site->_tree->transform().parent(), &Player::Instance()->transform());
  EXPECT_EQ(world.log().Count("[excavator] tree: no "), 0u);
  EXPECT_EQ(world.log().Count("[excavator] no "), 0u);
}

// The objects at the scene's root that are shown now.
std::vector<engine::Ref<engine::SceneObject>> ShownRoots() {
  std::vector<engine::Ref<engine::SceneObject>> roots;
  for (engine::Scene* scene : engine::Runtime::Current().scenes().LoadedScenes())
    for (engine::SceneObject* root : scene->GetRootGameObjects())
      if (root->activeInHierarchy()) roots.emplace_back(root);
  return roots;
}

class SiteLeftByTheBackArrow : public ShippedSiteTest, public ::testing::WithParamInterface<int> {};

// A chapter left by the back arrow is kept hidden; the world objects it raised to the scene's root must go
// off the screen with it, or they stand over the chapter the child went back to.
TEST_P(SiteLeftByTheBackArrow, TakesTheWorldObjectsItRaisedOffTheScreen) {
  const int index = GetParam();
  ASSERT_TRUE(FrontArrowTo(index));
  const auto before = ShownRoots();
  world.RunFor(1.0);
  std::vector<engine::Ref<engine::SceneObject>> raised;
  for (const auto& root : ShownRoots()) {
    bool old = false;
    for (const auto& b : before) old = old || b.get() == root.get();
    if (!old) raised.push_back(root);
  }
  ASSERT_FALSE(raised.empty()) << "chapter " << index << " raises its stage";
  canvas->LastState(true);
  ASSERT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex == index - 1 && canvas->CurStory; }, 5.0));
  world.Step(3);
  for (const auto& object : raised) {
    if (!object) continue;
    EXPECT_FALSE(object->activeInHierarchy()) << object->name() << " of chapter " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(Chapters, SiteLeftByTheBackArrow, ::testing::Range(2, 11));

}  // namespace
}  // namespace orvo::excavator
