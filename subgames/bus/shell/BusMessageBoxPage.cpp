#include "subgames/bus/shell/BusMessageBoxPage.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"

namespace orvo::bus {
namespace {

template <class T>
T Arg(const OrvoFramework::UIArgs& args, size_t index) {
  if (index >= args.size() || !args[index].has_value()) return T{};
  if (const T* value = std::any_cast<T>(&args[index])) return *value;
  if constexpr (std::is_same_v<T, std::string>) {
    if (const char* const* text = std::any_cast<const char*>(&args[index])) return *text == nullptr ? T{} : *text;
  }
  engine::Log::Error("[bus] message box argument " + std::to_string(index) + " has the wrong type");
  return T{};
}

}  // namespace

void BusMessageBoxPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  Style = Arg<int>(args, 0);
  Title = Arg<std::string>(args, 1);
  Message = Arg<std::string>(args, 2);
  SureBtnTxt = Arg<std::string>(args, 3);
  SureBtnAction = Arg<BoxAction>(args, 4);
  CancelBtnTxt = Arg<std::string>(args, 5);
  CancelBtnAction = Arg<BoxAction>(args, 6);
  SetLabelText("mTitle", Title);
  SetLabelText("mMessage", Message);
  SetLabelText("mSureBtnTxt", SureBtnTxt);
  SetLabelText("mCancelBtnTxt", CancelBtnTxt);
  SetNodeActive("mBtnCancel", Style == 0);
  AddButtonClick("mBtnSure", Action::Bind(this, &BusMessageBoxPage::BtnSureClicked));
  AddButtonClick("mBtnCancel", Action::Bind(this, &BusMessageBoxPage::BtnCancelClicked));
  AddButtonClick("mBtnClose", Action::Bind(this, &BusMessageBoxPage::BtnCancelClicked));
}

void BusMessageBoxPage::OnClose() {
  UILogicBase::OnClose();
  Title.clear();
  Message.clear();
  SureBtnTxt.clear();
  CancelBtnTxt.clear();
  SureBtnAction = nullptr;
  CancelBtnAction = nullptr;
}

void BusMessageBoxPage::Finish(BoxAction& action) {
  // Taken first: the action may open the box again, and the close clears the actions.
  BoxAction run = std::move(action);
  action = nullptr;
  if (auto* ui = OrvoFramework::GameMain::UI()) ui->CloseUI<BusMessageBoxPage>();
  if (run) run();
}

void BusMessageBoxPage::BtnSureClicked() { Finish(SureBtnAction); }
void BusMessageBoxPage::BtnCancelClicked() { Finish(CancelBtnAction); }

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::BusMessageBoxPage, "BusMessageBoxPage") {
  t.Base<OrvoFramework::UILogicBase>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/Page/BusMessageBoxPage.template",
      OrvoFramework::UIType::GMUILayer);
}
