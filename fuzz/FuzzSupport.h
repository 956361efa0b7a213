#pragma once
// What the store harnesses share: a log kept quiet below errors, and a failure that stops the fuzzer
// with the harness's name and what went wrong.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace orvo::fuzz {

// Call once: the harnesses feed damaged input on purpose, so only what is above an error is shown.
inline void QuietLogOnce() {
  static const bool quiet = [] {
    engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
    return true;
  }();
  (void)quiet;
}

[[noreturn]] inline void Fail(const char* harness, const char* what) {
  std::fprintf(stderr, "%s: %s\n", harness, what);
  std::abort();
}

}  // namespace orvo::fuzz
