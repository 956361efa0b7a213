#pragma once
// What the account code needs from the rest of the hub: the page system (toasts and the sign-in page)
// and the build's channel and app id. The defaults use the form manager and AppConfig; tests install
// stand-ins.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "shell/config/AppConfigAsset.h"

namespace UI::Framework {
class IUIForm;
}

namespace orvo::shell {

class UserInfoManager;

class AccountPages {
 public:
  virtual ~AccountPages() = default;
  virtual void ShowToast(const std::string& text) = 0;
  // Drops every page that is still loading.
  virtual void CloseAllLoadingPages() = 0;
  // Opens the sign-in page; `mode` 1 offers the carrier's one-tap page, 0 the SMS code only.
  virtual void OpenLoginPage(int mode) = 0;
  virtual bool IsLoginPageOpen() = 0;
  virtual void CloseLoginPage() = 0;
  // Closes a page without keeping it for reuse.
  virtual void ClosePage(UI::Framework::IUIForm* form) = 0;

  // Null restores the form manager's pages.
  static void Install(std::shared_ptr<AccountPages> pages);
  static AccountPages& Current();
  // The pages of the hub's form manager (the page table's "login", toasts), which are installed by default.
  static std::shared_ptr<AccountPages> FormManager();
};

struct AccountBuild {
  ChannelType channel = ChannelType::ORVO;
  int appId = 0;
  std::string salt;  // of the SMS-code signature
};

// Null reads AppConfig again.
void SetAccountBuildSource(std::function<AccountBuild()> source);
AccountBuild CurrentAccountBuild();

// True for a non-empty text of ASCII digits only.
bool IsDigits(const std::string& text);

// Text of the web service as it may be shown or logged: every occurrence of each token given (the one the
// user store holds, one a reply brought; empty ones are skipped) replaced by "***".
std::string WithoutTokens(std::string text, std::initializer_list<std::string_view> tokens);
// WithoutTokens with the token `store` holds (none without a store) and `received`.
std::string ShownServerText(const UserInfoManager* store, const std::string& text, std::string_view received = {});

// Why a sign-in's token and expiry cannot be used, or empty when they can: the token must go back in
// every request's header unchanged (1 to kMaxTokenLength visible ASCII characters, the bearer scheme's
// token68 at most), and the expiry must be a later time than `nowMillis`, in milliseconds. The reason
// never quotes the token.
inline constexpr size_t kMaxTokenLength = 8192;
std::string SignInRefusal(std::string_view token, int64_t expireTime, int64_t nowMillis);

}  // namespace orvo::shell
