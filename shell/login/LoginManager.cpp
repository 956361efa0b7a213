/*
 * Carries out the sign-in requests and keeps the state that decides whether the sign-in page may
 * open. The SMS path asks for a code, has the service check it and only then posts the login; its
 * success raises the LoginSuccess event and runs the stored action. The carrier path trades a
 * token for account data and writes that into the user store itself. Replies arrive in callbacks
 * that hold a Ref to the manager, and IsLoging keeps OpenLoginUI from starting a second sign-in
 * while one is under way.
 */
#include "shell/login/LoginManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "shell/account/AccountServices.h"
#include "shell/account/UserInfoManager.h"
#include "shell/events/EventManager.h"
#include "shell/login/UmManager.h"
#include "shell/network/ApiUrlPath.h"
#include "shell/network/NetworkManager.h"
#include "shell/network/WebServiceConfig.h"

namespace orvo::shell {
namespace {

using engine::Log;

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
engine::Ref<LoginManager>& Current() {
  static engine::Ref<LoginManager> current;
  return current;
}

AccountPages& Pages() { return AccountPages::Current(); }

// The scene is searched only when there is no user store. A store whose Network() is null yields
// null, so callers must test the result.
NetworkManager* Web(const LoginManager& login) {
  if (auto* store = login.OrvoUserInfoManager()) return store->Network();
  return engine::SceneObject::FindObjectOfType<NetworkManager>();
}

// A request that cannot be sent fails like one that found no service.
void NoWebClient(const NetworkManager::ErrorCallback& onError) {
  if (onError) onError("没有可用的网络服务");
}

int64_t NowMillis() { return engine::Runtime::Current().wallClock().UnixMillis(); }

// Text of the service as it may be shown or logged: without the token the user store holds.
std::string Shown(const engine::Ref<LoginManager>& login, const std::string& text) {
  // When the manager is gone by the time a reply arrives, the global user store is used to clean
  // the text.
  return ShownServerText(login ? login->OrvoUserInfoManager() : UserInfoManager::Instance(), text);
}

}  // namespace

LoginManager* LoginManager::Instance() { return Current().get(); }

void LoginManager::Awake() { Current() = this; }

void LoginManager::OnDestroy() {
  // A manager that woke later has already taken the place, and destroying the older one must not
  // clear it.
  if (Current().get() == this) Current().reset();
}

void LoginManager::SetUserStore(UserInfoManager* store) { store_ = store; }

UserInfoManager* LoginManager::OrvoUserInfoManager() const {
  // A store given by SetUserStore wins for as long as its Ref resolves; after that the global one
  // is used again.
  if (auto* store = store_.get()) return store;
  return UserInfoManager::Instance();
}

bool LoginManager::IsQuickLogin() const {
  auto* um = UmManager::Instance();
  return um && um->isEnvAvailable && IsOpenQuickLogin;
}

void LoginManager::OpenLoginUI(Action action) {
  // Returns before the action is stored: a call made during a running sign-in loses its action and
  // the earlier one stays.
  if (IsLoging) return;
  IsLoging = true;
  Log::Info("打开登录界面");
  // Replaces the previous action even when none is passed; the default argument leaves LoginAc
  // empty.
  LoginAc = std::move(action);
  bool quick = IsQuickLogin();
  // Instance() cannot be null here, because IsQuickLogin has already tested it. The carrier page
  // is asked to open first, since its result decides which panel the login page shows.
  if (quick && !UmManager::Instance()->OpenUmPhoneLogin()) {
    // The carrier page cannot open: this run offers the SMS code only.
    Log::Warning("一键登录页面无法打开，改用验证码登录");
    IsOpenQuickLogin = false;
    quick = false;
  }
  Pages().CloseAllLoadingPages();
  // The number reaches LoginUI::OnOpen as the page argument: 1 shows the one-tap panel, 0 the
  // phone-and-code panel.
  Pages().OpenLoginPage(quick ? 1 : 0);
}

void LoginManager::RequestSmsCode(const std::string& phone) {
  if (!IsDigits(phone)) {
    Log::Warning("手机号不是数字，验证码请求未发送");
    Pages().ShowToast(kEmptyFieldToast);
    return;
  }
  engine::Ref<LoginManager> self(this);
  auto onError = [self](const std::string& message) {
    const std::string shown = Shown(self, message);
    Log::Error("❌ 网络错误: " + shown);
    Pages().ShowToast("网络错误！" + shown);
  };
  auto* network = Web(*this);
  if (!network) return NoWebClient(onError);
  network->PostHttp<GetAuthCodeRequest, GetAuthCodeResponse>(
      ApiUrlPath::AuthCode(), NetworkManager::MakeGetAuthCodeRequest(phone, CurrentAccountBuild().salt),
      [self](const GetAuthCodeResponse& reply) {
        // Code 0 means the SMS was sent. Any other code shows the service's own message.
        if (reply.code == 0) {
          Log::Info("✅ 验证码发送成功");
          Pages().ShowToast("发送成功!");
        } else {
          Pages().ShowToast(Shown(self, reply.message));
        }
      },
      onError);
}

void LoginManager::VerifySmsCodeAndLogin(const std::string& phone, const std::string& code,
                                         UI::Framework::IUIForm* form) {
  if (code.empty()) {
    Pages().ShowToast("验证失败!");
    return;
  }
  if (!IsDigits(phone) || !IsDigits(code)) {
    Log::Warning("手机号或验证码不是数字，未发送");
    Pages().ShowToast(kEmptyFieldToast);
    return;
  }
  engine::Ref<LoginManager> self(this);
  auto onCheckError = [self](const std::string& message) {
    const std::string shown = Shown(self, message);
    Log::Error("❌ 请求失败: " + shown);
    Pages().ShowToast("网络错误！" + shown);
  };
  auto* network = Web(*this);
  if (!network) return NoWebClient(onCheckError);
  // The login is posted from inside the reply to the check, when the network manager may be gone,
  // so it is held by a Ref and tested again there.
  engine::Ref<NetworkManager> web(network);
  network->GetHttp<AuthCodeResponse>(
      ApiUrlPath::CheckAuthCodeQuery(phone, code, 0),
      [self, web, phone, code, form](const AuthCodeResponse& check) {
        // A refused code ends here with the page still open, so the user can correct the code and
        // try again.
        if (check.code != 0) {
          const std::string shown = Shown(self, check.message);
          Log::Warning("⚠️ 验证失败：" + shown);
          Pages().ShowToast(shown);
          return;
        }
        Log::Info("✅ 验证成功，执行登录逻辑");
        if (!self || !web) return;
        PhoneLoginRequest request;
        request.loginType = 0;
        request.phoneNumber = phone;
        request.product = CurrentAccountBuild().appId;
        request.authCode = code;
        web->PostHttp<PhoneLoginRequest, PhoneLoginResponse>(
            ApiUrlPath::PhoneLogin(), request,
            [self, phone, form](const PhoneLoginResponse& reply) {
              auto* login = self.get();
              if (!login) return;
              // Released before the reply is judged, so that a refused login also lets OpenLoginUI
              // work again.
              login->IsLoging = false;
              // Code 0 without user data counts as a failure too; the extra log line tells the two
              // cases apart.
              if (reply.code != 0 || !reply.data) {
                if (reply.code == 0) Log::Error("登录回复中没有用户数据");
                Pages().ShowToast("登录失败");
                return;
              }
              // A token that could not be sent back, or an expiry that is no later time, would sign the
              // user in only to have every later request refused: nothing is taken from such a reply.
              if (const std::string refusal = SignInRefusal(reply.data->token, reply.data->expireTime, NowMillis());
                  !refusal.empty()) {
                Log::Error("登录回复不可用：" + refusal);
                Pages().ShowToast("登录失败");
                return;
              }
              // Set before the event, so a listener that asks for the login state finds the user
              // signed in.
              login->IsLogin = true;
              // The reply is const, so its data is copied; the number that was sent with the login
              // then replaces whatever phone the reply holds.
              PhoneLoginResponseData data = *reply.data;
              data.phone = phone;
              EventManager::Launch(GameEventType::LoginSuccess, data);
              // Comes after the event has been launched and before the page is closed: the stored
              // action runs while the page is still there.
              login->HandleLoginSuccess();
              Pages().ShowToast("登录成功");
              Pages().ClosePage(form);
            },
            [self](const std::string& message) {
              // The sign-in has ended: the page may be opened again.
              if (self) self->IsLoging = false;
              Pages().ShowToast("网络错误 请稍后再试！");
              Log::Error("❌ 网络错误: " + Shown(self, message));
            });
      },
      onCheckError);
}

void LoginManager::PhoneFromTokenignin(const std::string& carrierToken) {
  Log::Info("um 友盟token换取手机号 ");
  engine::Ref<LoginManager> self(this);
  // A failed exchange ends the sign-in where the user sees it, so that another way can be tried.
  auto failed = [self](const char* toast) {
    if (self) self->IsLoging = false;
    Pages().ShowToast(toast);
  };
  auto onError = [self, failed](const std::string& message) {
    Log::Error("❌ 网络错误: " + Shown(self, message));
    failed("网络错误 请稍后再试！");
  };
  auto* network = Web(*this);
  if (!network) return NoWebClient(onError);
  phoneFromTokenRequest request;
  // The service gets 0 for ios and 1 for every other platform name.
  request.platform = PlatformNameForType(WebServiceConfig::PlatformType()) == "ios" ? 0 : 1;
  request.token = carrierToken;
  request.product = CurrentAccountBuild().appId;
  network->PostHttp<phoneFromTokenRequest, phoneFromTokenResponse>(
      ApiUrlPath::phoneFromToken(), request,
      [self, failed](const phoneFromTokenResponse& reply) {
        if (reply.code != 0 || !reply.data) {
          Log::Error("um 一键登录验证 失败");
          return;
        }
        if (const std::string refusal = SignInRefusal(reply.data->token, reply.data->expireTime, NowMillis());
            !refusal.empty()) {
          Log::Error("um 一键登录验证 失败：" + refusal);
          failed("登录失败");
          return;
        }
        Log::Info("um 一键登录验证通过");
        auto* login = self.get();
        // A vanished manager and a missing store both end up as null, and the reply is then
        // dropped without a change to the account.
        auto* store = login ? login->OrvoUserInfoManager() : nullptr;
        if (!store) return;
        // All four values are in place before TokenRefreshUserData is called, so the refresh
        // starts from the new account and not from a mix with the previous one.
        store->UserToken = reply.data->token;
        store->ExpireTime = reply.data->expireTime;
        store->PhoneNum = reply.data->phone;
        store->UserId = reply.data->userId;
        store->TokenRefreshUserData();
        // The page may have been closed while the request was running, so it is asked for first.
        if (Pages().IsLoginPageOpen()) Pages().CloseLoginPage();
        Pages().ShowToast("登录成功！");
      },
      onError);
}

void LoginManager::RequestuserLogout() {
  engine::Ref<LoginManager> self(this);
  auto onError = [self](const std::string& message) {
    Log::Error("❌ 网络错误: " + Shown(self, message));
    Pages().ShowToast("网络错误 请稍后再试！");
  };
  auto* network = Web(*this);
  if (!network) return NoWebClient(onError);
  auto* store = OrvoUserInfoManager();
  // Without a store the request still goes out, with an empty token, and the service decides. The
  // reply is reported by a toast.
  network->PostHttp<UserTokenRequest, UserLogoutResponse>(
      ApiUrlPath::UserLogout(), UserTokenRequest{store ? store->Token() : std::string()},
      [](const UserLogoutResponse& reply) { Pages().ShowToast(reply.code == 0 ? "注销成功" : "注销失败"); }, onError);
}

void LoginManager::HandleLoginSuccess() {
  // Cleared before the action runs, so that the action itself may open the login page again.
  IsLoging = false;
  if (LoginAc) {
    // The copy also matters while it runs: an action that calls OpenLoginUI replaces LoginAc,
    // which would otherwise destroy the function being executed.
    Action action = LoginAc;  // stays set for the next sign-in
    action();
  }
}

// Leaves LoginAc and IsOpenQuickLogin as they are, so the stored action and the choice of panel
// outlive a reset.
void LoginManager::ResetLoginData() {
  IsLogin = false;
  IsLoging = false;
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::LoginManager, "LoginManager") { t.Base<engine::Behaviour>(); }
