#include "shell/login/LoginManager.h"

#include "engine/core/Log.h"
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

engine::Ref<LoginManager>& Current() {
  static engine::Ref<LoginManager> current;
  return current;
}

AccountPages& Pages() { return AccountPages::Current(); }

NetworkManager* Web(const LoginManager& login) {
  if (auto* store = login.OrvoUserInfoManager()) return store->Network();
  return engine::SceneObject::FindObjectOfType<NetworkManager>();
}

// A request that cannot be sent fails like one that found no service.
void NoWebClient(const NetworkManager::ErrorCallback& onError) {
  if (onError) onError("没有可用的网络服务");
}

}  // namespace

LoginManager* LoginManager::Instance() { return Current().get(); }

void LoginManager::Awake() { Current() = this; }

void LoginManager::OnDestroy() {
  if (Current().get() == this) Current().reset();
}

void LoginManager::SetUserStore(UserInfoManager* store) { store_ = store; }

UserInfoManager* LoginManager::OrvoUserInfoManager() const {
  if (auto* store = store_.get()) return store;
  return UserInfoManager::Instance();
}

bool LoginManager::IsQuickLogin() const {
  auto* um = UmManager::Instance();
  return um && um->isEnvAvailable && IsOpenQuickLogin;
}

void LoginManager::OpenLoginUI(Action action) {
  if (IsLoging) return;
  IsLoging = true;
  Log::Info("打开登录界面");
  LoginAc = std::move(action);
  bool quick = IsQuickLogin();
  if (quick && !UmManager::Instance()->OpenUmPhoneLogin()) {
    // The carrier page cannot open: this run offers the SMS code only.
    Log::Warning("一键登录页面无法打开，改用验证码登录");
    IsOpenQuickLogin = false;
    quick = false;
  }
  Pages().CloseAllLoadingPages();
  Pages().OpenLoginPage(quick ? 1 : 0);
}

void LoginManager::RequestSmsCode(const std::string& phone) {
  if (!IsDigits(phone)) {
    Log::Warning("手机号不是数字，验证码请求未发送");
    Pages().ShowToast(kEmptyFieldToast);
    return;
  }
  auto onError = [](const std::string& message) {
    Log::Error("❌ 网络错误: " + message);
    Pages().ShowToast("网络错误！" + message);
  };
  auto* network = Web(*this);
  if (!network) return NoWebClient(onError);
  network->PostHttp<GetAuthCodeRequest, GetAuthCodeResponse>(
      ApiUrlPath::AuthCode(), NetworkManager::MakeGetAuthCodeRequest(phone, CurrentAccountBuild().salt),
      [](const GetAuthCodeResponse& reply) {
        if (reply.code == 0) {
          Log::Info("✅ 验证码发送成功");
          Pages().ShowToast("发送成功!");
        } else {
          Pages().ShowToast(reply.message);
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
  auto onCheckError = [](const std::string& message) {
    Log::Error("❌ 请求失败: " + message);
    Pages().ShowToast("网络错误！" + message);
  };
  auto* network = Web(*this);
  if (!network) return NoWebClient(onCheckError);
  engine::Ref<LoginManager> self(this);
  engine::Ref<NetworkManager> web(network);
  network->GetHttp<AuthCodeResponse>(
      ApiUrlPath::CheckAuthCodeQuery(phone, code, 0),
      [self, web, phone, code, form](const AuthCodeResponse& check) {
        if (check.code != 0) {
          Log::Warning("⚠️ 验证失败：" + check.message);
          Pages().ShowToast(check.message);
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
              login->IsLoging = false;
              if (reply.code != 0 || !reply.data) {
                if (reply.code == 0) Log::Error("登录回复中没有用户数据");
                Pages().ShowToast("登录失败");
                return;
              }
              login->IsLogin = true;
              PhoneLoginResponseData data = *reply.data;
              data.phone = phone;
              EventManager::Launch(GameEventType::LoginSuccess, data);
              login->HandleLoginSuccess();
              Pages().ShowToast("登录成功");
              Pages().ClosePage(form);
            },
            [](const std::string& message) {
              Pages().ShowToast("网络错误 请稍后再试！");
              Log::Error("❌ 网络错误: " + message);
            });
      },
      onCheckError);
}

void LoginManager::PhoneFromTokenignin(const std::string& carrierToken) {
  Log::Info("um 友盟token换取手机号 ");
  auto onError = [](const std::string& message) { Log::Error("❌ 网络错误: " + message); };
  auto* network = Web(*this);
  if (!network) return NoWebClient(onError);
  phoneFromTokenRequest request;
  request.platform = PlatformNameForType(WebServiceConfig::PlatformType()) == "ios" ? 0 : 1;
  request.token = carrierToken;
  request.product = CurrentAccountBuild().appId;
  engine::Ref<LoginManager> self(this);
  network->PostHttp<phoneFromTokenRequest, phoneFromTokenResponse>(
      ApiUrlPath::phoneFromToken(), request,
      [self](const phoneFromTokenResponse& reply) {
        if (reply.code != 0 || !reply.data) {
          Log::Error("um 一键登录验证 失败");
          return;
        }
        Log::Info("um 一键登录验证通过");
        auto* login = self.get();
        auto* store = login ? login->OrvoUserInfoManager() : nullptr;
        if (!store) return;
        store->UserToken = reply.data->token;
        store->ExpireTime = reply.data->expireTime;
        store->PhoneNum = reply.data->phone;
        store->UserId = reply.data->userId;
        store->TokenRefreshUserData();
        if (Pages().IsLoginPageOpen()) Pages().CloseLoginPage();
        Pages().ShowToast("登录成功！");
      },
      onError);
}

void LoginManager::RequestuserLogout() {
  auto onError = [](const std::string& message) {
    Log::Error("❌ 网络错误: " + message);
    Pages().ShowToast("网络错误 请稍后再试！");
  };
  auto* network = Web(*this);
  if (!network) return NoWebClient(onError);
  auto* store = OrvoUserInfoManager();
  network->PostHttp<UserTokenRequest, UserLogoutResponse>(
      ApiUrlPath::UserLogout(), UserTokenRequest{store ? store->Token() : std::string()},
      [](const UserLogoutResponse& reply) { Pages().ShowToast(reply.code == 0 ? "注销成功" : "注销失败"); }, onError);
}

void LoginManager::HandleLoginSuccess() {
  IsLoging = false;
  if (LoginAc) {
    Action action = LoginAc;  // stays set for the next sign-in
    action();
  }
}

void LoginManager::ResetLoginData() {
  IsLogin = false;
  IsLoging = false;
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::LoginManager, "LoginManager") { t.Base<engine::Behaviour>(); }
