#pragma once
// The app layer's coloured console logging, switched by the built-in configuration asset
// "LogSwitcher" (on unless the asset says otherwise, or when it is missing).
#include <string>

#include "services/config/ConfigSingletons.h"

namespace orvo::services {

class LogSwitcher : public Dox44::Utils::ConfigResSingleton<LogSwitcher> {
 public:
  bool Open = true;
};

class LDebug {
 public:
  static void Log(const std::string& text) { Log("Fenrow", text); }
  static void Log(const std::string& title, const std::string& text);
  static void LogError(const std::string& title, const std::string& text);
  static void LogWarning(const std::string& title, const std::string& text);
  static bool IsOpen();
};

}  // namespace orvo::services
