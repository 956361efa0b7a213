/*
 * Runs the language object against small Chinese and English tables and checks which language it
 * picks, what its lookups return and what it stores. Tests write the table files, start the
 * package, create the object from JSON and then run frames until its table load ends, because the
 * texts arrive only after that load. The looked-up tables, the save backend and the device
 * language are process-wide, so they are reset around tests and, where needed, between cases. One
 * test swaps in the shipped content instead, and the last checks language detection on its own.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Template.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SaveGameStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "services/tests/ServicesTestSupport.h"
#include "shell/language/ExcelTool.h"
#include "shell/language/LanguageastrDataObj.h"
#include "shell/language/MultilingualItem.h"
#include "shell/language/SystemLanguageDetector.h"

namespace orvo::shell {
namespace {

using engine::platform::DeviceLanguage;
using engine::platform::Platform;
using engine::storage::SaveGameStore;

// Rows 2 and 4 share the key "dup" and row 3 has an empty key, so four text rows leave two keys,
// "hello" and "dup". Changing the rows changes the size that the duplicate-key test expects.
constexpr const char* kZhTable = R"({"type": "TranslateItemManager", "fields": {
  "dataTextArray": [
    {"ID": 1, "TranslateID": "hello", "TranslationOrUILoadPath": "你好"},
    {"ID": 2, "TranslateID": "dup", "TranslationOrUILoadPath": "先"},
    {"ID": 3, "TranslateID": "", "TranslationOrUILoadPath": "没有键"},
    {"ID": 4, "TranslateID": "dup", "TranslationOrUILoadPath": "后"}],
  "dataImageArray": [{"ID": 1, "TranslateID": "flag", "TranslationOrUILoadPath": "Flags/zh.png"}]}})";
// English has neither "dup" nor "flag". The missing "flag" row is what lets a test see that a
// picture stays in place when the new language has none.
constexpr const char* kEnTable = R"({"type": "TranslateItemManager", "fields": {
  "dataTextArray": [{"ID": 1, "TranslateID": "hello", "TranslationOrUILoadPath": "Hello"}],
  "dataImageArray": []}})";

// The language name is the file suffix: "ZH" gives "Multilingual_ZH.asset". A table written at
// another address counts as not found for its language.
std::string TableAddress(const char* language) {
  return "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MultilingualAssets/Multilingual_" + std::string(language) +
         ".asset";
}

class LanguageTest : public services::testing::ContentTest {
 protected:
  // The base set-up comes first because it provides the content folder that WriteBuiltin fills.
  // The memory backend keeps stored choices out of the real save, and the backend it replaces is
  // kept so that TearDown can put it back.
  void SetUp() override {
    ContentTest::SetUp();
    ExcelTool::ResetTables();
    previousSave_ = SaveGameStore::Install(std::make_shared<engine::storage::MemorySaveGameBackend>());
    WriteBuiltin("Flags/zh.png.sprite", "{}");
  }
  // Puts back what outlives the fixture: the save backend, the static tables and the device
  // language. Without this a later test could start with this test's language.
  void TearDown() override {
    SaveGameStore::Install(previousSave_);
    ExcelTool::ResetTables();
    Platform::Reset();
    ContentTest::TearDown();
  }
  // With `withEnglish` false the EN address has no file, so a switch to English finds no table.
  void StartPackage(bool withEnglish = true) {
    WritePackageFile("MainPackage", TableAddress("ZH"), kZhTable);
    if (withEnglish) WritePackageFile("MainPackage", TableAddress("EN"), kEnTable);
    StartSourcePackage("MainPackage");
  }
  // The listener is added once FromJson has returned, so `changes` holds only events raised later.
  // The start-up change is still seen, because it comes with the end of the table load some frames
  // on.
  LanguageastrDataObj* MakeLanguage(bool isZH) {
    auto* object = world.FromJson(std::string(R"({"name": "LanguageManager", "components": [{"type": "LanguageastrDataObj", "isZH": )") +
                                  (isZH ? "true" : "false") + "}]}");
    auto* language = object->GetComponent<LanguageastrDataObj>();
    language->OnChangeLanguage.Add([this](LanguageType type) { changes.push_back(type); });
    return language;
  }
  // Returns at once when no load is running, so it can be called again without harm. A failed
  // ASSERT leaves only this helper, and the calling test goes on.
  void FinishLoad(LanguageastrDataObj* language) {
    ASSERT_TRUE(world.RunUntil([&] { return !language->_excelTool->IsLoading(); }, 2.0));
  }
  // An absent key gives nullopt, which keeps it apart from a stored 0, the value of ZH.
  std::optional<int32_t> Stored() const {
    if (!SaveGameStore::HasKey(LanguageastrDataObj::LANGUAGE_SAVE_KEY)) return std::nullopt;
    return SaveGameStore::GetInt32(LanguageastrDataObj::LANGUAGE_SAVE_KEY);
  }

  // Collects the events of every object made by MakeLanguage, in order. Tests clear it to leave
  // out the start-up event.
  std::vector<LanguageType> changes;

 private:
  std::shared_ptr<engine::storage::SaveGameBackend> previousSave_;
};

TEST_F(LanguageTest, WithIsZHAStoredEnglishIsIgnored) {
  StartPackage();
  // Stored before the object exists, so a start-up that read the choice would end in English and
  // show "Hello".
  SaveGameStore::SetEnum(LanguageastrDataObj::LANGUAGE_SAVE_KEY, LanguageType::EN);
  auto* language = MakeLanguage(true);
  FinishLoad(language);
  EXPECT_EQ(language->languageType, LanguageType::ZH);
  EXPECT_EQ(language->Languageastr, "ZH");
  EXPECT_EQ(language->GetTranslate("hello"), "你好");
  EXPECT_EQ(changes, std::vector<LanguageType>{LanguageType::ZH});
  EXPECT_EQ(Stored(), static_cast<int32_t>(LanguageType::EN)) << "the stored choice is neither read nor replaced";
}

TEST_F(LanguageTest, WithoutIsZHTheStoredChoiceOrTheDeviceLanguageDecides) {
  struct Case {
    const char* name;
    std::optional<int32_t> stored;
    DeviceLanguage device;
    LanguageType expected;
    // Also true for the stored 7: a value that is no known language counts as no choice made.
    bool firstLaunch;
    std::optional<int32_t> storedAfter;
  };
  // With nothing stored, the device decides and the result is saved: French gives EN and stores 1.
  // A stored 0 gives ZH even on a French device. A stored 7 gives EN even on a Chinese device and
  // stays 7, so the device is not consulted there.
  const std::vector<Case> cases{
      {"traditional Chinese device", std::nullopt, DeviceLanguage::ChineseTraditional, LanguageType::ZH, true, 0},
      {"simplified Chinese device", std::nullopt, DeviceLanguage::ChineseSimplified, LanguageType::ZH, true, 0},
      {"French device", std::nullopt, DeviceLanguage::French, LanguageType::EN, true, 1},
      {"unknown device", std::nullopt, DeviceLanguage::Unknown, LanguageType::EN, true, 1},
      {"stored English on a Chinese device", 1, DeviceLanguage::Chinese, LanguageType::EN, false, 1},
      {"stored Chinese on a French device", 0, DeviceLanguage::French, LanguageType::ZH, false, 0},
      {"stored nonsense", 7, DeviceLanguage::Chinese, LanguageType::EN, true, 7},
  };
  StartPackage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The saved value and the device language must be set before the object is made, since it
    // decides at start. Tables left by the case before would hide whether this one loaded its own.
    ExcelTool::ResetTables();
    SaveGameStore::DeleteAll();
    if (c.stored) SaveGameStore::SetInt32(LanguageastrDataObj::LANGUAGE_SAVE_KEY, *c.stored);
    Platform::SetLanguage(c.device);
    auto* language = MakeLanguage(false);
    FinishLoad(language);
    EXPECT_EQ(language->languageType, c.expected);
    EXPECT_EQ(language->Languageastr, LanguageName(c.expected));
    EXPECT_EQ(language->IsFirstLaunch(), c.firstLaunch);
    EXPECT_EQ(Stored(), c.storedAfter);
    // An unreadable choice falls back to English without a table; the first lookup asks for it.
    const bool requestedAtStart = language->_excelTool->lastLoadedLanguageType() == language->Languageastr;
    EXPECT_EQ(requestedAtStart, c.stored != 7);
    if (!requestedAtStart) {
      EXPECT_EQ(language->GetTranslate("hello"), "hello");
      EXPECT_TRUE(language->_excelTool->IsLoading());
    }
    // Waits only in the stored 7 case, where the lookup above started the load. The other cases
    // finished theirs earlier.
    FinishLoad(language);
    EXPECT_EQ(language->GetTranslate("hello"), c.expected == LanguageType::ZH ? "你好" : "Hello");
    // The object must be gone before the next case, because a second living language object
    // removes itself.
    engine::Object::DestroyImmediate(language->sceneObject());
    changes.clear();
  }
}

TEST_F(LanguageTest, ASecondToggleDuringTheLoadIsIgnored) {
  StartPackage();
  auto* language = MakeLanguage(true);
  FinishLoad(language);
  changes.clear();
  // The name shown is that of the language a toggle would lead to, not the current one: "English"
  // while in ZH, "中文" while in EN.
  EXPECT_EQ(language->GetCurrentLanguageDisplayName(), "English");

  language->ToggleChineseEnglish();
  EXPECT_TRUE(language->isChangeLanguageing);
  EXPECT_EQ(language->GetTranslate("hello"), "hello") << "the tables are empty while the load runs";
  // Had this call counted, it would have turned the switch back to Chinese, and the checks below
  // would not find EN with a single event.
  language->ToggleChineseEnglish();
  FinishLoad(language);
  EXPECT_EQ(language->languageType, LanguageType::EN);
  EXPECT_FALSE(language->isChangeLanguageing);
  EXPECT_EQ(changes, std::vector<LanguageType>{LanguageType::EN});
  // A toggle saves its result, unlike a start with isZH, which leaves the stored value alone.
  EXPECT_EQ(Stored(), static_cast<int32_t>(LanguageType::EN));
  EXPECT_EQ(language->GetTranslate("hello"), "Hello");
  EXPECT_EQ(language->GetCurrentLanguageDisplayName(), "中文");

  language->ToggleChineseEnglish();
  FinishLoad(language);
  EXPECT_EQ(language->GetTranslate("hello"), "你好");
  EXPECT_EQ(changes, (std::vector<LanguageType>{LanguageType::EN, LanguageType::ZH}));
}

TEST_F(LanguageTest, TheLoadedTableRequestedAgainRaisesTheEventAtOnce) {
  StartPackage();
  auto* language = MakeLanguage(true);
  FinishLoad(language);
  ExcelTool* tool = language->_excelTool.get();
  int raised = 0;
  tool->OnLanguageChangeInit.Add([&] { ++raised; });
  // No frame runs between this call and the checks, so the event has to be raised inside
  // InitLanguage itself.
  tool->InitLanguage("ZH");
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(tool->IsLoading());
  EXPECT_TRUE(world.log().Contains("Language ZH is already loaded, skip reloading."));
  EXPECT_EQ(language->GetTranslate("hello"), "你好") << "the table stays in place";
}

TEST_F(LanguageTest, TheLaterRowOfADuplicateKeyWinsAndMissingKeysShowThemselves) {
  StartPackage();
  auto* language = MakeLanguage(true);
  FinishLoad(language);
  EXPECT_EQ(language->GetTranslate("dup"), "后");
  EXPECT_EQ(language->GetTranslate("missing"), "missing");
  EXPECT_EQ(language->GetTranslate(""), "");
  ASSERT_TRUE(ExcelTool::TranslateDatas());
  EXPECT_EQ(ExcelTool::TranslateDatas()->count(""), 0u) << "rows without a key are skipped";
  // Four rows, less the one without a key and one of the two "dup" rows.
  EXPECT_EQ(ExcelTool::TranslateDatas()->size(), 2u);
}

TEST_F(LanguageTest, ShownItemsFollowTheLanguageAndAnEmptyIdKeepsTheirKey) {
  StartPackage();
  auto* language = MakeLanguage(true);
  FinishLoad(language);

  auto* label = world.Create("Label");
  auto* text = label->AddComponent<engine::ui::Text>();
  auto* item = label->AddComponent<MultilingualItem>();
  item->SetData(MultilingualItemType::TEXT, "hello");
  EXPECT_EQ(text->text, "你好");
  // An empty ID does not clear the item: it keeps the ID it had and shows that text again.
  item->SetData(MultilingualItemType::TEXT, "");
  EXPECT_EQ(item->TranslateID, "hello");
  EXPECT_EQ(text->text, "你好");

  auto* flag = world.Create("Flag");
  auto* image = flag->AddComponent<engine::ui::Image>();
  flag->AddComponent<MultilingualItem>()->SetData(MultilingualItemType::IMAGE, "flag");
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->address, "Flags/zh.png");

  language->ToggleChineseEnglish();
  FinishLoad(language);
  EXPECT_EQ(text->text, "Hello");
  ASSERT_TRUE(image->sprite) << "no English picture: the image stays as it was";
  EXPECT_EQ(image->sprite->address, "Flags/zh.png");

  // Hidden items do not follow.
  label->SetActive(false);
  // The label misses this change while inactive and still reads "Hello". Activating it looks the
  // key up again at once, with no frame in between.
  language->ToggleChineseEnglish();
  FinishLoad(language);
  EXPECT_EQ(text->text, "Hello");
  label->SetActive(true);
  EXPECT_EQ(text->text, "你好");
}

TEST_F(LanguageTest, AMissingTableIsLoggedOnceAndTextsShowTheirKeys) {
  StartPackage(/*withEnglish=*/false);
  auto* language = MakeLanguage(true);
  FinishLoad(language);
  auto* label = world.Create("Label");
  auto* text = label->AddComponent<engine::ui::Text>();
  label->AddComponent<MultilingualItem>()->SetData(MultilingualItemType::TEXT, "hello");

  language->ToggleChineseEnglish();
  FinishLoad(language);
  // Extra frames give a repeated request time to show up as a second log line, since a lookup with
  // no table loaded can ask for it again.
  world.Step(10);
  EXPECT_EQ(world.log().Count("TranslateItemManager not found for language: EN"), 1u) << world.log().Joined();
  EXPECT_FALSE(language->_excelTool->IsLoading());
  // The flag must clear after a failed load too, because toggles are ignored while it is set.
  EXPECT_FALSE(language->isChangeLanguageing);
  EXPECT_EQ(text->text, "hello");
  EXPECT_EQ(changes.back(), LanguageType::EN);
}

TEST_F(LanguageTest, ATableMissingAtStartIsAskedForOnceWhileItemsLookUpKeys) {
  // Written by hand because StartPackage always adds the Chinese table, the one that has to be
  // absent here.
  WritePackageFile("MainPackage", TableAddress("EN"), kEnTable);
  StartSourcePackage("MainPackage");
  auto* language = MakeLanguage(true);
  // The label is made before FinishLoad, so its lookup falls within the running load and must not
  // start another.
  auto* label = world.Create("Label");
  auto* text = label->AddComponent<engine::ui::Text>();
  label->AddComponent<MultilingualItem>()->SetData(MultilingualItemType::TEXT, "hello");
  FinishLoad(language);
  world.Step(10);
  EXPECT_EQ(world.log().Count("TranslateItemManager not found for language: ZH"), 1u) << world.log().Joined();
  EXPECT_EQ(world.log().Count("加载语言表 ZH"), 1u);
  EXPECT_FALSE(language->_excelTool->IsLoading());
  EXPECT_EQ(text->text, "hello");
}

TEST_F(LanguageTest, ASecondLanguageObjectRemovesItself) {
  StartPackage();
  auto* first = MakeLanguage(true);
  FinishLoad(first);
  auto* second = MakeLanguage(true);
  // A Ref turns false when its object is destroyed, whereas the raw pointer `second` would dangle
  // after the step.
  engine::Ref<engine::SceneObject> secondObject(second->sceneObject());
  world.Step();
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(LanguageastrDataObj::Instance(), first);
  EXPECT_EQ(first->GetTranslate("hello"), "你好");
}

TEST_F(LanguageTest, TheShippedLanguageObjectStartsInChineseAndBothTablesKeyTheSameTexts) {
  // Points the asset system at the repository's content, so the tables under test are the shipped
  // ones and not the small ones above.
  engine::assets::AssetSystem::Current().SetContentRoot(std::filesystem::path(ORVO_SOURCE_DIR) / "content");
  StartSourcePackage("MainPackage");
  SaveGameStore::SetEnum(LanguageastrDataObj::LANGUAGE_SAVE_KEY, LanguageType::EN);
  auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<engine::TemplateAsset>(
      "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/LanguageManager.template");
  ASSERT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 2.0));
  ASSERT_TRUE(handle->succeeded()) << handle->error();
  std::string error;
  auto* object = engine::Instantiate(*handle->GetAsset<engine::TemplateAsset>(), nullptr, &error);
  ASSERT_NE(object, nullptr) << error;
  auto* language = object->GetComponent<LanguageastrDataObj>();
  ASSERT_NE(language, nullptr);
  EXPECT_TRUE(language->isZH);
  FinishLoad(language);
  EXPECT_EQ(language->languageType, LanguageType::ZH);
  ASSERT_TRUE(ExcelTool::TranslateDatas());
  // Copied by value, because the toggle below replaces the shared table.
  const ExcelTool::Table chinese = *ExcelTool::TranslateDatas();
  EXPECT_EQ(language->GetTranslate("校车司机"), "校车司机");
  EXPECT_GE(chinese.size(), 20u);

  language->ToggleChineseEnglish();
  FinishLoad(language);
  const ExcelTool::Table english = *ExcelTool::TranslateDatas();
  EXPECT_EQ(language->GetTranslate("校车司机"), "Bus");
  // Equal sizes plus every Chinese key being found in English prove that the two key sets are the
  // same.
  ASSERT_EQ(english.size(), chinese.size());
  for (const auto& [key, row] : chinese) {
    ASSERT_TRUE(english.count(key)) << key;
    EXPECT_FALSE(english.at(key).TranslationOrUILoadPath.empty()) << key;
  }
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Warning, "Text data not found"));
}

TEST(SystemLanguageDetector, ChineseOfAnyScriptIsZHAndEverythingElseEN) {
  const std::vector<std::pair<DeviceLanguage, LanguageType>> cases{
      {DeviceLanguage::Chinese, LanguageType::ZH},          {DeviceLanguage::ChineseSimplified, LanguageType::ZH},
      {DeviceLanguage::ChineseTraditional, LanguageType::ZH}, {DeviceLanguage::Japanese, LanguageType::EN},
      {DeviceLanguage::English, LanguageType::EN},          {DeviceLanguage::Unknown, LanguageType::EN}};
  for (auto [device, expected] : cases) {
    Platform::SetLanguage(device);
    EXPECT_EQ(SystemLanguageDetector::DetectSystemLanguage(), expected) << Platform::LanguageName(device);
    EXPECT_EQ(SystemLanguageDetector::IsChineseSystem(), expected == LanguageType::ZH);
  }
  // This test has no fixture to restore the device language, so it does so itself.
  Platform::Reset();
}

}  // namespace
}  // namespace orvo::shell
