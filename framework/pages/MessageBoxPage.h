#pragma once
// The framework's ready-made message box: a title, a message, a confirm button and, in the two-button
// style, a cancel button, each with its text and optional action; the close button acts as cancel. The
// box closes itself into the page cache after a button, so later boxes reuse the page.
#include <functional>
#include <string>

#include "framework/pages/UILogicBase.h"

namespace OrvoFramework {

class MessageBoxPage : public UILogicBase {
 public:
  static constexpr const char* kResourcePath =
      "Assets/ProjectSpace/Tractor/BundlePacks/Templates/UI/Common/MessageBoxPage.template";

  int Style = 0;  // 0: two buttons; anything else: one
  std::string Title;
  std::string Message;
  std::string SureBtnTxt;
  std::function<void()> SureBtnAction;
  std::string CancelBtnTxt;
  std::function<void()> CancelBtnAction;
  // The object the actions belong to, when the opener named one: once it is destroyed the buttons
  // only close the box.
  engine::Ref<engine::Object> ActionOwner;

  void OnInit() override;
  // args: style (int), title, message, confirm text, confirm action, cancel text, cancel action, and
  // optionally the actions' owner (engine::Ref<engine::Object>).
  void OnOpen(const UIArgs& args) override;
  void OnClose() override;

  void BtnSureClicked();
  void BtnCancelClicked();

 private:
  void CloseSelf();
  bool OwnerAlive() const { return !ActionOwner.WasSet() || static_cast<bool>(ActionOwner); }
};

}  // namespace OrvoFramework
