#pragma once
// The sub-game's message box, above every other page: a title, a message and a sure button, with a
// cancel button in style 0; "mBtnClose" cancels. A press runs its action once and closes the box, which
// stays in the page cache for the next open.
#include <functional>
#include <string>

#include "framework/pages/UILogicBase.h"

namespace orvo::bus {

class BusMessageBoxPage : public OrvoFramework::UILogicBase {
 public:
  using BoxAction = std::function<void()>;

  int Style = 0;
  std::string Title;
  std::string Message;
  std::string SureBtnTxt;
  std::string CancelBtnTxt;
  BoxAction SureBtnAction;
  BoxAction CancelBtnAction;

  // args: Style (int), Title, Message, SureBtnTxt (strings), SureBtnAction (BoxAction), CancelBtnTxt,
  // CancelBtnAction. A value of another type reads as empty (and is logged).
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void BtnSureClicked();
  void BtnCancelClicked();

 private:
  void Finish(BoxAction& action);
};

}  // namespace orvo::bus
