#pragma once
// One language's translation table: text rows (translated texts) and image rows (built-in sprite paths),
// a configuration asset of the main package.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::shell {

struct TranslateItem {
  int32_t ID = 0;               // row of the authoring sheet
  std::string TranslateID;      // the lookup key; rows without one are skipped
  std::string Details;          // a note for the authors
  std::string TranslationOrUILoadPath;
  static void Describe(engine::StructSchema<TranslateItem>& s) {
    s.Field("ID", &TranslateItem::ID);
    s.Field("TranslateID", &TranslateItem::TranslateID);
    s.Field("Details", &TranslateItem::Details);
    s.Field("TranslationOrUILoadPath", &TranslateItem::TranslationOrUILoadPath);
  }
};

class TranslateItemManager : public engine::ConfigAsset {
 public:
  std::vector<TranslateItem> dataTextArray;
  std::vector<TranslateItem> dataImageArray;

  static std::string AddressFor(const std::string& languageName) {
    return "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MultilingualAssets/Multilingual_" + languageName + ".asset";
  }
};

}  // namespace orvo::shell
