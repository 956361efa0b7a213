/*
 * Runs the account page, the about page and the game list. The two forms and the about page wire
 * their buttons or build their content once at initialisation, while account texts are filled at
 * each opening. In the game list, GameInfoUI copies the template once per configured sub-game and
 * hands each copy its data, and the copy's own button later opens that project. Handlers hold a
 * Ref to their page and test it before use.
 */
#include "shell/hubpages/UserCentrePages.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/ui/manager/UIManager.h"
#include "shell/account/UserInfoManager.h"
#include "shell/browser/BrowserWrapper.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/LinkUrlPath.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/gamebox/HubActions.h"
#include "shell/hubpages/HubToast.h"
#include "shell/language/MultilingualItem.h"
#include "shell/login/LoginManager.h"

namespace orvo::shell {

namespace {

void OpenUrl(const std::string& url) { BrowserWrapper::Instance()->OpenBrowserWithNoAAR(url); }

void Hide(const engine::Ref<engine::SceneObject>& panel) {
  if (panel) panel->SetActive(false);
}
void Show(const engine::Ref<engine::SceneObject>& panel) {
  if (panel) panel->SetActive(true);
}

}  // namespace

// --- UserIDInfoUI ----------------------------------------------------------------------------------------

std::string UserIDInfoUI::MaskPhone(const std::string& phone) {
  // Below 7 characters the first 3 and the last 4 would overlap, and below 4 the subtraction would
  // wrap around. 12345678901 becomes 123****8901; the number of stars does not follow the length.
  if (phone.size() < 7) return phone;
  return phone.substr(0, 3) + "****" + phone.substr(phone.size() - 4);
}

void UserIDInfoUI::OnInit(const std::any& userData) {
  UIFormLogic::OnInit(userData);
  engine::Ref<UserIDInfoUI> self(this);
  if (QuitUserIDBtn) QuitUserIDBtn->onClick.AddListener(engine::Delegate<void()>([self] {
    if (self) self->QuitIDOnClickEvent();
  }));
  if (LogoutUserIDBtn_yes) LogoutUserIDBtn_yes->onClick.AddListener(engine::Delegate<void()>([self] {
    if (self) self->LogoutUserIDBtn_yesOnClickEvent();
  }));
}

// Filled here and not in OnInit, so a page that is opened again shows the current account. Without
// a user manager the id reads ID:0 and the phone text is empty.
void UserIDInfoUI::OnOpen(const std::any& userData) {
  UIFormLogic::OnOpen(userData);
  UserInfoManager* user = UserInfoManager::Instance();
  if (idText) idText->text = "ID:" + std::to_string(user ? user->UserId : 0);
  if (phoneText) phoneText->text = MaskPhone(user ? user->PhoneNum : std::string());
}

// The request is issued while the user and login data are still in place. The local reset follows
// at once and does not depend on the outcome of the request.
void UserIDInfoUI::LogoutUserIDBtn_yesOnClickEvent() {
  if (LoginManager* login = LoginManager::Instance()) login->RequestuserLogout();
  QuitIDOnClickEvent();
}

void UserIDInfoUI::QuitIDOnClickEvent() {
  if (UserInfoManager* user = UserInfoManager::Instance()) user->ResetUserData();
  if (LoginManager* login = LoginManager::Instance()) login->ResetLoginData();
}

// --- AboutUSUI -------------------------------------------------------------------------------------------

void AboutUSUI::Awake() {
  // The panels are hidden before the check of content, so they start closed even when the button
  // list is missing.
  Hide(touSuObj);
  Hide(keFuObj);
  Hide(maObj);
  Hide(icpObj);
  if (!content) {
    engine::Log::Error("Content未分配！");
    return;
  }
  engine::Ref<AboutUSUI> self(this);
  if (TouSuBtn) TouSuBtn->onClick.AddListener(engine::Delegate<void()>([self] {
    if (self) self->TouSuBtnEvent();
  }));
  if (ICPBtn) ICPBtn->onClick.AddListener(engine::Delegate<void()>([self] {
    if (self) self->icpBtnEvent();
  }));
  // A child without a Button is skipped but still uses up its index. The cases in OnButtonClicked
  // therefore follow the child order under content, and moving a child changes what its button
  // does.
  for (size_t i = 0; i < content->childCount(); ++i) {
    engine::SceneObject* child = content->GetChild(i)->sceneObject();
    auto* button = child->GetComponent<engine::ui::Button>();
    if (!button) {
      engine::Log::Warning("子物体 " + child->name() + " 没有找到Button组件");
      continue;
    }
    const int index = static_cast<int>(i);
    button->onClick.AddListener(engine::Delegate<void()>([self, index] {
      if (self) self->OnButtonClicked(index);
    }));
  }
}

void AboutUSUI::OnButtonClicked(int index) {
  engine::Log::Info("按钮 " + std::to_string(index) + " 被点击");
  // The cases are child positions under content, counted from 0. A ninth child, index 8, would
  // only produce the log line above.
  switch (index) {
    case 0: Show(maObj); break;
    case 1: OpenUrl(LinkUrlPath::Orvo); break;
    case 2: OpenUrl(LinkUrlPath::PrivacyPolicy); break;
    case 3: OpenUrl(LinkUrlPath::UserAgreement); break;
    case 4: OpenUrl(LinkUrlPath::ChildProtectionStatement); break;
    case 5:
      // Emptied on opening as well as on submitting, so text left in the field does not show
      // again.
      if (TouSuInputField) TouSuInputField->SetText("");
      Show(touSuObj);
      break;
    case 6: Show(keFuObj); break;
    case 7: Show(icpObj); break;
    default: break;
  }
}

void AboutUSUI::TouSuBtnEvent() {
  if (TouSuInputField) TouSuInputField->SetText("");
  Hide(touSuObj);
  // The result is ignored: the panel is already closed whether or not the toast can show.
  ShowHubToast(ThanksToast);
}

void AboutUSUI::icpBtnEvent() {
  Hide(icpObj);
  OpenUrl(LinkUrlPath::ICP);
}

// --- game list -------------------------------------------------------------------------------------------

void SubGameItem::SetItemData(const SubTaskData& data) {
  // The item keeps its own copy because HandleEnterScene needs it later, on a click. An empty
  // optional marks an item that was never given data.
  taskData = data;
  if (nameText) {
    nameText->text = data.SubTaskName;
    // The name doubles as translation id. A lookup without a matching row returns the id, so an
    // untranslated name still appears as it is.
    if (auto* item = nameText->GetComponent<MultilingualItem>()) item->SetData(MultilingualItemType::TEXT, data.SubTaskName);
  }
  if (Iocn) Iocn->sprite = data.SubTaskIocn;
  if (connectText) {
    connectText->text = data.SubTaskInfo;
    // Text and id are separate fields here. SetData ignores an empty id, which leaves the plain
    // text written above; an id without a row would be shown itself.
    if (auto* item = connectText->GetComponent<MultilingualItem>())
      item->SetData(MultilingualItemType::TEXT, data.SubTaskInfoTranslateID);
  }
}

void SubGameItem::HandleEnterScene() {
  if (!taskData) return;
  const OrvolandMergeSubLevelData project{taskData->SubTaskName, taskData->SubTaskName_en, taskData->SubTaskPath};
  OpenProject(project);
}

// Must stay paired with OnDisable: without the removal there, an item switched off and on again
// would open its project twice per click.
void SubGameItem::OnEnable() {
  if (!openButton) return;
  engine::Ref<SubGameItem> self(this);
  openButton->onClick.AddListener(engine::Delegate<void()>([self] {
    if (self) self->HandleEnterScene();
  }));
}

void SubGameItem::OnDisable() {
  if (openButton) openButton->onClick.RemoveAllListeners();
}

void GameInfoUI::OnInit(const std::any& userData) {
  UIFormLogic::OnInit(userData);
  ConfigObjectManager* configs = OrvoGameManager::Held(&OrvoGameManager::configObjectManager);
  // All three are needed, so the check comes before the loop and no partial list is built when one
  // is missing.
  if (!configs || !SubGameItemObj || !contentParent) {
    engine::Log::Error("GameInfoUI: the game list cannot be built");
    return;
  }
  for (const SubTaskData& entry : configs->subTaskDataList) {
    engine::SceneObject* made = engine::Instantiate(*SubGameItemObj, contentParent->sceneObject());
    if (!made) continue;
    made->SetName(entry.SubTaskName_en);
    // The data goes in before activation, so a copy of an inactive template is already filled when
    // it is first enabled.
    if (auto* item = made->GetComponent<SubGameItem>()) item->SetItemData(entry);
    made->SetActive(true);
  }
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::UserIDInfoUI, "UserIDInfoUI") {
  using orvo::shell::UserIDInfoUI;
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("phoneText", &UserIDInfoUI::phoneText);
  t.Field("idText", &UserIDInfoUI::idText);
  t.Field("QuitUserIDBtn", &UserIDInfoUI::QuitUserIDBtn);
  t.Field("LogoutUserIDBtn_yes", &UserIDInfoUI::LogoutUserIDBtn_yes);
}
ENGINE_REGISTER_TYPE(orvo::shell::AboutUSUI, "AboutUSUI") {
  using orvo::shell::AboutUSUI;
  t.Base<engine::Behaviour>();
  t.Field("content", &AboutUSUI::content);
  t.Field("maObj", &AboutUSUI::maObj);
  t.Field("keFuObj", &AboutUSUI::keFuObj);
  t.Field("touSuObj", &AboutUSUI::touSuObj);
  t.Field("icpObj", &AboutUSUI::icpObj);
  t.Field("TouSuInputField", &AboutUSUI::TouSuInputField);
  t.Field("TouSuBtn", &AboutUSUI::TouSuBtn);
  t.Field("ICPBtn", &AboutUSUI::ICPBtn);
}
// The registered base is engine::Behaviour, while the class itself derives from
// ElementBehavior<Home>.
ENGINE_REGISTER_TYPE(orvo::shell::SubGameItem, "SubGameItem") {
  using orvo::shell::SubGameItem;
  t.Base<engine::Behaviour>();
  t.Field("nameText", &SubGameItem::nameText);
  t.Field("Iocn", &SubGameItem::Iocn);
  t.Field("openButton", &SubGameItem::openButton);
  t.Field("connectText", &SubGameItem::connectText);
}
// The registered names are plain strings, so renaming a C++ member does not rename its field here.
ENGINE_REGISTER_TYPE(orvo::shell::GameInfoUI, "GameInfoUI") {
  using orvo::shell::GameInfoUI;
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("SubGameItemObj", &GameInfoUI::SubGameItemObj);
  t.Field("contentParent", &GameInfoUI::contentParent);
}
