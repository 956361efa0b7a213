#pragma once
// The process-wide language state: picks the language at start (the template's isZH, the stored choice or
// the device language), keeps the user's choice in the save-game store and announces changes once the
// language's table is in place.
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "shell/language/ExcelTool.h"
#include "shell/language/LanguageType.h"

namespace engine::ui {
class Sprite;
}

namespace orvo::shell {

class LanguageastrDataObj : public Dox44::Utils::BehaviourSingleton<LanguageastrDataObj> {
 public:
  static constexpr const char* LANGUAGE_SAVE_KEY = "CurrentLanguageType";

  // Setting of the language template: start in Chinese whatever was stored.
  bool isZH = true;

  shell::LanguageType languageType = shell::LanguageType::ZH;
  std::string Languageastr = "ZH";
  shell::LanguageType _lastLanguageType = shell::LanguageType::ZH;
  bool _isFirstLaunch = true;
  bool isChangeLanguageing = false;
  engine::Ref<ExcelTool> _excelTool;

  // Raised after a table has been put in place.
  engine::MulticastDelegate<void(shell::LanguageType)> OnChangeLanguage;

  void HandleAwake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void LoadLanguage();
  void ChangeLanguage(shell::LanguageType type);
  void ToggleChineseEnglish();
  void ChangeLanguageWithCheck(shell::LanguageType type);
  void ResetToSystemLanguage();
  shell::LanguageType GetSystemSuggestedLanguage() const;
  // The name of the language a toggle switches to.
  std::string GetCurrentLanguageDisplayName() const;
  std::string GetTranslate(const std::string& id);
  std::shared_ptr<engine::ui::Sprite> GetTranslateImage(const std::string& id);
  bool IsFirstLaunch() const { return _isFirstLaunch; }
  void SaveLanguage();
  void ClearLanguageSave();

 private:
  void LanguageChangeInit();
  bool listening_ = false;
};

}  // namespace orvo::shell
