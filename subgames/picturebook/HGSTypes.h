#pragma once
// The reader's two languages and six books, with the names the content and the log use.
#include <array>
#include <string_view>

namespace orvo::picturebook {

enum class HGSLanguage { CN = 0, EN = 1 };

enum class HGSBookName {
  Bus = 0,
  Excavator = 1,
  FireFightingTruck = 2,
  GarbageTruck = 3,
  HighSpeedTrain = 4,
  Tractor = 5
};

// The module under which the reader registers its catalogue types.
inline constexpr std::string_view kPictureBookModule = "HarwickGoodStory";

inline constexpr int kBookCount = 6;
inline constexpr int kLanguageCount = 2;

inline constexpr std::array<std::string_view, kBookCount> kBookNames = {
    "Bus", "Excavator", "FireFightingTruck", "GarbageTruck", "HighSpeedTrain", "Tractor"};
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = {"CN", "EN"};

// The enum's name, or "" for a value outside it.
inline std::string_view BookNameText(HGSBookName book) {
  const int i = static_cast<int>(book);
  return i >= 0 && i < kBookCount ? kBookNames[static_cast<size_t>(i)] : std::string_view{};
}
inline std::string_view LanguageText(HGSLanguage language) {
  const int i = static_cast<int>(language);
  return i >= 0 && i < kLanguageCount ? kLanguageNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace orvo::picturebook
