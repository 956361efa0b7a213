/*
 * Turns menu clicks into bridge requests and scene changes. The settings button merely asks for
 * the parental gate; the panel opens when the success event arrives on the bus, and the
 * account-exit event closes it and requests the start scene. Both subscriptions last from Start to
 * OnDestroy. An absent panel, button, bridge or scene loader is passed over.
 */
#include "subgames/excavator/core/TotalMgr.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/SceneMgr.h"

namespace orvo::excavator {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

// The bridge's operation, when a bridge is in the scenes.
template <class Op>
void WithBridge(Op op) {
  if (auto* bridge = ConnectMgr::Instance()) op(*bridge);
}

}  // namespace

// Built afresh for registering and for unregistering. The bus matches on the owner and the method
// string, so the two copies count as the same handler although their lambdas are separate objects;
// the string must not differ between them.
MyEventHandler TotalMgr::OpenHandler() {
  return {this, "OpenSettingPanel", [this](const EventArgs& objs) { OpenSettingPanel(objs); }};
}
MyEventHandler TotalMgr::ExitHandler() {
  return {this, "GoStartState", [this](const EventArgs& objs) { GoStartState(objs); }};
}

void TotalMgr::Start() {
  // A duplicate awaiting destruction must not subscribe, or one gate answer would open the
  // settings twice.
  if (!IsRegistered()) return;
  EventDispatcher::Instance().Regist(EventNameDef::PARENTAL_GATE_SUCCESS, OpenHandler());
  EventDispatcher::Instance().Regist(EventNameDef::EXIT_ACCOUNT, ExitHandler());
  registered_ = true;
}

void TotalMgr::OnDestroy() {
  // The base clears the registration here, so IsRegistered is false from now on; registered_ is
  // what still tells whether this object subscribed.
  Singleton::OnDestroy();
  if (!registered_) return;
  EventDispatcher::Instance().UnRegist(EventNameDef::PARENTAL_GATE_SUCCESS, OpenHandler());
  EventDispatcher::Instance().UnRegist(EventNameDef::EXIT_ACCOUNT, ExitHandler());
}

void TotalMgr::ClickSettingBtn() {
  WithBridge([](ConnectMgr& b) { b.OpenParentalGate(); });
}

void TotalMgr::OpenSettingPanel(const EventArgs&) {
  Show(_androidPanel, true);
  WithBridge([](ConnectMgr& b) { b.PostGameNode("orvo_game_screen_19"); });
  Show(_settingPanel, true);
  HidePublicButton();
  ShowBackButton();
}

void TotalMgr::ClickBackBtn() {
  // An open panel takes the click, and leaving the scene needs another one. A panel hidden through
  // its parent counts as closed, so the click then goes straight to the scene change.
  if (auto* panel = _settingPanel.get(); panel && panel->activeInHierarchy()) {
    panel->SetActive(false);
    return;
  }
  if (auto* scenes = SceneMgr::Instance()) scenes->BackLastScene();
}

void TotalMgr::GoStartState(const EventArgs&) {
  engine::Log::Info("退出账户 回到开始界面");
  Show(_settingPanel, false);
  if (auto* scenes = SceneMgr::Instance()) scenes->ChangeScene("StartScene");
}

void TotalMgr::HidePublicButton() {
  engine::Log::Info("隐藏所有");
  for (const auto& button : _publicButtonList) Show(button, false);
}

void TotalMgr::ShowBackButton() { engine::Log::Info("显示返回"); }
void TotalMgr::HideBackButton() { engine::Log::Info(" 隐藏返回"); }

void TotalMgr::Sharing() {
  WithBridge([](ConnectMgr& b) { b.Share(); });
}
void TotalMgr::AboutUs() {
  WithBridge([](ConnectMgr& b) { b.AboutUs(); });
}
void TotalMgr::ExitAccount() {
  WithBridge([](ConnectMgr& b) { b.ExitAccount(); });
}
void TotalMgr::OpenPrivacy() {
  WithBridge([](ConnectMgr& b) { b.ShowPrivacy(); });
}
void TotalMgr::UserProtocol() {
  WithBridge([](ConnectMgr& b) { b.ShowUserProtocol(); });
}
void TotalMgr::ChildPrivacy() {
  WithBridge([](ConnectMgr& b) { b.ChildPrivacy(); });
}
void TotalMgr::DestoryAccount() {
  WithBridge([](ConnectMgr& b) { b.DestoryAccount(); });
}
void TotalMgr::ComplaintDialog() {
  WithBridge([](ConnectMgr& b) { b.ComplaintDialog(); });
}

}  // namespace orvo::excavator

// The quoted names are independent of the C++ identifiers: renaming a member does not rename what
// is registered.
ENGINE_REGISTER_TYPE(orvo::excavator::TotalMgr, "TotalMgr") {
  using M = orvo::excavator::TotalMgr;
  t.Base<engine::Behaviour>();
  t.Field("_publicButtonList", &M::_publicButtonList);
  t.Field("_settingPanel", &M::_settingPanel);
  t.Field("_androidPanel", &M::_androidPanel);
  t.Method("ClickSettingBtn", &M::ClickSettingBtn);
  t.Method("ClickBackBtn", &M::ClickBackBtn);
  t.Method("Sharing", &M::Sharing);
  t.Method("AboutUs", &M::AboutUs);
  t.Method("ExitAccount", &M::ExitAccount);
  t.Method("OpenPrivacy", &M::OpenPrivacy);
  t.Method("UserProtocol", &M::UserProtocol);
  t.Method("ChildPrivacy", &M::ChildPrivacy);
  t.Method("DestoryAccount", &M::DestoryAccount);
  t.Method("ComplaintDialog", &M::ComplaintDialog);
  t.Method("Review", &M::Review);
}
