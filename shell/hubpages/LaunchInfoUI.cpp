/*
 * Connects the five buttons of the consent form to their effects when the form is initialised.
 * Refusing quits the application, agreeing runs AgreeEvent, and the three policy links share one
 * browser helper. A button that is not assigned is skipped.
 */
#include "shell/hubpages/LaunchInfoUI.h"

#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "shell/account/UserInfoManager.h"
#include "shell/browser/BrowserWrapper.h"
#include "shell/gamebox/LinkUrlPath.h"
#include "shell/login/UmManager.h"

namespace orvo::shell {

namespace {
void Wire(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
  if (button) button->onClick.AddListener(engine::Delegate<void()>(std::move(action)));
}
void OpenUrl(const std::string& url) { BrowserWrapper::Instance()->OpenBrowserWithNoAAR(url); }
}  // namespace

void LaunchInfoUI::OnInit(const std::any& userData) {
  UIFormLogic::OnInit(userData);
  engine::Ref<LaunchInfoUI> self(this);
  Wire(NoBtn, [] { engine::platform::Platform::Quit(); });
  // The handler tests its Ref on each click, so AgreeEvent is called only while the form can still
  // be reached.
  Wire(YesBtn, [self] {
    if (self) self->AgreeEvent();
  });
  Wire(userAgreementBtn, [] { OpenUrl(LinkUrlPath::UserAgreement); });
  Wire(privacyPolicyBtn, [] { OpenUrl(LinkUrlPath::PrivacyPolicy); });
  Wire(childProtectionStatementBtn, [] { OpenUrl(LinkUrlPath::ChildProtectionStatement); });
}

// Each manager is looked up and tested on its own, so a missing one does not keep the other step
// from running.
void LaunchInfoUI::AgreeEvent() {
  if (UmManager* um = UmManager::Instance()) um->UmInit();
  if (UserInfoManager* user = UserInfoManager::Instance()) user->SaveAgreeLaunchInfoData();
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::LaunchInfoUI, "LaunchInfoUI") {
  using orvo::shell::LaunchInfoUI;
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("YesBtn", &LaunchInfoUI::YesBtn);
  t.Field("NoBtn", &LaunchInfoUI::NoBtn);
  t.Field("userAgreementBtn", &LaunchInfoUI::userAgreementBtn);
  t.Field("privacyPolicyBtn", &LaunchInfoUI::privacyPolicyBtn);
  t.Field("childProtectionStatementBtn", &LaunchInfoUI::childProtectionStatementBtn);
}
