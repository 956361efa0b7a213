#pragma once
// Runs the built app as a user would, from a test: its command line, its log, its exit code.
#include <filesystem>
#include <string>

#include "engine/ui/Texture2D.h"

namespace orvoland::testing {

struct AppRun {
  int exitCode = -1;
  std::string log;  // standard output and error together
};

// The app beside the tests in the build folder.
std::filesystem::path AppPath();
// A file of the source tree's app/tests folder.
std::string TestFile(const std::string& name);
// Runs `prefix orvoland arguments`, its output into `logFile`.
AppRun RunApp(const std::string& arguments, const std::filesystem::path& logFile, const std::string& prefix = "");

// The largest gap between two pixels' colour channels (alpha left out).
int ChannelGap(engine::ui::Color32 a, engine::ui::Color32 b);

}  // namespace orvoland::testing
