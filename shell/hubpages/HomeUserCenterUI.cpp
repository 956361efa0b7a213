/*
 * Connects the user-centre panel's buttons in Awake and picks which of them the channel shows.
 * Page buttons go through HubActions by page name, sign-in goes through the login manager, and the
 * language button changes the language data object and then its own label.
 */
#include "shell/hubpages/HomeUserCenterUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/gamebox/HubActions.h"
#include "shell/hubpages/HubChannel.h"
#include "shell/language/LanguageastrDataObj.h"
#include "shell/login/LoginManager.h"

namespace orvo::shell {

namespace {

// Skips a button that is not set, so a panel may leave out any of them.
void Wire(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
  if (button) button->onClick.AddListener(engine::Delegate<void()>(std::move(action)));
}

void OpenPage(const std::string& page) { HubActions::Current().openPageWithoutArgument(page); }

}  // namespace

void HomeUserCenterUI::Awake() {
  engine::Ref<HomeUserCenterUI> self(this);
  Wire(CloseBtn, [self] {
    if (self) self->object().SetActive(false);
  });
  Wire(GameButton, [] { OpenPage("UserCentre_GameInfo"); });
  Wire(LoginRegisterButton, [] {
    // The sign-in state is read at each click, not when wiring, so the same button opens the
    // sign-in page first and the account page once the user is signed in.
    LoginManager* login = LoginManager::Instance();
    if (login && login->IsLogin) OpenPage("UserCentre_UserIDInfo");
    else if (login) login->OpenLoginUI();
  });
  Wire(ABoutUSButton, [] { OpenPage("UserCentre_AboutUS"); });
  // Other channels hide the language switch and stop here, so it gets no listener. Store channels
  // go on to hide sign-in and about, whose listeners are already added but get no clicks while the
  // buttons are hidden.
  if (!IsStoreChannel()) {
    if (LanagerSet) LanagerSet->object().SetActive(false);
    return;
  }
  if (LoginRegisterButton) LoginRegisterButton->object().SetActive(false);
  if (ABoutUSButton) ABoutUSButton->object().SetActive(false);
  if (LanagerSet) LanagerSet->object().SetActive(true);
  Wire(LanagerSet, [self] {
    if (self) self->changeLanguage();
  });
}

void HomeUserCenterUI::changeLanguage() {
  // Asked before Instance, so a tap does nothing when the language data has not been set up.
  if (!LanguageastrDataObj::IsInited()) return;
  LanguageastrDataObj* language = LanguageastrDataObj::Instance();
  if (!language) return;
  language->ToggleChineseEnglish();
  // The language has already changed by this point; a button without a child only misses its new
  // label. The name is read after the switch, so it matches the new state.
  if (!LanagerSet || LanagerSet->object().transform().childCount() == 0) return;
  if (auto* label = LanagerSet->object().transform().GetChild(0)->sceneObject()->GetComponent<engine::ui::Text>())
    label->text = language->GetCurrentLanguageDisplayName();
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::HomeUserCenterUI, "HomeUserCenterUI") {
  using orvo::shell::HomeUserCenterUI;
  t.Base<engine::Behaviour>();
  t.Field("CloseBtn", &HomeUserCenterUI::CloseBtn);
  t.Field("GameButton", &HomeUserCenterUI::GameButton);
  t.Field("LoginRegisterButton", &HomeUserCenterUI::LoginRegisterButton);
  t.Field("ABoutUSButton", &HomeUserCenterUI::ABoutUSButton);
  t.Field("LanagerSet", &HomeUserCenterUI::LanagerSet);
}
