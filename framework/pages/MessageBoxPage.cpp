/*
 * Unpacks the open arguments into fields, shows them on the template's named nodes and wires the
 * buttons. A button runs its action first and closes the box after it; OnClose then empties the
 * fields, so the cached page keeps no text or action of the last box.
 */
#include "framework/pages/MessageBoxPage.h"

#include <stdexcept>

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeCatalogue.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIComponent.h"
#include "framework/pages/UIType.h"

namespace OrvoFramework {
namespace {

// A missing or empty argument gives a default value, which is what makes the eighth one optional.
// A value of another type raises, since any_cast needs the exact type: a const char* does not pass
// as std::string.
template <class T>
T Element(const UIArgs& args, size_t index) {
  if (index >= args.size() || !args[index].has_value()) return T{};
  return std::any_cast<T>(args[index]);
}

}  // namespace

void MessageBoxPage::OnInit() { UILogicBase::OnInit(); }

void MessageBoxPage::OnOpen(const UIArgs& args) {
  UILogicBase::OnOpen({});
  // The two opening operations always build this layout; anything else is a programming error and
  // raises (std::bad_any_cast, std::out_of_range).
  if (args.size() < 7) throw std::out_of_range("MessageBoxPage needs seven open arguments.");
  Style = std::any_cast<int>(args.at(0));
  Title = Element<std::string>(args, 1);
  Message = Element<std::string>(args, 2);
  SureBtnTxt = Element<std::string>(args, 3);
  SureBtnAction = Element<std::function<void()>>(args, 4);
  CancelBtnTxt = Element<std::string>(args, 5);
  CancelBtnAction = Element<std::function<void()>>(args, 6);
  ActionOwner = Element<engine::Ref<engine::Object>>(args, 7);
  SetLabelText("mTitle", Title);
  SetLabelText("mMessage", Message);
  SetLabelText("mSureBtnTxt", SureBtnTxt);
  SetLabelText("mCancelBtnTxt", CancelBtnTxt);
  SetNodeActive("mBtnCancel", Style == 0);
  AddButtonClick("mBtnSure", Action::Bind(this, &MessageBoxPage::BtnSureClicked));
  AddButtonClick("mBtnCancel", Action::Bind(this, &MessageBoxPage::BtnCancelClicked));
  // Shares the cancel handler; a one-button box carries an empty cancel action, so there it only
  // closes.
  AddButtonClick("mBtnClose", Action::Bind(this, &MessageBoxPage::BtnCancelClicked));
}

void MessageBoxPage::BtnSureClicked() {
  // Copied: the action may open another box, and closing clears the fields.
  const auto action = SureBtnAction;
  if (action && OwnerAlive()) action();
  CloseSelf();
}

void MessageBoxPage::BtnCancelClicked() {
  const auto action = CancelBtnAction;
  if (action && OwnerAlive()) action();
  CloseSelf();
}

void MessageBoxPage::CloseSelf() {
  // The page's own class: a sub-game's box derived from this one (its own template) closes itself.
  if (auto* ui = GameMain::UI()) ui->CloseUI(engine::TypeCatalogue::Instance().Find(typeid(*this)));
}

void MessageBoxPage::OnClose() {
  UILogicBase::OnClose();
  Title.clear();
  Message.clear();
  SureBtnTxt.clear();
  CancelBtnTxt.clear();
  // Dropping the actions also releases whatever they captured, which would otherwise live on with
  // the cached page.
  SureBtnAction = nullptr;
  CancelBtnAction = nullptr;
  ActionOwner.reset();
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::MessageBoxPage, "OrvoFramework.MessageBoxPage") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::UILogicBase>();
  // The page module's OpenUI looks up this entry for the template path and layer, and refuses a
  // class without one.
  OrvoFramework::UIResource::Register(t.info(), OrvoFramework::MessageBoxPage::kResourcePath,
                                      OrvoFramework::UIType::GMUILayer);
}
