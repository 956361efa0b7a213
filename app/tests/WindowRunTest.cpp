// The window front end under a virtual X server: a scripted run to the hub shows what the headless run
// of the same script and seed shows, and ends by itself when the script ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tests/AppRun.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Texture2D.h"

namespace orvoland::testing {
namespace {

namespace fs = std::filesystem;

// A virtual screen as large as the game's, so that the window shows it unscaled.
constexpr const char* kXvfb = "xvfb-run -a -s \"-screen 0 1920x1080x24\"";

TEST(WindowRun, AScriptedRunToTheHubShowsWhatTheHeadlessRunShowsAndEndsWithTheScript) {
  if (!fs::exists(AppPath())) GTEST_SKIP() << "orvoland is not built";
  engine::testing::TempDir dir("orvo-window-run");
  const std::string probe = std::string(kXvfb) + " true > " + (dir.path() / "xvfb.log").string() + " 2>&1";
  if (std::system(probe.c_str()) != 0) {
    std::ifstream in(dir.path() / "xvfb.log");
    std::string why;
    std::getline(in, why);
    GTEST_SKIP() << "Xvfb cannot start here, so the window run is not tried: " << why;
  }

  const std::string script = " --seed 12345 --script " + TestFile("window_hub.script");
  auto run = [&](const std::string& mode, const std::string& prefix) {
    const fs::path shot = dir.path() / (mode + ".png");
    // The window path loads the X, D-Bus and GL driver libraries, whose allocations outlive the run and
    // whose frames are gone by exit time. The exit-time leak check is off for both runs here: this test
    // compares pictures, and the leak checker's own thread-stopping pass now and then crashes on the GL
    // driver's worker threads at exit; the other app tests keep the headless leak check on.
    const AppRun result = RunApp("--" + mode + script + " --screenshot " + shot.string() + " --data-dir " +
                                     (dir.path() / (mode + "-data")).string(),
                                 dir.path() / (mode + ".log"), prefix);
    EXPECT_EQ(result.exitCode, 0) << result.log;
    EXPECT_NE(result.log.find("orvoland: " + mode + " run"), std::string::npos) << result.log;
    EXPECT_NE(result.log.find("使用须知 授权成功"), std::string::npos) << "the tap reached the panel\n" << result.log;
    EXPECT_NE(result.log.find("[ui] page home opened"), std::string::npos) << result.log;
    EXPECT_NE(result.log.find("orvoland: stopped after"), std::string::npos) << "ended with the script\n" << result.log;
    auto png = engine::ui::Texture2D::LoadPngFile(shot.string());
    EXPECT_TRUE(png.has_value()) << result.log;
    return png ? std::move(*png) : engine::ui::Texture2D();
  };
  const engine::ui::Texture2D headless = run("headless", "ASAN_OPTIONS=detect_leaks=0");
  const engine::ui::Texture2D window =
      run("window", std::string("ASAN_OPTIONS=detect_leaks=0 timeout 300 ") + kXvfb);
  ASSERT_EQ(window.width(), headless.width());
  ASSERT_EQ(window.height(), headless.height());
  ASSERT_EQ(window.width(), 1920);

  // The hub's bobbing decorations stand a little apart after runs on different clocks; everything else
  // is the same picture.
  long differing = 0;
  for (int y = 0; y < window.height(); ++y)
    for (int x = 0; x < window.width(); ++x)
      if (ChannelGap(window.GetPixel32(x, y), headless.GetPixel32(x, y)) > 16) ++differing;
  const long pixels = static_cast<long>(window.width()) * window.height();
  EXPECT_LT(differing, pixels / 100) << differing << " of " << pixels << " pixels differ";
}

}  // namespace
}  // namespace orvoland::testing
