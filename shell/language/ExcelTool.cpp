/*
 * Loads one language's rows asynchronously into a text table and an image table and serves lookups
 * from them. InitLanguage empties the old tables and starts the load, its completion goes to
 * OnLanguageLoaded, and OnLanguageChangeInit then tells listeners to look up again. The tables are
 * shared by all instances, but the loaded name and the pending load belong to each tool. A lookup
 * that finds no table at all can start the load itself.
 */
#include "shell/language/ExcelTool.h"

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Sprite.h"
#include "shell/language/LanguageastrDataObj.h"

namespace orvo::shell {
namespace {

// Rows with a key, in array order: a later row with the same key replaces an earlier one.
ExcelTool::Table MakeTable(const std::vector<TranslateItem>& rows) {
  ExcelTool::Table table;
  for (const auto& row : rows)
    if (!row.TranslateID.empty()) table.insert_or_assign(row.TranslateID, row);
  return table;
}

}  // namespace

void ExcelTool::ResetTables() {
  textTable_.reset();
  imageTable_.reset();
}

void ExcelTool::InitLanguage(const std::string& name) {
  // The loading_ test matters when switching back mid-load: with EN loaded and ZH on its way the
  // tables are already emptied, so a request for EN must load again.
  if (name == _lastLoadedLanguageType && !loading_) {
    engine::Log::Info("Language " + name + " is already loaded, skip reloading.");
    OnLanguageChangeInit.Invoke();
    return;
  }
  // A second request for the table that is on its way joins that load.
  if (loading_ && name == loadingName_) return;
  // Emptied, not reset: a present but empty table keeps lookups during the load from requesting
  // one, and they fall back to the id or null.
  if (textTable_) textTable_->clear();
  if (imageTable_) imageTable_->clear();
  engine::Log::Info("加载语言表 " + name);
  loadingName_ = name;
  auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<TranslateItemManager>(
      TranslateItemManager::AddressFor(name));
  // Set before the callback is registered, because the callback compares its handle with loading_
  // to see whether it still counts.
  loading_ = handle;
  // The handle is captured weakly; a strong reference inside its own callback would form a cycle.
  handle->OnCompleted([self = engine::Ref<ExcelTool>(this), name,
                       weak = std::weak_ptr<engine::assets::AssetHandle>(handle)](engine::AsyncOperation&) {
    auto* tool = self.get();
    auto done = weak.lock();
    // A load that a later request replaced, or whose tool is gone, changes nothing.
    if (!tool || !done || tool->loading_ != done) return;
    tool->OnLanguageLoaded(name, done);
  });
}

void ExcelTool::OnLanguageLoaded(const std::string& name, const std::shared_ptr<engine::assets::AssetHandle>& handle) {
  // Cleared before the event below, so its handlers see no load in progress and may request
  // another language.
  loading_.reset();
  loadingName_.clear();
  auto asset = handle->GetAsset<TranslateItemManager>();
  if (!asset) {
    engine::Log::Error("TranslateItemManager not found for language: " + name);
    if (textTable_) textTable_->clear();
    if (imageTable_) imageTable_->clear();
  } else {
    const std::string assetName = asset->name.empty() ? "Multilingual_" + name : asset->name;
    // An empty array leaves its table as InitLanguage left it: empty if one had been loaded
    // before, otherwise absent.
    if (!asset->dataTextArray.empty())
      textTable_ = MakeTable(asset->dataTextArray);
    else
      engine::Log::Warning("Text data not found for language: " + assetName);
    if (!asset->dataImageArray.empty())
      imageTable_ = MakeTable(asset->dataImageArray);
    else
      engine::Log::Warning("Image data not found for language: " + assetName);
    engine::Log::Info("语言表已加载 " + name);
  }
  // Set before the event, so lookups made by its handlers do not request the same table again.
  _lastLoadedLanguageType = name;
  OnLanguageChangeInit.Invoke();
}

// Only an absent table leads to a request, not an empty one. The name comparison stops repeated
// requests after a load that yielded no table.
void ExcelTool::RequestCurrentIfMissing(const std::optional<Table>& table) {
  if (table) return;
  const std::string current = LanguageastrDataObj::Instance()->Languageastr;
  if (current != _lastLoadedLanguageType) InitLanguage(current);
}

std::string ExcelTool::GetTranslate(const std::string& id) {
  if (!LanguageastrDataObj::IsInited()) {
    engine::Log::Warning("LanguageastrDataObj.Instance null  id:" + id);
    return id;
  }
  RequestCurrentIfMissing(textTable_);
  if (textTable_) {
    auto it = textTable_->find(id);
    if (it != textTable_->end()) return it->second.TranslationOrUILoadPath;
  }
  return id;
}

std::shared_ptr<engine::ui::Sprite> ExcelTool::GetTranslateImage(const std::string& id) {
  if (!LanguageastrDataObj::IsInited()) {
    engine::Log::Warning("LanguageastrDataObj.Instance null  id:" + id);
    return nullptr;
  }
  RequestCurrentIfMissing(imageTable_);
  if (!imageTable_) return nullptr;
  auto it = imageTable_->find(id);
  if (it == imageTable_->end()) return nullptr;
  std::string error;
  auto sprite = engine::assets::AssetSystem::Current().LoadBuiltin<engine::ui::Sprite>(
      it->second.TranslationOrUILoadPath, &error);
  if (!sprite) engine::Log::Warning("翻译图片加载失败 " + id + ": " + error);
  return sprite;
}

// With loading_ empty, a completion that still arrives fails the comparison in its callback and
// leaves the shared tables alone.
void ExcelTool::OnDestroy() { loading_.reset(); }

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::ExcelTool, "ExcelTool") { t.Base<engine::Behaviour>(); }
