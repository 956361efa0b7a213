#pragma once
// The reader's content: the shared clips and, per book and language, the cover, background, bottom
// strip, page images and narration clips, set in the reader's scene. The chosen language and book live
// for the process (a new home page starts with the language last chosen); nothing is stored.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/GameFrameworkSingleton.h"
#include "subgames/picturebook/HGSTypes.h"

namespace engine::audio {
class AudioClip;
}
namespace engine::ui {
class Sprite;
}

namespace orvo::picturebook {

struct HGSBookData {
  std::shared_ptr<engine::ui::Sprite> BookCover;
  std::shared_ptr<engine::ui::Sprite> BookBackground;
  std::shared_ptr<engine::ui::Sprite> BookButtom;
  std::vector<std::shared_ptr<engine::ui::Sprite>> Pages;
  // One per paper of the book view: clip i belongs to paper i + 1.
  std::vector<std::shared_ptr<engine::audio::AudioClip>> Clips;
};

class HGSBookDataStore : public OrvoFramework::GameFrameworkBehaviourSingleton<HGSBookDataStore> {
 public:
  std::shared_ptr<engine::audio::AudioClip> FanShuClip;
  std::shared_ptr<engine::audio::AudioClip> HGSBMG;
  std::shared_ptr<engine::audio::AudioClip> ZhuanBi;
  std::shared_ptr<engine::audio::AudioClip> EnterGameClip;

  static HGSLanguage Language;
  static HGSBookName BookName;
  // Back to CN and Bus (tests start from the process's initial state).
  static void ResetChoice();

  // A copy of the chosen book in the chosen language.
  HGSBookData GetBookData() const;
  HGSBookData GetBusData(HGSLanguage language) const;
  HGSBookData GetExcavatorData(HGSLanguage language) const;
  HGSBookData GetFireFightingTruckData(HGSLanguage language) const;
  HGSBookData GetGarbageTruckData(HGSLanguage language) const;
  HGSBookData GetHighSpeedTrainData(HGSLanguage language) const;
  HGSBookData GetTractorData(HGSLanguage language) const;
  // The record of any book and language; an empty record for values outside the enums.
  HGSBookData GetData(HGSBookName book, HGSLanguage language) const;

  // The five fields of one book and language, as the scene names them ("BusCNBookCover" ...).
  HGSBookData& Entry(HGSBookName book, HGSLanguage language) {
    return books_[static_cast<size_t>(book)][static_cast<size_t>(language)];
  }
  // "<Book><Language><Field>" for every field of the table, for the scene and for checks.
  static std::vector<std::string> BookFieldNames();

 private:
  std::array<std::array<HGSBookData, kLanguageCount>, kBookCount> books_;
};

}  // namespace orvo::picturebook
