#include "shell/account/AccountServices.h"

#include "engine/core/Log.h"
#include "services/ui/manager/UIManager.h"
#include "shell/config/AppConfig.h"

namespace orvo::shell {
namespace {

using UI::Framework::UIManager;

class FormManagerPages : public AccountPages {
 public:
  void ShowToast(const std::string& text) override {
    if (auto* ui = Manager()) ui->ShowToast(text);
  }
  void CloseAllLoadingPages() override {
    if (auto* ui = Manager()) ui->CloseAllLoadingUIForms();
  }
  void OpenLoginPage(int mode) override {
    auto* ui = Manager();
    auto* table = UIManager::UIAsset();
    if (!ui || !table) {
      engine::Log::Error("登录界面无法打开：没有页面表");
      return;
    }
    ui->OpenUIForm(table->login, std::any(mode));
  }
  bool IsLoginPageOpen() override { return LoginForm() != nullptr; }
  void CloseLoginPage() override {
    if (auto* form = LoginForm()) Manager()->CloseUIForm(form, false);
  }
  void ClosePage(UI::Framework::IUIForm* form) override {
    auto* ui = Manager();
    if (ui && form && ui->IsValidUIForm(form)) ui->CloseUIForm(form, false);
  }

 private:
  static UIManager* Manager() { return UIManager::IsInited() ? UIManager::Instance() : nullptr; }
  static UI::Framework::IUIForm* LoginForm() {
    auto* ui = Manager();
    auto* table = UIManager::UIAsset();
    if (!ui || !table || table->login.Path.empty()) return nullptr;
    return ui->GetUIForm(table->login.Path);
  }
};

std::shared_ptr<AccountPages>& InstalledPages() {
  static std::shared_ptr<AccountPages> pages = std::make_shared<FormManagerPages>();
  return pages;
}

std::function<AccountBuild()>& BuildSource() {
  static std::function<AccountBuild()> source;
  return source;
}

}  // namespace

void AccountPages::Install(std::shared_ptr<AccountPages> pages) {
  InstalledPages() = pages ? std::move(pages) : std::make_shared<FormManagerPages>();
}

AccountPages& AccountPages::Current() { return *InstalledPages(); }

void SetAccountBuildSource(std::function<AccountBuild()> source) { BuildSource() = std::move(source); }

AccountBuild CurrentAccountBuild() {
  if (BuildSource()) return BuildSource()();
  AccountBuild build;
  const AppConfig& config = AppConfig::Instance();
  if (!config.HasConfig()) return build;
  build.channel = config.ChannelType();
  build.appId = config.AppId();
  build.salt = config.salt();
  return build;
}

bool IsDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace orvo::shell
