/*
 * Holds the sign-in count and time last read from the web service and answers from them whether
 * the user may sign in now. A read runs on request and whenever the user id event arrives. Posting
 * a sign-in does not change the stored data, so a caller has to read again afterwards, or isSigin
 * keeps judging by the old time. Replies may come after the component is gone, so the callbacks
 * check a reference to it before they act.
 */
#include "shell/activity/SigninActivity.h"

#include <tuple>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "shell/account/AccountServices.h"
#include "shell/activity/ActivityToast.h"
#include "shell/events/EventManager.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/network/ApiUrlPath.h"
#include "shell/network/NetworkManager.h"

namespace orvo::shell {
namespace {

using engine::Log;

// Moments a calendar date can be given for: years 1 to 9999.
constexpr int64_t kFirstSecond = -62135596800;
constexpr int64_t kLastSecond = 253402300799;

// The stored time as Unix milliseconds; none when it names no calendar moment.
std::optional<int64_t> ToMillis(int64_t time) {
  // 1700000000 is not above the bound and becomes 1700000000000; 1700000000000 is above it and is
  // returned unchanged.
  if (time > SigninActivity::kMillisecondsFrom) {
    if (time > kLastSecond * 1000 + 999) return std::nullopt;
    return time;
  }
  // The range check comes before the multiplication, so the product cannot overflow.
  if (time < kFirstSecond || time > kLastSecond) return std::nullopt;
  return time * 1000;
}

// Tuples compare year first, then month, then day, so 2024-12-31 counts as earlier than
// 2025-01-01.
auto Day(const engine::DateTime& date) { return std::make_tuple(date.year, date.month, date.day); }

}  // namespace

void SigninActivity::Awake() {
  // Bound once, before the first OnEnable, so that subscribing and unsubscribing use the same
  // delegate.
  userHandler_ = engine::Delegate<void(const UserIDRequest&)>::Bind(this, &SigninActivity::UpdateSigin);
}

void SigninActivity::OnEnable() { EventManager::Subscribe<UserIDRequest>(GameEventType::UserIDGets, userHandler_); }

void SigninActivity::OnDisable() { EventManager::Unsubscribe<UserIDRequest>(GameEventType::UserIDGets, userHandler_); }

bool SigninActivity::isSigin() const {
  // Before the first successful read there is no data and the answer is no; at 8 of 8 days it
  // stays no.
  if (!isActive || !signinData || signinData->signInCount >= MaxSigninDayNum) return false;
  const int64_t last = signinData->lastSignInTime;
  // Zero stands for no sign-in so far, not for a day in 1970.
  if (last == 0) return true;
  const auto millis = ToMillis(last);
  if (!millis) {
    Log::Error("时间戳转换错误：" + std::to_string(last));
    return false;
  }
  const engine::WallClock& clock = engine::Runtime::Current().wallClock();
  // Only the date counts: a sign-in at 23:59 allows the next at 00:01. A last date later than
  // today, as after the clock was set back, gives no.
  return Day(clock.ToLocal(*millis)) < Day(clock.LocalNow());
}

void SigninActivity::UpdateSigin(const UserIDRequest&) { GetSignin(); }

void SigninActivity::SetNetwork(NetworkManager* network) { network_ = network; }

NetworkManager* SigninActivity::Network() const {
  if (auto* network = network_.get()) return network;
  if (OrvoGameManager::IsInited())
    if (auto* network = OrvoGameManager::Instance()->networkManager.get()) return network;
  return engine::SceneObject::FindObjectOfType<NetworkManager>();
}

void SigninActivity::GetSignin(Action onSuccess) {
  Log::Info("get Signin 信息");
  auto onError = [](const std::string& message) { Log::Error("❌ 请求失败: " + message); };
  auto* network = Network();
  if (!network) return onError("没有可用的网络服务");
  engine::Ref<SigninActivity> self(this);
  network->GetHttp<GetSigninResponse>(
      ApiUrlPath::GetSigninQuery(CurrentAccountBuild().appId),
      [self, onSuccess = std::move(onSuccess)](const GetSigninResponse& reply) {
        auto* activity = self.get();
        // A non-zero code keeps the data of the last good read and does not run onSuccess.
        if (!activity || reply.code != 0) return;
        if (!reply.data) {
          Log::Error("❌ 请求失败: 签到信息缺少数据");
          return;
        }
        // Stored before onSuccess runs, because callers read signinData from inside it.
        activity->signinData = SigninData{reply.data->signInCount, reply.data->lastSignInTime};
        if (onSuccess) onSuccess();
      },
      onError);
}

void SigninActivity::PostSignin(Action onSuccess, Action onFailure) {
  auto onError = [self = engine::Ref<SigninActivity>(this), onFailure](const std::string& message) {
    Log::Error("❌ 网络错误: " + message);
    if (!self) return;
    ShowActivityToast(kFailedToast);
    if (onFailure) onFailure();
  };
  auto* network = Network();
  // Without a web client the failure path runs before PostSignin returns, so a caller must have
  // its state ready before the call.
  if (!network) return onError("没有可用的网络服务");
  engine::Ref<SigninActivity> self(this);
  network->PostHttp<SigninRequest, SigninResponse>(
      ApiUrlPath::GetSignin(), SigninRequest{CurrentAccountBuild().appId},
      [self, onSuccess = std::move(onSuccess), onFailure](const SigninResponse& reply) {
        if (!self) return;
        if (reply.code != 0) {
          ShowActivityToast(kFailedToast);
          if (onFailure) onFailure();
          return;
        }
        Log::Info("兑换成功！");
        ShowActivityToast(kSucceededToast);
        if (onSuccess) onSuccess();
      },
      onError);
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::SigninActivity, "SigninActivity") {
  using orvo::shell::SigninActivity;
  t.Base<engine::Behaviour>();
  t.Field("isActive", &SigninActivity::isActive);
  t.Field("MaxSigninDayNum", &SigninActivity::MaxSigninDayNum);
}
