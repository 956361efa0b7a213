#pragma once
// The static log facade that sub-games and the framework call: Log::Info("text"), Log::Warning("a{0}", 5).
// Each level takes a plain message or a composite format with 1 to 16 arguments and forwards to
// GameFrameworkLog; nothing is composed while no log helper is installed.
#include "framework/kernel/GameFrameworkLog.h"

namespace OrvoFramework {

class Log {
 public:
  template <class... Args>
  static void Debug(const Args&... args) {
    GameFrameworkLog::Debug(args...);
  }
  template <class... Args>
  static void Info(const Args&... args) {
    GameFrameworkLog::Info(args...);
  }
  template <class... Args>
  static void Warning(const Args&... args) {
    GameFrameworkLog::Warning(args...);
  }
  template <class... Args>
  static void Error(const Args&... args) {
    GameFrameworkLog::Error(args...);
  }
  template <class... Args>
  static void Fatal(const Args&... args) {
    GameFrameworkLog::Fatal(args...);
  }
};

}  // namespace OrvoFramework
