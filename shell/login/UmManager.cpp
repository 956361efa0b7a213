/*
 * Links the Android carrier login to the sign-in flow. UmInit starts the SDK, OpenUmPhoneLogin
 * asks for the carrier page, and the results come back through the sink set in Awake to
 * EnvAvailableResult. That method turns each code into a next step: exchange the token through
 * LoginManager, close the page, or move on to the SMS code.
 */
#include "shell/login/UmManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "shell/account/AccountServices.h"
#include "shell/android/AndroidAddListener.h"
#include "shell/android/AndroidHelper.h"
#include "shell/login/LoginManager.h"

namespace orvo::shell {
namespace {

using engine::Log;

engine::Ref<UmManager>& Current() {
  static engine::Ref<UmManager> current;
  return current;
}

}  // namespace

UmManager* UmManager::Instance() { return Current().get(); }

void UmManager::Awake() {
  Current() = this;
  engine::Ref<UmManager> self(this);
  AndroidAddListener::SetCarrierResultSink([self](const UMTokenRet& result) {
    if (auto* um = self.get()) um->EnvAvailableResult(result);
  });
}

void UmManager::OnDestroy() {
  // The sink is shared, so a manager that has been replaced by a later one must not remove the
  // sink of its successor.
  if (Current().get() != this) return;
  Current().reset();
  AndroidAddListener::SetCarrierResultSink(nullptr);
}

void UmManager::UmInit() {
  if (CurrentAccountBuild().channel == ChannelType::GOOGLE) return;
  StartRoutine(InitRoutine());
}

engine::Routine UmManager::InitRoutine() {
  // The flag is set before the call and stays set when the call fails, so a later UmInit does not
  // try again.
  if (!isFristInitUm) {
    isFristInitUm = true;
    // Offered only when the carrier SDK could be started.
    isEnvAvailable = AndroidHelper::CallAndroidMethod("initUmeng").ok;
  }
  co_await engine::NextFrame();
}

bool UmManager::OpenUmPhoneLogin() {
  // Locks the sign-in before the page is requested. On false the caller has to offer another way,
  // as OpenLoginUI does.
  if (auto* login = LoginManager::Instance()) login->IsLoging = true;
  Log::Info("打开友盟一键登录 umGetTokenPage");
  return AndroidHelper::CallAndroidMethod("umGetTokenPage").ok;
}

void UmManager::CloseUmPhoneLogin() {
  AndroidHelper::CallAndroidMethod("umGetTokenPageClose");
  // Later openings use the SMS code until the flag is set again, for instance by
  // LoginUI::CloseQuickLogin.
  if (auto* login = LoginManager::Instance()) login->IsOpenQuickLogin = false;
}

void UmManager::CloseLogin() {
  Log::Info("关闭登录界面");
  if (auto* login = LoginManager::Instance()) login->IsLoging = false;
  AccountPages& pages = AccountPages::Current();
  if (pages.IsLoginPageOpen()) pages.CloseLoginPage();
}

void UmManager::OtherLogin() {
  Log::Info("其他方式登录");
  // Must come first: it clears IsLoging, without which OpenLoginUI would return at once. The
  // cleared IsOpenQuickLogin then makes the page open with 0, the code panel.
  CloseLogin();
  if (auto* login = LoginManager::Instance()) {
    login->IsOpenQuickLogin = false;
    login->OpenLoginUI();
  }
}

void UmManager::EnvAvailableResult(const UMTokenRet& result) {
  int code = 0;
  const char* begin = result.code.data();
  const char* end = begin + result.code.size();
  const auto [last, error] = std::from_chars(begin, end, code);
  // The whole text has to be a number: for "600000x" parsing stops at the x, so last differs from
  // end and the result is dropped. An empty code fails with an error.
  if (error != std::errc() || last != end) {
    Log::Error("um 结果码无法解析: \"" + result.code + "\"");
    return;
  }
  if (code == 0) return;
  Log::Info(result.code + "--" + result.msg);
  switch (code) {
    case 100000:
      Log::Info("其他方式登录");
      OtherLogin();
      break;
    case 600000:
      Log::Info("um 拿到 um token ");
      if (auto* login = LoginManager::Instance()) login->PhoneFromTokenignin(result.token);
      break;
    case 600001:
      Log::Info("拉起授权页面成功 ");
      break;
    case 600002:
      Log::Info("重复拉起授权页");
      break;
    case 600024:
      // Makes the one-tap login available for the next opening; no page is opened here.
      isEnvAvailable = true;
      break;
    case 700000:
      Log::Info("用户取消登录");
      CloseLogin();
      break;
    // A code not listed above leads to the SMS page, so an unknown result still leaves the user a
    // way to sign in.
    default:
      Log::Info("um异常 更换登录方式");
      Log::Info("umCallback um异常回调:" + result.code + "--" + result.msg);
      OtherLogin();
      break;
  }
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::UmManager, "UmManager") { t.Base<engine::Behaviour>(); }
