// The shipped window site in the story scene: its clips are in the package, and a child's real taps on
// the wall fit the lifted windows; an opening that already holds a window is covered by it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "subgames/excavator/chapters/S6State.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;
// Plays the window site from the real content package under the source tree rather than from a
// built template. The fixture loads the story scene, steps the canvas forward to state index 9 and
// leaves `canvas` and `site` set for the test body. Input goes in as injected taps on object
// paths, and results are read back from the log and from world positions.
const fs::path kPackageDir = fs::path(ORVO_SOURCE_DIR) / "content/ExcavatorPackage";

TEST(ExcavatorWindowContent, EveryClipTheWindowSiteNamesIsInThePackage) {
  // EXPECT rather than ASSERT, so one run names every missing clip.
  for (const char* clip : {S6State::kOpening, S6State::kMusic, S6State::kTruck, S6State::kSquareVoice,
                           S6State::kCircleVoice, S6State::kRectangleVoice, S6State::kWrongVoice, S6State::kFitted,
                           S6State::kWindSound, S6State::kSurprise})
    EXPECT_TRUE(fs::is_regular_file(kPackageDir / (ExcavatorPathHelper::AudiosDirectoryPath(clip) + ".clip"))) << clip;
}

class WindowContentTest : public testing::ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    world.AddContentRoot(kPackageDir.string());
    // Seeded before the scene loads, so random draws made while it starts up repeat from run to
    // run too.
    engine::Random::InitState(5);
    world.runtime().scenes().LoadScene("Assets/ProjectSpace/Excavator/Scenes/StoryScene.engine",
                                       engine::LoadSceneMode::Additive);
    // The predicate also assigns `canvas`, so the pointer is looked up afresh on each check until
    // the scene has produced it.
    ASSERT_TRUE(world.RunUntil([&] {
      canvas = CanvasMgr::Instance();
      return canvas && canvas->CurStory && canvas->_nextStory;
    }, 3.0));
    // Each step waits for the next story first; a failed wait ends SetUp, and gtest then skips the
    // test body.
    while (canvas->_curStateIndex < 9) {
      ASSERT_TRUE(world.RunUntil([&] { return static_cast<bool>(canvas->_nextStory); }, 2.0));
      canvas->NextState(true);
    }
    ASSERT_TRUE(world.RunUntil([&] { return (site = S6State::Instance()) != nullptr; }, 2.0));
  }
  // Steps the world until the whole gesture has played out. True does not mean the object itself
  // took the tap: a covered opening also returns true, so callers check the log.
  bool Tap(engine::SceneObject* object) {
    engine::InputInjector in;
    const bool found = in.TapNode(object->Path());
    while (!in.Idle()) world.Step();
    return found;
  }
  // Without a suffix this matches both " accepted" and " refused", which lets one check rule out
  // either verdict.
  std::string Verdict(int option, int w) const {
    return "[excavator] windows: opening " + std::to_string(option) + " for window " + std::to_string(w);
  }
  CanvasMgr* canvas = nullptr;
  S6State* site = nullptr;
};

TEST_F(WindowContentTest, AChildsTapsOnTheShippedWallFitTheWindowsAndAFilledOpeningIsCoveredByItsWindow) {
  ASSERT_EQ(site->_windowsGroup.size(), 6u);
  ASSERT_EQ(site->_optionsGroup.size(), 6u);
  ASSERT_TRUE(site->_effect && site->_wind && site->_darkCover && site->_rope && site->_man && site->_car);
  // Two rounds are enough: window 0 meets an empty wall, window 1 a wall with opening 0 filled.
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

}  // namespace
}  // namespace orvo::excavator
