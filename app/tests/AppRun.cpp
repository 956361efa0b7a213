/*
 * Runs the app through the shell, waits for it and reads its log back, and compares pixels for
 * screenshot tests.
 */
#include "app/tests/AppRun.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orvoland::testing {

std::filesystem::path AppPath() { return std::filesystem::path(ORVO_BINARY_DIR) / "app" / "orvoland"; }

std::string TestFile(const std::string& name) { return std::string(ORVO_SOURCE_DIR) + "/app/tests/" + name; }

AppRun RunApp(const std::string& arguments, const std::filesystem::path& logFile, const std::string& prefix) {
  // Nothing is quoted, so a space in a path splits it into two arguments.
  const std::string command =
      prefix + (prefix.empty() ? "" : " ") + AppPath().string() + " " + arguments + " > " + logFile.string() + " 2>&1";
  AppRun run;
  const int status = std::system(command.c_str());
  // Stays -1 if the shell could not be started or was ended by a signal.
  run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(logFile);
  std::stringstream text;
  text << in.rdbuf();
  run.log = text.str();
  return run;
}

int ChannelGap(engine::ui::Color32 a, engine::ui::Color32 b) {
  // (10, 20, 30) against (12, 15, 30) gives 5.
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace orvoland::testing
