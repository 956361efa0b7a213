/*
 * Exercises the device-facing state of Platform and the way quitting reaches the main loop. Values
 * set through its static calls persist between tests, so most tests that change them use a fixture
 * that resets before and after. Language tests feed in locale strings and fake environments, the
 * link test replaces the launcher, and the loop tests run a real Runtime until a quit, a frame
 * limit or an end condition stops it.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Platform.h"

namespace engine::platform {
namespace {

class PlatformState : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Reset(); }
  void TearDown() override { Platform::Reset(); }
};

TEST_F(PlatformState, IsADesktopPcWithSettableDeviceValues) {
  EXPECT_EQ(Platform::Name(), "PC");
  EXPECT_FALSE(Platform::IsMobile());
  EXPECT_EQ(Platform::Reachability(), NetworkReachability::ViaLocalAreaNetwork);
  Platform::SetScreen({1280, 720});
  // No safe area has been set yet, so it follows the new screen size.
  EXPECT_EQ(Platform::SafeArea().width, 1280.0f);
  EXPECT_EQ(Platform::SafeArea().height, 720.0f);
  Platform::SetSafeArea(Rect(0, 40, 1280, 640));
  EXPECT_EQ(Platform::SafeArea().y, 40.0f);
  Platform::SetReachability(NetworkReachability::NotReachable);
  Platform::SetClipboardText("邀请码 42");
  EXPECT_EQ(Platform::ClipboardText(), "邀请码 42");
  Platform::Reset();
  EXPECT_EQ(Platform::Screen().width, 1920);
  EXPECT_EQ(Platform::Reachability(), NetworkReachability::ViaLocalAreaNetwork);
  EXPECT_EQ(Platform::ClipboardText(), "");
}

TEST(DeviceLanguage, ComesFromTheLocale) {
  // A region or script picks the Chinese variant and a bare "zh" stays general; encoding and
  // modifier suffixes do not count, and "C" and "POSIX" name no language.
  const std::pair<const char*, DeviceLanguage> cases[] = {
      {"zh_CN.UTF-8", DeviceLanguage::ChineseSimplified},
      {"zh_SG", DeviceLanguage::ChineseSimplified},
      {"zh_TW.Big5", DeviceLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", DeviceLanguage::ChineseTraditional},
      {"zh-Hant-TW", DeviceLanguage::ChineseTraditional},
      {"zh", DeviceLanguage::Chinese},
      {"en_GB.UTF-8@euro", DeviceLanguage::English},
      {"ja_JP", DeviceLanguage::Japanese},
      {"C.UTF-8", DeviceLanguage::Unknown},
      {"POSIX", DeviceLanguage::Unknown},
      {"", DeviceLanguage::Unknown},
  };
  for (const auto& [locale, expected] : cases)
    EXPECT_EQ(Platform::LanguageFromLocale(locale), expected) << locale;
}

TEST(DeviceLanguage, LcAllWinsOverLcMessagesOverLang) {
  using Env = std::map<std::string, std::string>;
  // An empty LC_ALL counts as unset, so the third row falls through to LANG.
  const std::pair<Env, DeviceLanguage> cases[] = {
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}}, DeviceLanguage::ChineseSimplified},
      {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, DeviceLanguage::French},
      {{{"LANG", "zh_TW.UTF-8"}, {"LC_ALL", ""}}, DeviceLanguage::ChineseTraditional},
      {{}, DeviceLanguage::Unknown},
  };
  for (const auto& [env, expected] : cases) {
    // C++17 does not let a lambda capture a structured binding by name, hence the init-capture. It
    // is still a reference, so the map must outlive the lookup.
    auto lookup = [&env = env](const std::string& name) -> std::optional<std::string> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(Platform::LanguageFromEnvironment(lookup), expected);
  }
  Platform::SetLanguage(DeviceLanguage::German);
  EXPECT_EQ(Platform::Language(), DeviceLanguage::German);
  // This test has no fixture to reset Platform, so it removes the language override itself.
  Platform::SetLanguage(std::nullopt);
}

TEST_F(PlatformState, OpenUrlPassesTheUrlAsOneArgumentAndRefusesNonUrls) {
  std::vector<std::vector<std::string>> launched;
  Platform::SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  // Spaces, semicolons, "$( )" and backquotes mean something to a shell; the URL must reach the
  // launcher as one argument with none of them split off or escaped.
  const std::string tricky = "https://example.com/a b;rm -rf ~ $(id)&x=`y`";
  EXPECT_TRUE(Platform::OpenUrl(tricky));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", tricky}));

  LogCapture log;
  // Covers empty text, a leading dash that could be read as an option, a missing or empty scheme,
  // one that starts with a digit, and a line break inside the URL.
  for (const char* bad : {"", "--help", "-x https://a", "no-scheme", "://x", "1http://x", "https://a\nb"})
    EXPECT_FALSE(Platform::OpenUrl(bad)) << bad;
  EXPECT_EQ(launched.size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not an absolute URL"));
}

TEST(SpawnDetached, ReportsWhetherTheProgramStarted) {
  EXPECT_TRUE(Platform::SpawnDetached({"true"}));
  // Starting a missing program fails only in the child process, after the fork, yet the caller
  // must still hear of it.
  EXPECT_FALSE(Platform::SpawnDetached({"orvoland-no-such-program"}));
  EXPECT_FALSE(Platform::SpawnDetached({}));
}

TEST_F(PlatformState, QuitSetsTheFlagRunsNoticesInOrderThenStopsTheLoopOnce) {
  Runtime runtime;  // installs the stop hook, as in the app
  std::vector<std::string> events;
  Platform::AddQuitNotice([&] {
    EXPECT_TRUE(Platform::IsQuitting());
    EXPECT_FALSE(runtime.stopRequested()) << "the loop stops after the notices";
    events.push_back("save");
  });
  int removed = Platform::AddQuitNotice([&] { events.push_back("removed"); });
  Platform::AddQuitNotice([&] { events.push_back("report"); });
  // Removed by id before the quit, so only the notices on either side of it run, still in order.
  Platform::RemoveQuitNotice(removed);
  EXPECT_FALSE(Platform::IsQuitting());
  Platform::Quit();
  EXPECT_TRUE(runtime.stopRequested());
  Platform::Quit();
  EXPECT_TRUE(Platform::IsQuitting());
  EXPECT_EQ(events, (std::vector<std::string>{"save", "report"}));
}

// Quits from its Update in the given frame and records its application-quit hook.
class QuitsInFrame : public Behaviour {
 public:
  // Counted from 1: updates is raised before the comparison, so 5 quits in the fifth Update and
  // the default 0 does not match.
  int frame = 0;
  int updates = 0;
  bool* heardQuit = nullptr;  // outside: the shutdown destroys the behaviour
  void Update() override {
    if (++updates == frame) Platform::Quit();
  }
  void OnApplicationQuit() override { *heardQuit = true; }
};

TEST_F(PlatformState, ARunWithoutAFrameLimitEndsWhenTheGameQuits) {
  Runtime runtime;
  auto* quitter = SceneObject::Create("Quitter")->AddComponent<QuitsInFrame>();
  quitter->frame = 5;
  bool heardQuit = false;
  quitter->heardQuit = &heardQuit;
  MainLoopOptions loop;  // no frame limit
  long guard = 0;
  loop.finished = [&] { return ++guard > 1000; };  // only so that a broken stop hook fails instead of hanging
  EXPECT_EQ(RunMainLoop(runtime, loop), 5) << "the loop ends right after the frame that quit";
  EXPECT_EQ(quitter->updates, 5);
  EXPECT_TRUE(Platform::IsQuitting());
  // Shut down by hand so that the quit hook runs while heardQuit is in scope and can be checked;
  // quitter must not be used after this.
  runtime.Shutdown();
  EXPECT_TRUE(heardQuit);
}

TEST_F(PlatformState, TheFrameLimitAndTheEndConditionAlsoEndTheRun) {
  Runtime runtime;
  MainLoopOptions loop;
  loop.maxFrames = 3;
  EXPECT_EQ(RunMainLoop(runtime, loop), 3);
  // With the limit of 3 lifted, the end condition decides: beforeFrame raises ticks once a frame,
  // so the run ends after the fourth.
  loop.maxFrames = -1;
  int ticks = 0;
  loop.beforeFrame = [&](double dt) {
    EXPECT_DOUBLE_EQ(dt, 1.0 / 30.0);
    ++ticks;
  };
  loop.finished = [&] { return ticks == 4; };
  EXPECT_EQ(RunMainLoop(runtime, loop), 4);
  // Ending by limit or condition leaves the runtime's stop request unset, unlike Platform::Quit.
  EXPECT_FALSE(runtime.stopRequested());
}

}  // namespace
}  // namespace engine::platform
