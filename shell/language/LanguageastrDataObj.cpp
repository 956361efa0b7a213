/*
 * Holds the chosen language and drives its ExcelTool through each change. HandleAwake finds or
 * adds the tool, subscribes to it and loads the starting language. ChangeLanguage updates and
 * saves the choice at once, but listeners hear of it only when the tool reports back through
 * LanguageChangeInit. Until then isChangeLanguageing turns further changes away, and
 * _lastLanguageType still names the previous language.
 */
#include "shell/language/LanguageastrDataObj.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/SaveGameStore.h"
#include "engine/ui/Sprite.h"
#include "shell/language/SystemLanguageDetector.h"

namespace orvo::shell {

using engine::storage::SaveGameStore;

void LanguageastrDataObj::HandleAwake() {
  ExcelTool* tool = GetComponent<ExcelTool>();
  if (!tool) tool = object().AddComponent<ExcelTool>();
  _excelTool = tool;
  // Subscribed before LoadLanguage, since InitLanguage raises the event within the call when the
  // table is already loaded.
  tool->OnLanguageChangeInit.Add(engine::Delegate<void()>::Bind(this, &LanguageastrDataObj::LanguageChangeInit));
  listening_ = true;
  LoadLanguage();
}

void LanguageastrDataObj::OnEnable() {
  // A second language object (the template instantiated again) leaves the first in charge.
  if (IsInited() && Instance() != this) Destroy(sceneObject());
}

void LanguageastrDataObj::OnDestroy() {
  if (!listening_) return;
  if (auto* tool = _excelTool.get())
    tool->OnLanguageChangeInit.Remove(engine::Delegate<void()>::Bind(this, &LanguageastrDataObj::LanguageChangeInit));
  listening_ = false;
}

void LanguageastrDataObj::LoadLanguage() {
  ExcelTool* tool = _excelTool.get();
  // With isZH set, the stored choice is neither read nor overwritten.
  if (isZH) {
    languageType = shell::LanguageType::ZH;
    Languageastr = "ZH";
    _lastLanguageType = shell::LanguageType::ZH;
    if (tool) tool->InitLanguage(Languageastr);
    return;
  }
  try {
    if (SaveGameStore::HasKey(LANGUAGE_SAVE_KEY)) {
      // The default -1 is no language either, so it is rejected like a stored 2, and the catch
      // block below falls back to EN.
      const int32_t stored = SaveGameStore::GetInt32(LANGUAGE_SAVE_KEY, -1);
      if (stored != static_cast<int32_t>(shell::LanguageType::ZH) && stored != static_cast<int32_t>(shell::LanguageType::EN))
        throw std::runtime_error("stored language " + std::to_string(stored) + " is not a language");
      languageType = static_cast<shell::LanguageType>(stored);
      _isFirstLaunch = false;
    } else {
      languageType = SystemLanguageDetector::DetectSystemLanguage();
      _isFirstLaunch = true;
      // Once the detected language is saved, later starts take the stored value, even if the
      // device language has changed since.
      SaveLanguage();
    }
    Languageastr = LanguageName(languageType);
    _lastLanguageType = languageType;
    if (!tool) throw std::runtime_error("no ExcelTool");
    tool->InitLanguage(Languageastr);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("加载语言设置失败: ") + e.what());
    // Only the state is set here. The EN table is requested by the first lookup that finds its
    // table absent.
    languageType = shell::LanguageType::EN;
    Languageastr = "EN";
    _lastLanguageType = shell::LanguageType::EN;
  }
}

void LanguageastrDataObj::ChangeLanguage(shell::LanguageType type) {
  if (type == languageType || isChangeLanguageing) return;
  languageType = type;
  // Raised before InitLanguage, which may run LanguageChangeInit within the call; raised
  // afterwards, the flag would stay up and block later changes.
  isChangeLanguageing = true;
  Languageastr = LanguageName(type);
  SaveLanguage();
  _isFirstLaunch = false;
  if (auto* tool = _excelTool.get())
    tool->InitLanguage(Languageastr);
  else
    isChangeLanguageing = false;
}

void LanguageastrDataObj::ToggleChineseEnglish() {
  ChangeLanguage(languageType == shell::LanguageType::ZH ? shell::LanguageType::EN : shell::LanguageType::ZH);
}

// Compares with the last announced language, not the chosen one. During a change from ZH to EN, a
// request for EN passes this test and is then dropped by ChangeLanguage.
void LanguageastrDataObj::ChangeLanguageWithCheck(shell::LanguageType type) {
  if (type != _lastLanguageType) ChangeLanguage(type);
}

void LanguageastrDataObj::ResetToSystemLanguage() { ChangeLanguage(SystemLanguageDetector::DetectSystemLanguage()); }

shell::LanguageType LanguageastrDataObj::GetSystemSuggestedLanguage() const {
  return SystemLanguageDetector::DetectSystemLanguage();
}

std::string LanguageastrDataObj::GetCurrentLanguageDisplayName() const {
  return languageType == shell::LanguageType::ZH ? "English" : "中文";
}

std::string LanguageastrDataObj::GetTranslate(const std::string& id) {
  auto* tool = _excelTool.get();
  return tool ? tool->GetTranslate(id) : id;
}

std::shared_ptr<engine::ui::Sprite> LanguageastrDataObj::GetTranslateImage(const std::string& id) {
  auto* tool = _excelTool.get();
  return tool ? tool->GetTranslateImage(id) : nullptr;
}

void LanguageastrDataObj::SaveLanguage() {
  // A failed save is logged and goes no further, so the new language still applies to this run.
  try {
    SaveGameStore::SetEnum(LANGUAGE_SAVE_KEY, languageType);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("保存语言失败: ") + e.what());
  }
}

// The language in use stays. Without the key, the next start asks the device again, unless isZH is
// set.
void LanguageastrDataObj::ClearLanguageSave() {
  if (SaveGameStore::HasKey(LANGUAGE_SAVE_KEY)) SaveGameStore::DeleteKey(LANGUAGE_SAVE_KEY);
}

// Listeners run while isChangeLanguageing is still up during a change, so a ChangeLanguage call
// made from one of them is ignored.
void LanguageastrDataObj::LanguageChangeInit() {
  OnChangeLanguage.Invoke(languageType);
  isChangeLanguageing = false;
  _lastLanguageType = languageType;
}

}  // namespace orvo::shell

// Only isZH is registered as a field; the other language state is worked out at run time.
ENGINE_REGISTER_TYPE(orvo::shell::LanguageastrDataObj, "LanguageastrDataObj") {
  using orvo::shell::LanguageastrDataObj;
  t.Base<engine::Behaviour>();
  t.Field("isZH", &LanguageastrDataObj::isZH);
}
