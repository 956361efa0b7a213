/*
 * Fills a reusable confirmation dialog and routes its two buttons to the caller's actions. The
 * longer Show overloads set the title and labels, then go through the shortest one, which stores
 * the actions and activates the dialog. Button listeners live from OnEnable to OnDisable.
 */
#include "services/dialogs/YesNoDialog.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Fenrow::Dialog {

namespace {
void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (engine::ui::Text* shown = label.get()) shown->text = text;
}
}  // namespace

// The title and button labels keep what an earlier Show gave them. An empty onCancel, such as the
// nullptr passed by the four-argument overload, hides the No button; a later call with an action
// brings it back.
void YesNoDialog::Show(const std::string& info, Action onOk, Action onCancel) {
  _onOk = std::move(onOk);
  _onCancel = std::move(onCancel);
  if (engine::ui::Button* no = _btnNo.get()) no->object().SetActive(static_cast<bool>(_onCancel));
  SetText(_textDes, info);
  Activate();
}

void YesNoDialog::Show(const std::string& title, const std::string& info, Action onOk, const std::string& okText) {
  SetText(_textTitle, title);
  SetText(_okText, okText);
  Show(info, std::move(onOk), nullptr);
}

void YesNoDialog::Show(const std::string& title, const std::string& info, Action onOk, const std::string& okText,
                       Action onNo, const std::string& noText) {
  SetText(_textTitle, title);
  SetText(_okText, okText);
  SetText(_noText, noText);
  Show(info, std::move(onOk), std::move(onNo));
}

void YesNoDialog::OnEnable() {
  if (engine::ui::Button* ok = _btnOk.get()) ok->onClick.AddListener(engine::Delegate<void()>::Bind(this, &YesNoDialog::ClickOk));
  if (engine::ui::Button* no = _btnNo.get()) no->onClick.AddListener(engine::Delegate<void()>::Bind(this, &YesNoDialog::ClickNo));
}

// Mirrors OnEnable, since the object is switched on and off with the dialog; listeners left behind
// would add up and run one click several times.
void YesNoDialog::OnDisable() {
  if (engine::ui::Button* ok = _btnOk.get())
    ok->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &YesNoDialog::ClickOk));
  if (engine::ui::Button* no = _btnNo.get())
    no->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &YesNoDialog::ClickNo));
}

void YesNoDialog::ClickOk() {
  // The dialog is still on the shown list while the action runs, so another one opened by the
  // action gets a higher sorting order.
  if (_onOk) _onOk();
  Deactivate();
}

void YesNoDialog::ClickNo() {
  if (_onCancel) _onCancel();
  Deactivate();
}

}  // namespace Fenrow::Dialog

ENGINE_REGISTER_TYPE(Fenrow::Dialog::YesNoDialog, "YesNoDialog") {
  using Fenrow::Dialog::YesNoDialog;
  t.Base<Fenrow::Dialog::Dialog>();
  t.Field("_btnOk", &YesNoDialog::_btnOk);
  t.Field("_btnNo", &YesNoDialog::_btnNo);
  t.Field("_textTitle", &YesNoDialog::_textTitle);
  t.Field("_textDes", &YesNoDialog::_textDes);
  t.Field("_okText", &YesNoDialog::_okText);
  t.Field("_noText", &YesNoDialog::_noText);
}
