/*
 * Each Show overload fills texts, stores the actions and raises the dialog through the base class;
 * a click on OK or No runs the stored action and then hides it, while the base's close button
 * hides it without running either.
 */
#pragma once
// The stock confirmation dialog: a title, a text, an OK button and an optional cancel button.
#include <functional>
#include <string>

#include "services/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}

namespace Fenrow::Dialog {

class YesNoDialog : public Dialog {
 public:
  using Action = std::function<void()>;

  engine::Ref<engine::ui::Button> _btnOk;
  engine::Ref<engine::ui::Button> _btnNo;
  engine::Ref<engine::ui::Text> _textTitle;
  engine::Ref<engine::ui::Text> _textDes;
  engine::Ref<engine::ui::Text> _okText;
  engine::Ref<engine::ui::Text> _noText;

  void Show(const std::string& info, Action onOk, Action onCancel);
  void Show(const std::string& title, const std::string& info, Action onOk, const std::string& okText);
  void Show(const std::string& title, const std::string& info, Action onOk, const std::string& okText, Action onNo,
            const std::string& noText);

  void OnEnable() override;
  void OnDisable() override;
  void ClickOk();
  void ClickNo();

 private:
  Action _onOk;
  // Empty when the caller gave no cancel action, and then the No button is hidden.
  Action _onCancel;
};

}  // namespace Fenrow::Dialog
