#pragma once
// The sign-in page "login": the phone-and-code panel or the one-tap panel, chosen by the integer the
// page is opened with (non-zero: one-tap). Requests go through LoginManager; the page itself only checks
// that the fields are filled and the agreement is ticked.
#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "services/ui/forms/UIFormLogic.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace engine::ui

namespace orvo::shell {

class LoginUI : public UI::Framework::UIFormLogic {
 public:
  static constexpr const char* kSendCodeLabel = "获取验证码";
  static constexpr const char* kEmptyFieldToast = "请输入手机号或验证码";
  static constexpr const char* kAgreementToast = "请勾选同意用户协议";

  engine::Ref<engine::SceneObject> CodeLogin;
  engine::Ref<engine::SceneObject> QuickLogin;
  engine::Ref<engine::ui::InputField> PhoneInputField;
  engine::Ref<engine::ui::InputField> CodeInputField;
  engine::Ref<engine::ui::Button> SendCodeBtn;
  engine::Ref<engine::ui::Button> LoginBtn;
  engine::Ref<engine::ui::Button> closeLoginBtn;
  engine::Ref<engine::ui::Toggle> IsAgreeLogin;
  float countdownTime = 60.0f;

  engine::Color originalColor = engine::Color::White();
  engine::Ref<engine::ui::Text> SendCodeBtn_text;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

  void OnRequestCodeClick();
  void OnGetCodeClicked();
  void OnLoginClick();
  void CloseQuickLogin();

 private:
  engine::ui::Image* SendCodeImage() const;
  void StartCountdown();
  engine::Routine Countdown();

  engine::RoutineHandle _countdown;
};

}  // namespace orvo::shell
