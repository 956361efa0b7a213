#pragma once
// Sign-in by phone number and SMS code, the exchange of a carrier token for a sign-in, sign-out, and the
// sign-in page that starts them. The web service alone decides whether a code is right; a phone number or
// a code that is not made of digits is never sent.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace UI::Framework {
class IUIForm;
}

namespace orvo::shell {

class UserInfoManager;
class UmManager;

class LoginManager : public engine::Behaviour {
 public:
  using Action = std::function<void()>;
  static constexpr const char* kEmptyFieldToast = "请输入手机号或验证码";

  // The manager that woke last and still lives.
  static LoginManager* Instance();

  bool IsLogin = false;
  bool IsLoging = false;  // a sign-in is under way: the page is not opened again
  bool IsOpenQuickLogin = true;
  Action LoginAc;  // called after every successful sign-in

  void Awake() override;
  void OnDestroy() override;

  bool GetIsLoginState() const { return IsLogin; }
  void SetIsLoginState(bool isLogin) { IsLogin = isLogin; }
  // The carrier page may be offered.
  bool IsQuickLogin() const;

  void OpenLoginUI(Action action = nullptr);
  void RequestSmsCode(const std::string& phone);
  void VerifySmsCodeAndLogin(const std::string& phone, const std::string& code, UI::Framework::IUIForm* form);
  void PhoneFromTokenignin(const std::string& carrierToken);
  void RequestuserLogout();
  void HandleLoginSuccess();
  void ResetLoginData();

  // The user store; by default the live one.
  void SetUserStore(UserInfoManager* store);
  UserInfoManager* OrvoUserInfoManager() const;

 private:
  engine::Ref<UserInfoManager> store_;
};

}  // namespace orvo::shell
