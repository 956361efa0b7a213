#pragma once
// The sub-game's clip addresses and its page template addresses.
#include <string>

namespace orvo::tractor::GameConstants {

class Constants {
 public:
  Constants() = delete;

#define X(name, address) static constexpr const char* name = address;
#include "subgames/tractor/shell/TractorClips.inc"
#undef X

  // Every clip address above, in declaration order (for content checks).
  static const char* const kAllClips[];
  static const int kClipCount;

  static constexpr const char* kTemplates = "Assets/ProjectSpace/Tractor/BundlePacks/Templates/UI/MainTask/";
  // The template of a page class of the sub-game, by the class's name.
  static std::string TemplateOf(const std::string& pageClass) { return kTemplates + pageClass + ".template"; }
};

}  // namespace orvo::tractor::GameConstants

namespace orvo::tractor {
using GameConstants::Constants;
}
