#pragma once
#include <optional>
#include <string>

namespace orvo::shell {

// The hub's two languages; the name ("ZH", "EN") is also the name of the language's table.
enum class LanguageType { ZH = 0, EN = 1 };

inline const char* LanguageName(LanguageType type) { return type == LanguageType::ZH ? "ZH" : "EN"; }
inline std::optional<LanguageType> LanguageFromName(const std::string& name) {
  if (name == "ZH") return LanguageType::ZH;
  if (name == "EN") return LanguageType::EN;
  return std::nullopt;
}

}  // namespace orvo::shell
