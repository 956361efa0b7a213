/*
 * Gives the account code its pages, its build settings and its text checks. Pages and build
 * settings each sit behind a function-local static that can be swapped: Install replaces the page
 * object, SetAccountBuildSource replaces the reader of AppConfig. The default pages pass calls on
 * to the UI manager and release the sign-in lock when the login page cannot open. The remaining
 * functions keep no state; they mask tokens in server text and test whether a token and expiry are
 * usable.
 */
#include "shell/account/AccountServices.h"

#include "engine/core/Log.h"
#include "services/ui/manager/UIManager.h"
#include "shell/account/UserInfoManager.h"
#include "shell/config/AppConfig.h"
#include "shell/hubpages/HubToast.h"
#include "shell/login/LoginManager.h"

namespace orvo::shell {
namespace {

using UI::Framework::UIManager;

// A sign-in page that cannot open must not leave sign-in locked.
void UnlockSignIn() {
  if (auto* login = LoginManager::Instance()) login->IsLoging = false;
}

// Keeps no pointer to the UI manager but looks it up on every call, so the object can be created
// before the manager is initialised; until then page calls do nothing or report failure.
class FormManagerPages : public AccountPages {
 public:
  void ShowToast(const std::string& text) override {
    engine::Log::Info("提示: " + text);
    ShowHubToast(text);
  }
  void CloseAllLoadingPages() override {
    if (auto* ui = Manager()) ui->CloseAllLoadingUIForms();
  }
  void OpenLoginPage(int mode) override {
    auto* ui = Manager();
    auto* table = UIManager::UIAsset();
    if (!ui || !table || !table->login.asset) {
      engine::Log::Error("登录界面无法打开：页面表中没有登录界面");
      UnlockSignIn();
      return;
    }
    // Opening can also fail after this call has been accepted, so the failure callback has to
    // release the lock as well as the early return above.
    ui->OpenUIForm(
        table->login, nullptr,
        [](const UI::Framework::Event::OpenUIFormFailureEventArgs& args) {
          engine::Log::Error("登录界面无法打开：" + args.ErrorMessage);
          UnlockSignIn();
        },
        std::any(mode));
  }
  bool IsLoginPageOpen() override { return LoginForm() != nullptr; }
  void CloseLoginPage() override {
    // Manager() needs no null test here, because LoginForm() returns a form only when the manager
    // exists.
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

// The reference lasts until the next Install, which may destroy the object behind it, so callers
// should not store it.
AccountPages& AccountPages::Current() { return *InstalledPages(); }

std::shared_ptr<AccountPages> AccountPages::FormManager() { return std::make_shared<FormManagerPages>(); }

void SetAccountBuildSource(std::function<AccountBuild()> source) { BuildSource() = std::move(source); }

AccountBuild CurrentAccountBuild() {
  if (BuildSource()) return BuildSource()();
  AccountBuild build;
  const AppConfig& config = AppConfig::Instance();
  // Without a loaded configuration the result is the default build: channel ORVO, app id 0 and an
  // empty salt.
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

std::string WithoutTokens(std::string text, std::initializer_list<std::string_view> tokens) {
  static constexpr std::string_view kMask = "***";
  for (std::string_view token : tokens) {
    if (token.empty()) continue;
    // The search resumes behind the inserted mask. With the token "*", "a*b" becomes "a***b" and
    // the search goes on at index 4; resuming at the match would find the mask's own asterisks for
    // ever.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + kMask.size()))
      text.replace(at, token.size(), kMask);
  }
  return text;
}

std::string ShownServerText(const UserInfoManager* store, const std::string& text, std::string_view received) {
  return WithoutTokens(text, {store ? std::string_view(store->UserToken) : std::string_view(), received});
}

std::string SignInRefusal(std::string_view token, int64_t expireTime, int64_t nowMillis) {
  if (token.empty()) return "the token is empty";
  if (token.size() > kMaxTokenLength) return "the token is longer than " + std::to_string(kMaxTokenLength) + " bytes";
  for (char c : token) {
    const auto byte = static_cast<unsigned char>(c);
    // The range excludes space, control characters such as line breaks, and bytes from 0x7F up.
    if (byte < 0x21 || byte > 0x7E) return "the token holds a byte that cannot go in a header";
  }
  // An expiry given in seconds fails here too: 1700000000 is far below a current time of about
  // 1700000000000 milliseconds.
  if (expireTime <= nowMillis) return "the expiry is not a later time in milliseconds";
  return {};
}

}  // namespace orvo::shell
