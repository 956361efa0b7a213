/*
 * Maps the device language to the shell's two languages: the three Chinese values give ZH and the
 * others give EN. A standard exception during detection is logged and also ends in EN, so the
 * caller still gets a usable language.
 */
#include "shell/language/SystemLanguageDetector.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace orvo::shell {

using engine::platform::DeviceLanguage;
using engine::platform::Platform;

bool SystemLanguageDetector::IsChineseSystem() {
  const DeviceLanguage language = Platform::Language();
  return language == DeviceLanguage::Chinese || language == DeviceLanguage::ChineseSimplified ||
         language == DeviceLanguage::ChineseTraditional;
}

LanguageType SystemLanguageDetector::DetectSystemLanguage() {
  try {
    return IsChineseSystem() ? LanguageType::ZH : LanguageType::EN;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("检测系统语言失败: ") + e.what());
    return LanguageType::EN;
  }
}

std::string SystemLanguageDetector::GetSystemLanguageDisplayName() {
  return Platform::LanguageName(Platform::Language());
}

}  // namespace orvo::shell
