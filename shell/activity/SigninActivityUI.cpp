/*
 * Runs the sign-in panel on two counts: the service's, held by the activity, and the shown one,
 * cur_SigninDayNum, which a tap raises before the service has answered. OnInit finds the activity
 * and asks for a fresh count, and ShowServerCount redraws when it arrives. A tap marks the day,
 * locks the button and posts; success reads the count again, failure goes through UndoSignin.
 * signingIn_ is set from the tap to the answer and holds back a second post.
 */
#include "shell/activity/SigninActivityUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/account/UserInfoManager.h"
#include "shell/activity/ActivityManager.h"
#include "shell/activity/SigninActivity.h"

namespace orvo::shell {

using engine::Log;

void SigninActivityUI::Awake() {
  engine::Ref<SigninActivityUI> self(this);
  if (auto* button = signinBtn.get())
    button->onClick.AddListener([self] {
      if (self) self->OnSigninButtonClicked();
    });
}

// Otherwise the gift panel would still be active the next time this panel is shown.
void SigninActivityUI::OnDisable() { CloseGiftPanel(); }

void SigninActivityUI::OnInit() {
  auto* manager = ActivityManager::Find();
  signinActivity = manager ? manager->SigninActivity.get() : nullptr;
  auto* activity = signinActivity.get();
  if (!activity) {
    Log::Error("找不到SigninActivity组件!");
    return;
  }
  engine::Ref<SigninActivityUI> self(this);
  activity->GetSignin([self] {
    if (self) self->ShowServerCount();
  });
  maxSigninDayNum = activity->MaxSigninDayNum;
  // Until the answer arrives the panel draws from the previous read; with no data yet isSigin is
  // false and the button is disabled.
  UpdateSigninButtonState();
  UpdateUI();
  if (activity->signinData) UpdateToggleStates();
}

void SigninActivityUI::ShowServerCount() {
  auto* activity = signinActivity.get();
  if (!activity || !activity->signinData) return;
  cur_SigninDayNum = activity->signinData->signInCount;
  UpdateSigninButtonState();
  UpdateUI();
  UpdateToggleStates();
}

void SigninActivityUI::SetButtonLook(bool enabled) {
  if (auto* image = signinBtnImage.get()) image->color = enabled ? buttonEnabledColor : buttonDisabledColor;
  if (auto* button = signinBtn.get())
    if (auto* label = button->GetComponentInChildren<engine::ui::Text>(true))
      label->text = enabled ? kSignLabel : kSignedLabel;
}

void SigninActivityUI::UpdateSigninButtonState() {
  auto* activity = signinActivity.get();
  // The signingIn_ term keeps a redraw during an unanswered post from unlocking the button.
  const bool canSign = activity && activity->isSigin() && !signingIn_;
  if (auto* button = signinBtn.get()) button->interactable = canSign;
  SetButtonLook(canSign);
}

void SigninActivityUI::UpdateUI() {
  auto* activity = signinActivity.get();
  if (!activity || !activity->signinData) return;
  UpdateToggleStates();
  UpdateSigninButtonState();
}

void SigninActivityUI::UpdateToggleStates() {
  // The toggles must match the day limit one to one: with 7 toggles for 8 days none of them is
  // changed.
  if (maxSigninDayNum <= 0 || Toggles.size() != static_cast<size_t>(maxSigninDayNum)) return;
  for (size_t i = 0; i < Toggles.size(); ++i) {
    auto* toggle = Toggles[i].get();
    if (!toggle) continue;
    // A count of 3 marks indexes 0, 1 and 2. Setting without notification keeps the toggles'
    // change listeners from running.
    toggle->SetIsOnWithoutNotify(static_cast<int>(i) < cur_SigninDayNum);
    toggle->interactable = false;
  }
}

void SigninActivityUI::UpdateLocaSigninButtonState() {
  // Sets the signed look without asking isSigin, which would still say yes: signinData holds the
  // time from before the tap.
  if (auto* image = signinBtnImage.get()) image->color = buttonDisabledColor;
  if (auto* button = signinBtn.get())
    if (auto* label = button->GetComponentInChildren<engine::ui::Text>(true)) label->text = kSignedLabel;
}

void SigninActivityUI::CheckAndShowGiftPanel() {
  auto* panel = GfitPanelObj.get();
  // With a limit of 8, the tap that raises the shown count from 7 to 8 opens the panel.
  if (cur_SigninDayNum >= maxSigninDayNum && panel && !panel->activeSelf()) panel->SetActive(true);
}

void SigninActivityUI::CloseGiftPanel() {
  auto* panel = GfitPanelObj.get();
  if (panel && panel->activeSelf()) panel->SetActive(false);
}

void SigninActivityUI::OnSigninButtonClicked() {
  auto* activity = signinActivity.get();
  // One sign-in at a time: a second tap before the answer would be sent again.
  if (!activity || signingIn_ || !activity->isSigin()) return;
  // The count is also the zero-based index of the day being signed: 3 days signed means toggle 3,
  // the fourth day. isSigin was true, so signinData is present.
  const int day = activity->signinData->signInCount;
  ++cur_SigninDayNum;
  if (day >= 0 && static_cast<size_t>(day) < Toggles.size())
    if (auto* toggle = Toggles[static_cast<size_t>(day)].get()) {
      toggle->SetIsOnWithoutNotify(true);
      toggle->interactable = false;
    }
  UpdateLocaSigninButtonState();
  CheckAndShowGiftPanel();
  // Before the request: a request that fails at once already runs the undo.
  if (auto* button = signinBtn.get()) button->interactable = false;
  signingIn_ = true;
  engine::Ref<SigninActivityUI> self(this);
  activity->PostSignin(
      [self] {
        auto* panel = self.get();
        if (!panel) return;
        panel->signingIn_ = false;
        auto* signin = panel->signinActivity.get();
        if (!signin) return;
        // The post's reply brings no count, so a new read fetches it together with the new sign-in
        // time.
        signin->GetSignin([self] {
          auto* again = self.get();
          if (!again || !again->signinActivity || !again->signinActivity->signinData) return;
          again->cur_SigninDayNum = again->signinActivity->signinData->signInCount;
          // Judged by the service's count, not the shown one, so a tap alone does not trigger the
          // user refresh.
          if (again->cur_SigninDayNum >= again->signinActivity->MaxSigninDayNum)
            if (auto* user = UserInfoManager::Instance()) user->TokenRefreshUserData();
        });
      },
      [self, day] {
        if (auto* panel = self.get()) panel->UndoSignin(day);
      });
}

void SigninActivityUI::UndoSignin(int day) {
  // Cleared before the redraw below, which would otherwise keep the button locked.
  signingIn_ = false;
  auto* activity = signinActivity.get();
  // After a tap on day 3 the shown count stood at 4; this puts it back to 3.
  cur_SigninDayNum = day;
  if (day >= 0 && static_cast<size_t>(day) < Toggles.size())
    if (auto* toggle = Toggles[static_cast<size_t>(day)].get()) toggle->SetIsOnWithoutNotify(false);
  // Takes back the gift panel that a tap on the last day had opened.
  if (cur_SigninDayNum < maxSigninDayNum) CloseGiftPanel();
  UpdateToggleStates();
  UpdateSigninButtonState();
  if (!activity) return;
  engine::Ref<SigninActivityUI> self(this);
  // A request can fail after the service has counted it, for instance when the reply is lost, so
  // the count is read again.
  activity->GetSignin([self] {
    if (self) self->ShowServerCount();
  });
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::SigninActivityUI, "SigninActivityUI") {
  using orvo::shell::SigninActivityUI;
  t.Base<orvo::shell::UIActivityBase>();
  t.Field("Toggles", &SigninActivityUI::Toggles);
  t.Field("signinBtn", &SigninActivityUI::signinBtn);
  t.Field("signinBtnImage", &SigninActivityUI::signinBtnImage);
  t.Field("GfitPanelObj", &SigninActivityUI::GfitPanelObj);
  t.Field("buttonEnabledColor", &SigninActivityUI::buttonEnabledColor);
  t.Field("buttonDisabledColor", &SigninActivityUI::buttonDisabledColor);
  t.Method("CloseGiftPanel", &SigninActivityUI::CloseGiftPanel);
}
