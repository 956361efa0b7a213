// Entry point of every test executable: quiet console log (warnings and errors only), then GoogleTest.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
