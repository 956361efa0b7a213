#pragma once
// The sign-in activity's panel: one toggle per day (marked for the days signed), the sign-in button and
// the gift panel shown once every day is signed. A tap shows the new day at once; when the service
// refuses it or cannot be reached, the panel goes back to what the service holds.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "shell/activity/UIActivityBase.h"

namespace engine::ui {
class Button;
class Image;
class Toggle;
}  // namespace engine::ui

namespace orvo::shell {

class SigninActivity;

class SigninActivityUI : public UIActivityBase {
 public:
  static constexpr const char* kSignLabel = "签到";
  static constexpr const char* kSignedLabel = "已签到";

  std::vector<engine::Ref<engine::ui::Toggle>> Toggles;  // in day order
  engine::Ref<engine::ui::Button> signinBtn;
  engine::Ref<engine::ui::Image> signinBtnImage;
  engine::Ref<engine::SceneObject> GfitPanelObj;
  engine::Ref<SigninActivity> signinActivity;
  engine::Color buttonEnabledColor{1, 1, 1, 1};
  engine::Color buttonDisabledColor{0.5f, 0.5f, 0.5f, 1};
  int maxSigninDayNum = 0;
  int cur_SigninDayNum = 0;  // days signed as the panel shows them

  void Awake() override;
  void OnDisable() override;

  using UIActivityBase::OnInit;
  void OnInit() override;

  void OnSigninButtonClicked();
  void UpdateSigninButtonState();
  void UpdateUI();
  void UpdateToggleStates();
  void UpdateLocaSigninButtonState();
  void CheckAndShowGiftPanel();
  void CloseGiftPanel();

  // A sign-in sent and not yet answered.
  bool IsSigningIn() const { return signingIn_; }

 private:
  // The service's count has been read again: the panel shows it.
  void ShowServerCount();
  // The tap on day `day` did not count: the panel shows what the service held before it, then reads again.
  void UndoSignin(int day);
  void SetButtonLook(bool enabled);

  bool signingIn_ = false;
};

}  // namespace orvo::shell
