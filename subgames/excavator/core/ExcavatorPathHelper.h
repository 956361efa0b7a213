/*
 * Builds an address by joining folder, name and extension, without checking that the asset exists:
 * the name "dig" gives the clip folder followed by "dig.mp3". Callers pass the bare name, and the
 * folder constants must keep their closing slash, since none is added.
 */
#pragma once
// Addresses of the excavator's chapter templates, player bars and clips in its content package.
#include <string>

namespace orvo::excavator {

class ExcavatorPathHelper {
 public:
  static constexpr const char* MainStoryTemplatesDirectory =
      "Assets/ProjectSpace/Excavator/BundlePacks/Templates/MainStoryTemplates/";
  static constexpr const char* PlayerBarTemplatesDirectory = "Assets/ProjectSpace/Excavator/BundlePacks/Templates/PlayerBar/";
  static constexpr const char* AudiosDirectory = "Assets/ProjectSpace/Excavator/BundlePacks/Audios/";

  static std::string GetMainStoryTemplatesPath(const std::string& name) {
    return MainStoryTemplatesDirectory + name + ".template";
  }
  static std::string PlayerBarTemplatesPath(const std::string& name) {
    return PlayerBarTemplatesDirectory + name + ".template";
  }
  static std::string AudiosDirectoryPath(const std::string& name) { return AudiosDirectory + name + ".mp3"; }
};

}  // namespace orvo::excavator
