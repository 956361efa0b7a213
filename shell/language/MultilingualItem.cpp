/*
 * Shows the translation of one id on the Text or Image of its own object. It listens for language
 * changes while enabled, and enabling, new data and each announced change all end in Refresh.
 */
#include "shell/language/MultilingualItem.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/language/LanguageastrDataObj.h"

namespace orvo::shell {

void MultilingualItem::OnEnable() {
  if (auto* language = LanguageastrDataObj::Instance()) {
    language->OnChangeLanguage.Add(
        engine::Delegate<void(shell::LanguageType)>::Bind(this, &MultilingualItem::OnLanguageChanged));
    listening_ = true;
  }
  // Catches up with changes announced while the item was disabled.
  Refresh();
}

void MultilingualItem::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  // Checked before Instance() because the language object may already be gone when the item is
  // disabled.
  if (!LanguageastrDataObj::IsInited()) return;
  LanguageastrDataObj::Instance()->OnChangeLanguage.Remove(
      engine::Delegate<void(shell::LanguageType)>::Bind(this, &MultilingualItem::OnLanguageChanged));
}

void MultilingualItem::OnLanguageChanged(shell::LanguageType) { Refresh(); }

void MultilingualItem::SetData(MultilingualItemType type, const std::string& id) {
  // An empty id keeps the earlier id and display.
  if (id.empty()) return;
  TranslateID = id;
  m_Type = type;
  Refresh();
}

void MultilingualItem::Refresh() {
  if (!m_Text) m_Text = GetComponent<engine::ui::Text>();
  if (!m_Image) m_Image = GetComponent<engine::ui::Image>();
  if (TranslateID.empty()) return;
  auto* language = LanguageastrDataObj::Instance();
  if (!language) return;
  // The component found decides, not m_Type, and a Text wins over an Image.
  if (auto* text = m_Text.get()) {
    text->text = language->GetTranslate(TranslateID);
  } else if (auto* image = m_Image.get()) {
    // Without a sprite the image keeps its current picture and size.
    if (auto sprite = language->GetTranslateImage(TranslateID)) {
      image->sprite = sprite;
      image->SetNativeSize();
    }
  } else {
    m_Type = MultilingualItemType::NULL_;
  }
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::MultilingualItem, "MultilingualItem") {
  using orvo::shell::MultilingualItem;
  t.Base<engine::Behaviour>();
  t.Field("TranslateID", &MultilingualItem::TranslateID);
  t.Field("m_Type", &MultilingualItem::m_Type);
  t.Field("m_Text", &MultilingualItem::m_Text);
  t.Field("m_Image", &MultilingualItem::m_Image);
}
