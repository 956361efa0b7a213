/*
 * Drives the sign-in page from its buttons. OnInit connects the clicks and remembers the look of
 * the send button, and OnOpen picks the panel from the page argument. The click handlers read the
 * fields, stop with a toast or silently when something is missing, and hand the rest to
 * LoginManager, which shows the results. A countdown routine locks the send button between two
 * code requests and restores the colour saved in OnInit.
 */
#include "shell/login/LoginUI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/ui/forms/UIForm.h"
#include "shell/account/AccountServices.h"
#include "shell/login/LoginManager.h"

namespace orvo::shell {
namespace {

constexpr engine::Color kWaitingColor{0.5f, 0.5f, 0.5f, 1.0f};

// A missing field reads as empty text, so the handlers treat it like one the user left blank.
std::string TextOf(const engine::Ref<engine::ui::InputField>& field) {
  return field ? field->text() : std::string();
}

// The integer the page was opened with, as text for the log.
std::string DescribeArgument(const std::any& userData) {
  // any_cast matches the exact type: an int 1 gives "1", while a bool or a long gives "?".
  if (const int* mode = std::any_cast<int>(&userData)) return std::to_string(*mode);
  return userData.has_value() ? std::string("?") : std::string("null");
}

}  // namespace

engine::ui::Image* LoginUI::SendCodeImage() const {
  engine::ui::Button* button = SendCodeBtn.get();
  return button ? button->GetComponent<engine::ui::Image>() : nullptr;
}

void LoginUI::OnInit(const std::any& userData) {
  UIFormLogic::OnInit(userData);
  using Click = engine::Delegate<void()>;
  // Saved here, before a countdown can have greyed the image; saved later, the waiting colour
  // could become the one that is restored.
  if (engine::ui::Image* image = SendCodeImage()) originalColor = image->color;
  if (engine::ui::Button* button = SendCodeBtn.get()) {
    // Without an assigned label the Text of the button's first child is used. If that has none
    // either, the countdown runs without showing numbers.
    if (!SendCodeBtn_text && button->transform().childCount() > 0)
      SendCodeBtn_text = button->transform().GetChild(0)->object().GetComponent<engine::ui::Text>();
    button->onClick.AddListener(Click::Bind(this, &LoginUI::OnRequestCodeClick));
  }
  if (engine::ui::Button* button = LoginBtn.get())
    button->onClick.AddListener(Click::Bind(this, &LoginUI::OnLoginClick));
  if (engine::ui::Button* button = closeLoginBtn.get())
    button->onClick.AddListener(Click::Bind(this, &LoginUI::CloseQuickLogin));
}

void LoginUI::OnOpen(const std::any& userData) {
  UIFormLogic::OnOpen(userData);
  engine::Log::Info("是否支持快捷登录:" + DescribeArgument(userData));
  const int* mode = std::any_cast<int>(&userData);
  // Without an int argument both panels keep the state they had.
  if (!mode) return;
  // Both switches read the same number, so exactly one of the two gets shown: 1 shows QuickLogin
  // and hides CodeLogin, 0 does the reverse.
  if (auto* quick = QuickLogin.get()) quick->SetActive(*mode != 0);
  if (auto* code = CodeLogin.get()) code->SetActive(*mode == 0);
}

void LoginUI::OnRequestCodeClick() {
  const std::string phone = TextOf(PhoneInputField);
  if (phone.empty()) return;
  // A number that is not all digits is refused by the sign-in flow; no wait starts for it.
  if (IsDigits(phone)) StartCountdown();
  if (LoginManager* login = LoginManager::Instance())
    login->RequestSmsCode(phone);
  else
    engine::Log::Error("登录管理不存在，验证码请求未发送");
}

void LoginUI::OnGetCodeClicked() { StartCountdown(); }

void LoginUI::OnLoginClick() {
  const std::string phone = TextOf(PhoneInputField);
  const std::string code = TextOf(CodeInputField);
  AccountPages& pages = AccountPages::Current();
  if (phone.empty() || code.empty()) {
    pages.ShowToast(kEmptyFieldToast);
    return;
  }
  // A page without the toggle counts as not agreed, so no login is sent from it.
  if (!IsAgreeLogin || !IsAgreeLogin->isOn()) {
    pages.ShowToast(kAgreementToast);
    return;
  }
  if (LoginManager* login = LoginManager::Instance())
    login->VerifySmsCodeAndLogin(phone, code, GetUIForm());
  else
    engine::Log::Error("登录管理不存在，登录请求未发送");
}

// Clearing IsLoging lets OpenLoginUI work again. Setting IsOpenQuickLogin undoes an earlier fall
// back to the SMS code, so the next opening may offer the one-tap login once more.
void LoginUI::CloseQuickLogin() {
  if (LoginManager* login = LoginManager::Instance()) {
    login->IsLoging = false;
    login->IsOpenQuickLogin = true;
  }
  AccountPages::Current().ClosePage(GetUIForm());
}

void LoginUI::StartCountdown() {
  // Two countdowns at once would both write the label, and the first to finish would unlock the
  // button too early.
  if (_countdown.IsRunning()) StopRoutine(_countdown);
  _countdown = StartRoutine(Countdown());
}

engine::Routine LoginUI::Countdown() {
  if (engine::ui::Button* button = SendCodeBtn.get()) button->interactable = false;
  if (engine::ui::Image* image = SendCodeImage()) image->color = kWaitingColor;
  float timer = countdownTime;
  while (timer > 0.0f) {
    // Rounded up, so the label never shows "0s": a countdownTime of 2.5 gives "3s", "2s", "1s" and
    // then ends at -0.5, after three seconds. With zero or less the loop is skipped and the button
    // is unlocked at once.
    if (engine::ui::Text* label = SendCodeBtn_text.get())
      label->text = std::to_string(static_cast<int>(std::ceil(timer))) + "s";
    co_await engine::Seconds(1.0);
    timer -= 1.0f;
  }
  // A stopped routine does not get here; the countdown that replaces it restores the button
  // instead.
  if (engine::ui::Text* label = SendCodeBtn_text.get()) label->text = kSendCodeLabel;
  if (engine::ui::Image* image = SendCodeImage()) image->color = originalColor;
  if (engine::ui::Button* button = SendCodeBtn.get()) button->interactable = true;
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::LoginUI, "LoginUI") {
  using orvo::shell::LoginUI;
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("CodeLogin", &LoginUI::CodeLogin);
  t.Field("QuickLogin", &LoginUI::QuickLogin);
  t.Field("PhoneInputField", &LoginUI::PhoneInputField);
  t.Field("CodeInputField", &LoginUI::CodeInputField);
  t.Field("SendCodeBtn", &LoginUI::SendCodeBtn);
  t.Field("LoginBtn", &LoginUI::LoginBtn);
  t.Field("closeLoginBtn", &LoginUI::closeLoginBtn);
  t.Field("IsAgreeLogin", &LoginUI::IsAgreeLogin);
  // The saved colour and the label reference are not registered; OnInit fills them in.
  t.Field("countdownTime", &LoginUI::countdownTime);
  t.Method("OnRequestCodeClick", &LoginUI::OnRequestCodeClick);
  t.Method("OnGetCodeClicked", &LoginUI::OnGetCodeClicked);
  t.Method("OnLoginClick", &LoginUI::OnLoginClick);
  t.Method("CloseQuickLogin", &LoginUI::CloseQuickLogin);
}
