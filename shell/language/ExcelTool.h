#pragma once
// Loads the current language's translation table from the default package and answers lookups by
// translation id. The tables are class-wide: they survive scene changes and every instance shares them.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "shell/language/TranslateItemManager.h"

namespace engine::assets {
class AssetHandle;
}
namespace engine::ui {
class Sprite;
}

namespace orvo::shell {

class ExcelTool : public engine::Behaviour {
 public:
  using Table = std::map<std::string, TranslateItem>;

  // Absent until a table has loaded.
  static const std::optional<Table>& TranslateDatas() { return textTable_; }
  static const std::optional<Table>& ImageTranslateDatas() { return imageTable_; }
  // Forgets both tables, as in a fresh process.
  static void ResetTables();

  // Raised when a table has been put in place, or at once when the requested one already is.
  engine::MulticastDelegate<void()> OnLanguageChangeInit;

  void InitLanguage(const std::string& name);
  // The translated text, or the id itself when there is none.
  std::string GetTranslate(const std::string& id);
  // The sprite from the built-in resources at the row's path, or null.
  std::shared_ptr<engine::ui::Sprite> GetTranslateImage(const std::string& id);

  const std::string& lastLoadedLanguageType() const { return _lastLoadedLanguageType; }
  bool IsLoading() const { return static_cast<bool>(loading_); }

  void OnDestroy() override;

 private:
  void RequestCurrentIfMissing(const std::optional<Table>& table);
  void OnLanguageLoaded(const std::string& name, const std::shared_ptr<engine::assets::AssetHandle>& handle);

  std::string _lastLoadedLanguageType;
  std::string loadingName_;
  std::shared_ptr<engine::assets::AssetHandle> loading_;

  static inline std::optional<Table> textTable_;
  static inline std::optional<Table> imageTable_;
};

}  // namespace orvo::shell
