/*
 * Serves the reader's content from a table indexed by book, then language, and exposes that table
 * to the scene as flat named fields. Reads go through GetData, which checks both indexes and hands
 * back a copy, so changing a returned record leaves the table alone. Writes from the scene go
 * through accessors that reach the same cells by Entry. The registration at the end and
 * BookFieldNames build their names with the same helper and loops, and must be changed together.
 */
#include "subgames/picturebook/HGSBookDataStore.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Sprite.h"

namespace orvo::picturebook {

// Static, so the choice doesn't belong to a store instance. HGSHome writes both: MoveTarget sets
// the book and LanguageRoutine the language.
HGSLanguage HGSBookDataStore::Language = HGSLanguage::CN;
HGSBookName HGSBookDataStore::BookName = HGSBookName::Bus;

void HGSBookDataStore::ResetChoice() {
  Language = HGSLanguage::CN;
  BookName = HGSBookName::Bus;
}

HGSBookData HGSBookDataStore::GetData(HGSBookName book, HGSLanguage language) const {
  const int b = static_cast<int>(book);
  const int l = static_cast<int>(language);
  // An enum can carry a value cast from any int, so both indexes are checked before the table is
  // touched. Book 6 or language 2 gives null sprites and empty lists.
  if (b < 0 || b >= kBookCount || l < 0 || l >= kLanguageCount) return {};
  return books_[static_cast<size_t>(b)][static_cast<size_t>(l)];
}

HGSBookData HGSBookDataStore::GetBookData() const { return GetData(BookName, Language); }
HGSBookData HGSBookDataStore::GetBusData(HGSLanguage language) const {
  return GetData(HGSBookName::Bus, language);
}
HGSBookData HGSBookDataStore::GetExcavatorData(HGSLanguage language) const {
  return GetData(HGSBookName::Excavator, language);
}
HGSBookData HGSBookDataStore::GetFireFightingTruckData(HGSLanguage language) const {
  return GetData(HGSBookName::FireFightingTruck, language);
}
HGSBookData HGSBookDataStore::GetGarbageTruckData(HGSLanguage language) const {
  return GetData(HGSBookName::GarbageTruck, language);
}
HGSBookData HGSBookDataStore::GetHighSpeedTrainData(HGSLanguage language) const {
  return GetData(HGSBookName::HighSpeedTrain, language);
}
HGSBookData HGSBookDataStore::GetTractorData(HGSLanguage language) const {
  return GetData(HGSBookName::Tractor, language);
}

namespace {

using Store = HGSBookDataStore;
using SpritePtr = std::shared_ptr<engine::ui::Sprite>;
using ClipPtr = std::shared_ptr<engine::audio::AudioClip>;

// The five per-book fields, each with the member of HGSBookData it fills.
template <class M>
struct BookField {
  const char* suffix;
  M HGSBookData::*member;
};
// Only the three single sprites fit here, because M is one type for the whole array. Pages and
// Clips are vectors and are added separately.
constexpr BookField<SpritePtr> kSpriteFields[] = {
    {"BookCover", &HGSBookData::BookCover},
    {"BookBackground", &HGSBookData::BookBackground},
    {"BookButtom", &HGSBookData::BookButtom},
};
constexpr const char* kPagesField = "Pages";
constexpr const char* kClipsField = "Clips";

// Indexes aren't checked, so callers must stay within the counts. Prefix(0, 1) gives "BusEN".
std::string Prefix(int book, int language) {
  return std::string(kBookNames[static_cast<size_t>(book)]) +
         std::string(kLanguageNames[static_cast<size_t>(language)]);
}

template <class V>
void AddBookField(engine::TypeBuilder<Store>& t, const std::string& name, HGSBookName book,
                  HGSLanguage language, V HGSBookData::*member) {
  // The lambdas capture by value because they outlive the loop variables that chose the cell.
  t.FieldAccessor(
      name, [book, language, member](Store& s, const V& v) { s.Entry(book, language).*member = v; },
      [book, language, member](const Store& s) {
        // Entry has no const overload; the cast is only used to read, and the lambda returns a
        // copy.
        return const_cast<Store&>(s).Entry(book, language).*member;
      });
}

}  // namespace

// Books form the outer loop, languages the inner: 6 × 2 × 5 gives 60 names.
std::vector<std::string> HGSBookDataStore::BookFieldNames() {
  std::vector<std::string> names;
  for (int b = 0; b < kBookCount; ++b) {
    for (int l = 0; l < kLanguageCount; ++l) {
      for (const auto& f : kSpriteFields) names.push_back(Prefix(b, l) + f.suffix);
      names.push_back(Prefix(b, l) + kPagesField);
      names.push_back(Prefix(b, l) + kClipsField);
    }
  }
  return names;
}

}  // namespace orvo::picturebook

ENGINE_REGISTER_TYPE(orvo::picturebook::HGSBookDataStore, "HGSBookDataStore") {
  using namespace orvo::picturebook;
  t.Module(std::string(kPictureBookModule));
  t.Base<engine::Behaviour>();
  t.Field("FanShuClip", &HGSBookDataStore::FanShuClip);
  t.Field("HGSBMG", &HGSBookDataStore::HGSBMG);
  t.Field("ZhuanBi", &HGSBookDataStore::ZhuanBi);
  t.Field("EnterGameClip", &HGSBookDataStore::EnterGameClip);
  for (int b = 0; b < kBookCount; ++b) {
    for (int l = 0; l < kLanguageCount; ++l) {
      const auto book = static_cast<HGSBookName>(b);
      const auto language = static_cast<HGSLanguage>(l);
      for (const auto& f : kSpriteFields) AddBookField(t, Prefix(b, l) + f.suffix, book, language, f.member);
      AddBookField(t, Prefix(b, l) + kPagesField, book, language, &HGSBookData::Pages);
      AddBookField(t, Prefix(b, l) + kClipsField, book, language, &HGSBookData::Clips);
    }
  }
}
