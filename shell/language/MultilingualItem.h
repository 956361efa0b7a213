#pragma once
// Makes a text or a picture follow the language: re-translates when shown and on every language change.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "shell/language/LanguageType.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

namespace orvo::shell {

enum class MultilingualItemType { NULL_ = 0, TEXT = 1, IMAGE = 2 };

class MultilingualItem : public engine::Behaviour {
 public:
  std::string TranslateID;
  MultilingualItemType m_Type = MultilingualItemType::NULL_;
  engine::Ref<engine::ui::Text> m_Text;
  engine::Ref<engine::ui::Image> m_Image;

  void OnEnable() override;
  void OnDisable() override;

  // Points the element at a key known only at run time; an empty id changes nothing.
  void SetData(MultilingualItemType type, const std::string& id);
  void Refresh();

 private:
  void OnLanguageChanged(shell::LanguageType type);
  bool listening_ = false;
};

}  // namespace orvo::shell
