#pragma once
// The device's language, as the hub's two languages see it.
#include <string>

#include "shell/language/LanguageType.h"

namespace orvo::shell {

class SystemLanguageDetector {
 public:
  // ZH for Chinese, Simplified or Traditional Chinese; EN for every other language.
  static LanguageType DetectSystemLanguage();
  static bool IsChineseSystem();
  static std::string GetSystemLanguageDisplayName();
};

}  // namespace orvo::shell
