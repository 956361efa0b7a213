// The app's headless screenshot: a full-HD PNG that libpng reads back, showing the scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/testing/TempDir.h"
#include "engine/ui/Texture2D.h"

namespace {

TEST(AppScreenshot, HeadlessScriptedRunWritesAFullHdPng) {
  const std::filesystem::path app = std::filesystem::path(ORVO_BINARY_DIR) / "app" / "orvoland";
  if (!std::filesystem::exists(app)) GTEST_SKIP() << "orvoland is not built";
  engine::testing::TempDir dir;
  const std::string shot = (dir.path() / "shot.png").string();
  const std::string command = app.string() + " --headless --scene Scenes/ScriptDemo.engine --script " +
                              ORVO_SOURCE_DIR + "/app/tests/tap_hello.script --screenshot " + shot +
                              " --data-dir " + (dir.path() / "data").string() + " > " +
                              (dir.path() / "log.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto png = engine::ui::Texture2D::LoadPngFile(shot);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width(), 1920);
  EXPECT_EQ(png->height(), 1080);
  // The demo's button sits in the middle of the screen; the corner is background.
  EXPECT_NE(png->GetPixel32(960, 540), png->GetPixel32(5, 5));
}

}  // namespace
