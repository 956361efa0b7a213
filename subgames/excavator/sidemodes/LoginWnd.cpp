/*
 * Fills the sign-in window from stored data and gives the login system its services. When the
 * window opens, a password still in the plain settings is moved first, then the account and
 * password are read from their two stores and shown together or not at all. Taps on the buttons
 * only play sounds and send tips through GameRoot::AddTips. LoginSys becomes reachable through
 * Instance() once InitSys has run.
 */
#include "subgames/excavator/sidemodes/LoginWnd.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/sidemodes/GameProcess.h"
#include "subgames/excavator/sidemodes/RaceConstants.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/StoredSettings.h"

namespace orvo::excavator {

namespace {

void Fill(const engine::Ref<engine::ui::InputField>& field, const std::string& text) {
  if (auto* f = field.get()) f->SetTextWithoutNotify(text);
}

}  // namespace

void LoginWnd::MovePlainPassword() {
  using engine::storage::StoredSettings;
  const std::string key(kPasswordKey);
  if (!StoredSettings::HasKey(key)) return;
  // The plain copy is deleted only after the protected store has accepted the password; the other
  // order could lose it.
  if (!engine::storage::CredentialStore::Current().Set(key, StoredSettings::GetString(key))) {
    // Kept where it is rather than lost; the next opening tries again.
    engine::Log::Error("LoginWnd: the stored password could not be moved to the protected storage");
    return;
  }
  StoredSettings::DeleteKey(key);
  StoredSettings::Save();
  engine::Log::Info("LoginWnd: the stored password moved to the protected storage");
}

void LoginWnd::InitWnd() {
  using engine::storage::StoredSettings;
  WindowRoot::InitWnd();
  // Must precede the read below, so that a password moved just now is already filled in at this
  // opening.
  MovePlainPassword();
  const std::string account(kAccountKey);
  std::optional<std::string> password;
  // The password is looked up only when an account name is stored. If either is missing, both
  // fields are blanked.
  if (StoredSettings::HasKey(account)) password = engine::storage::CredentialStore::Current().Get(std::string(kPasswordKey));
  if (password) {
    Fill(iptAcct, StoredSettings::GetString(account));
    Fill(iptPass, *password);
  } else {
    Fill(iptAcct, "");
    Fill(iptPass, "");
  }
}

void LoginWnd::ClickNoticeBtn() {
  if (auto* audio = AudioSvc::Instance()) audio->PlayUIAudio(std::string(Constants::UIloginBtn));
  GameRoot::AddTips("功能正在开发中");
}

void CreateWnd::ClickRandBtn() {
  if (auto* audio = AudioSvc::Instance()) audio->PlayUIAudio(std::string(Constants::UIClickBtn));
}

void CreateWnd::ClickEnterBtn() {
  ClickRandBtn();
  auto* name = iptName.get();
  // A missing input field is treated like an empty name.
  if (name == nullptr || name->text().empty()) GameRoot::AddTips("当前名字不符合规范");
}


void SystemRoot::InitSys() {
  resSvc = ResSvc::Instance();
  audioSvc = AudioSvc::Instance();
}

void LoginSys::InitSys() {
  // The base fills the service references before the object is published through instance_.
  SystemRoot::InitSys();
  instance_ = this;
  engine::Log::Info("Init LoginSys...");
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::SystemRoot, "SystemRoot") {
  using M = orvo::excavator::SystemRoot;
  t.Base<engine::Behaviour>();
  t.Field("resSvc", &M::resSvc);
  t.Field("audioSvc", &M::audioSvc);
}

ENGINE_REGISTER_TYPE(orvo::excavator::LoginSys, "LoginSys") {
  using M = orvo::excavator::LoginSys;
  // With SystemRoot as the base, resSvc and audioSvc are registered there and not repeated here.
  t.Base<orvo::excavator::SystemRoot>();
  t.Field("loginWnd", &M::loginWnd);
  t.Field("createWnd", &M::createWnd);
}

ENGINE_REGISTER_TYPE(orvo::excavator::LoginWnd, "LoginWnd") {
  using M = orvo::excavator::LoginWnd;
  t.Base<orvo::excavator::WindowRoot>();
  t.Field("iptAcct", &M::iptAcct);
  t.Field("iptPass", &M::iptPass);
  t.Field("btnEnter", &M::btnEnter);
  t.Field("btnNotice", &M::btnNotice);
}

ENGINE_REGISTER_TYPE(orvo::excavator::CreateWnd, "CreateWnd") {
  t.Base<orvo::excavator::WindowRoot>();
  t.Field("iptName", &orvo::excavator::CreateWnd::iptName);
}
