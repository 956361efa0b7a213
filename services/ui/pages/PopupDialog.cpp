/*
 * Runs the message dialog, from the data given at open to the button press that closes it. OnOpen
 * first settles whether there is a title and a second button, because the label pickers read those
 * two flags. It then fills the texts and stores the callbacks, which a click runs before asking
 * UIManager to close the form. OnClose drops the callbacks, and the block at the end registers
 * fields and click methods by name.
 */
#include "services/ui/pages/PopupDialog.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"
#include "services/ui/pages/UISwitcher.h"

namespace UI::Framework {

namespace {
void Show(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (engine::ui::Text* shown = label.get()) shown->text = text;
}
}  // namespace

// With a title, one label serves both button counts. Without one, a cancel button selects
// btnNoTitleOkLabel, and its absence btnNoTitleSingleOkLabel.
engine::ui::Text* PopupDialog::BtnOkLabel() const {
  if (hasTitle_) return btnWithTitleOkLabel.get();
  return hasMultipleButton_ ? btnNoTitleOkLabel.get() : btnNoTitleSingleOkLabel.get();
}

engine::ui::Text* PopupDialog::BtnCancelLabel() const {
  return hasMultipleButton_ ? btnNoTitleCancelLabel.get() : nullptr;
}

void PopupDialog::OnOpen(const std::any& userData) {
  UIFormLogic::OnOpen(userData);
  // The pointer form of any_cast yields null for an empty or differently typed value instead of
  // throwing, and the dialog then keeps its present texts.
  const auto* data = std::any_cast<PopupDialogData>(&userData);
  if (!data) return;
  hasTitle_ = !data->Title.empty();
  // The entry's presence decides, not its callback: a cancel entry with an empty Event still gets
  // a button, which simply closes the dialog.
  hasMultipleButton_ = data->BtnCancelData.has_value();
  if (UISwitcher* layout = dialogSwitcher.get()) layout->SetActiveIndex(hasTitle_ ? 1 : 0);
  if (UISwitcher* buttons = buttonSwitcher.get()) buttons->SetActiveIndex(hasMultipleButton_ ? 1 : 0);
  if (hasTitle_) {
    Show(lblTitle, data->Title);
    Show(dialogTitleInfo, data->Text);
  } else {
    Show(dialogNoTitleInfo, data->Text);
  }
  for (auto& scroll : resetScroll)
    if (engine::ui::ScrollRect* view = scroll.get()) view->SetVerticalNormalizedPosition(1.0f);
  if (data->BtnOkData) {
    // Empty callbacks are left out, since calling an empty std::function throws.
    if (data->BtnOkData->Event) onBtnOkEvent_.push_back(data->BtnOkData->Event);
    // HasLabel separates a deliberately empty label from an unset one, which shows the default.
    if (engine::ui::Text* label = BtnOkLabel()) label->text = data->BtnOkData->HasLabel ? data->BtnOkData->Label : DefaultOkLabel;
  }
  if (data->BtnCancelData) {
    if (data->BtnCancelData->Event) onBtnCancelEvent_.push_back(data->BtnCancelData->Event);
    if (engine::ui::Text* label = BtnCancelLabel())
      label->text = data->BtnCancelData->HasLabel ? data->BtnCancelData->Label : DefaultCancelLabel;
  }
}

void PopupDialog::OnClose(bool isShutdown, const std::any& userData) {
  UIFormLogic::OnClose(isShutdown, userData);
  // A reused instance starts without the previous open's handlers.
  onBtnOkEvent_.clear();
  onBtnCancelEvent_.clear();
}

void PopupDialog::Click(const std::vector<BtnClickCb>& handlers) {
  bool close = true;
  // A handler may close the dialog, and OnClose clears the member list, so the loop runs over a
  // copy. The last answer wins: false then true closes, and no handlers also closes.
  const std::vector<BtnClickCb> snapshot = handlers;
  for (const auto& handler : snapshot) close = handler(*this);
  if (!close) return;
  UIForm* form = GetUIForm();
  UIManager* manager = UIManager::Instance();
  if (form && manager && manager->IsValidUIForm(form)) manager->CloseUIForm(form, true, std::any{});
}

void PopupDialog::OnBtnOkClick() { Click(onBtnOkEvent_); }
void PopupDialog::OnBtnCancelClick() { Click(onBtnCancelEvent_); }

}  // namespace UI::Framework

ENGINE_REGISTER_TYPE(UI::Framework::PopupDialog, "UI.Framework.PopupDialog") {
  using UI::Framework::PopupDialog;
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("lblTitle", &PopupDialog::lblTitle);
  t.Field("dialogTitleInfo", &PopupDialog::dialogTitleInfo);
  t.Field("dialogNoTitleInfo", &PopupDialog::dialogNoTitleInfo);
  t.Field("dialogSwitcher", &PopupDialog::dialogSwitcher);
  t.Field("buttonSwitcher", &PopupDialog::buttonSwitcher);
  t.Field("btnWithTitleOkLabel", &PopupDialog::btnWithTitleOkLabel);
  t.Field("btnNoTitleSingleOkLabel", &PopupDialog::btnNoTitleSingleOkLabel);
  t.Field("btnNoTitleOkLabel", &PopupDialog::btnNoTitleOkLabel);
  t.Field("btnNoTitleCancelLabel", &PopupDialog::btnNoTitleCancelLabel);
  t.Field("resetScroll", &PopupDialog::resetScroll);
  t.Method("OnBtnOkClick", &PopupDialog::OnBtnOkClick);
  t.Method("OnBtnCancelClick", &PopupDialog::OnBtnCancelClick);
}
