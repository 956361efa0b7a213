/*
 * Holds the current sign-in in memory and carries it across launches, with the token in the
 * credential store and the expiry and user id in the save-game file. Awake publishes the instance
 * and binds the event handler, so it has to run before OnEnable subscribes. Init loads the saved
 * sign-in and, depending on what it finds, asks the service for the user's data, tries a token
 * refresh or clears the remains. A good user-data reply goes out as a LoginSuccess event, whose
 * handler here writes the fields and storage. Network callbacks hold a Ref to this object and
 * check it before use.
 */
#include "shell/account/UserInfoManager.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <variant>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/SaveGameStore.h"
#include "shell/account/AccountServices.h"
#include "shell/events/EventManager.h"
#include "shell/login/LoginManager.h"
#include "shell/network/ApiUrlPath.h"
#include "shell/network/NetworkManager.h"

namespace orvo::shell {
namespace {

using engine::Log;
using engine::storage::CredentialStore;
using engine::storage::SaveGameStore;

engine::Ref<UserInfoManager>& Current() {
  static engine::Ref<UserInfoManager> current;
  return current;
}

int64_t NowMillis() { return engine::Runtime::Current().wallClock().UnixMillis(); }

engine::DateTime Local(int64_t millis) { return engine::Runtime::Current().wallClock().ToLocal(millis); }

// Reports a missing client through the caller's own error callback, so it takes the same path as a
// failed request, but before the calling method returns.
void NoWebClient(const NetworkManager::ErrorCallback& onError) {
  if (onError) onError("没有可用的网络服务");
}

}  // namespace

UserInfoManager* UserInfoManager::Instance() { return Current().get(); }

void UserInfoManager::Awake() {
  Current() = this;
  // Bound once and kept, so that OnDisable unsubscribes with the same delegate that OnEnable
  // subscribed.
  loginHandler_ = engine::Delegate<void(const PhoneLoginResponseData&)>::Bind(this, &UserInfoManager::UpdataUserInfo);
  InstallTokenSource();
}

void UserInfoManager::OnEnable() {
  EventManager::Subscribe<PhoneLoginResponseData>(GameEventType::LoginSuccess, loginHandler_);
  Log::Info("订阅事件 登录成功 EventManager.EventType.LoginSuccess 1");
}

void UserInfoManager::OnDisable() {
  EventManager::Unsubscribe<PhoneLoginResponseData>(GameEventType::LoginSuccess, loginHandler_);
}

void UserInfoManager::OnDestroy() {
  if (auto* network = Network()) network->SetTokenSource(nullptr);
  // Another instance may have taken the slot in its own Awake; the check keeps this one from
  // clearing it.
  if (Current().get() == this) Current().reset();
}

void UserInfoManager::SetNetwork(NetworkManager* network) {
  network_ = network;
  // The token source belongs to a particular client, so a newly set client needs it installed
  // again.
  InstallTokenSource();
}

// Prefers the client that was set or found earlier and searches the scene only when that reference
// gives null.
NetworkManager* UserInfoManager::Network() const {
  if (auto* network = network_.get()) return network;
  return engine::SceneObject::FindObjectOfType<NetworkManager>();
}

void UserInfoManager::InstallTokenSource() {
  auto* network = Network();
  if (!network) return;
  network_ = network;
  engine::Ref<UserInfoManager> self(this);
  // The lambda reads the store at each call, so a refreshed token is used without installing the
  // source again. An expired token, or a store that is gone, gives an empty string.
  network->SetTokenSource([self] {
    auto* store = self.get();
    return store && store->HasToken() ? store->UserToken : std::string();
  });
}

// The order of the branches matters: an unreadable expiry also makes HasToken false, and must be
// caught before the last branch, which wipes the sign-in. That last branch takes expired sign-ins
// and failed loads. The routine does not wait for the server's reply; it ends after one frame
// while requests may still be running.
engine::Routine UserInfoManager::Init() {
  LoadSavedToken();
  if (HasToken()) {
    Log::Info("检测到有效本地Token，尝试自动登录...");
    TokenRefreshUserData();
  } else if (loaded_ == StoredSignIn::ExpiryUnreadable) {
    RefreshUnreadableSignIn();
  } else if (loaded_ == StoredSignIn::None) {
    // Never signed in, or signed out: nothing was lost and nothing is stored to clear.
    Log::Debug("没有保存的登录数据，未登录");
  } else {
    ResetUserData();
    Log::Info("无有效本地Token，需要重新登录");
  }
  IsAgreeLaunch();
  co_await engine::NextFrame();
}

bool UserInfoManager::HasToken() const { return !UserToken.empty() && !IsTokenExpired(); }

// Returns the stored token even when it has expired; HasToken only decides whether the hint is
// logged. Callers that need a usable token must ask HasToken first.
std::string UserInfoManager::Token() const {
  if (!HasToken()) Log::Info("请先登录账号，再获取token");
  return UserToken;
}

// An expiry equal to the current millisecond still counts as valid, and an ExpireTime of 0 counts
// as expired.
bool UserInfoManager::IsTokenExpired() const { return ExpireTime < NowMillis(); }

void UserInfoManager::LoadSavedToken() {
  // Set first so that an exception anywhere below leaves this state behind, which Init treats as a
  // lost sign-in.
  loaded_ = StoredSignIn::Unreadable;
  try {
    // The token lives in the credential store, which a damaged save-game file does not touch.
    const bool fileExists = SaveGameStore::DefaultFileExists();
    auto token = CredentialStore::Current().Get(kTokenKey);
    if (!token) {
      Log::Info(fileExists ? "首次启动，无保存的Token数据" : "首次启动，无存储文件");
      InitializeDefaultValues();
      loaded_ = StoredSignIn::None;
      return;
    }
    UserToken = *token;
    UserId = SaveGameStore::GetInt32(kUserIdKey, 0);
    const std::optional<int64_t> expiry = StoredExpiry();
    if (!expiry) {
      // Zero makes HasToken false while UserToken keeps its value, so the token is not handed out
      // as valid but can still be sent to the refresh request.
      ExpireTime = 0;
      loaded_ = StoredSignIn::ExpiryUnreadable;
      Log::Warning("本地Token的有效期无法读取：Token 保留，由刷新 Token 的结果决定");
      return;
    }
    ExpireTime = *expiry;
    Log::Info("已加载本地登录数据，用户ID：" + std::to_string(UserId) + "，有效期至：" + FormatTimestamp(ExpireTime));
    loaded_ = StoredSignIn::Valid;
    // This clears storage only; the fields in memory keep their values until Init calls
    // ResetUserData.
    if (IsTokenExpired()) {
      Log::Info("本地Token已过期，需要重新登录");
      loaded_ = StoredSignIn::Expired;
      ClearSavedData();
    }
  } catch (const std::exception& error) {
    Log::Error(std::string("加载本地数据失败: ") + error.what());
    InitializeDefaultValues();
  }
}

// Reads the raw stored value instead of using a typed getter, so that an absent key, a value of
// another type and a number of zero or less all give none. A 32-bit integer is accepted and
// widened.
std::optional<int64_t> UserInfoManager::StoredExpiry() {
  const std::optional<engine::storage::SaveValue> value = SaveGameStore::Backend().Get(kExpireTimeKey);
  std::optional<int64_t> millis;
  if (value) {
    if (const auto* wide = std::get_if<int64_t>(&*value)) millis = *wide;
    if (const auto* narrow = std::get_if<int32_t>(&*value)) millis = *narrow;
  }
  if (millis && *millis <= 0) millis.reset();
  return millis;
}

// Lets the service decide about a token whose expiry could not be read. Only an outright refusal
// removes the token; a network failure or an unusable reply leaves it stored for the next launch.
void UserInfoManager::RefreshUnreadableSignIn() {
  const ChannelType channel = CurrentAccountBuild().channel;
  if (channel == ChannelType::GOOGLE || channel == ChannelType::APPLE) return;  // no account service there
  Log::Info("向服务器刷新 Token，以确认本地Token");
  engine::Ref<UserInfoManager> self(this);
  RefreshToken([self](RefreshOutcome outcome) {
    auto* store = self.get();
    if (!store) return;
    switch (outcome) {
      case RefreshOutcome::Refreshed:
        // RefreshToken changes only the fields in memory, so the new token and expiry are saved
        // here before the next request, whose failure would otherwise leave the old ones in
        // storage.
        store->SaveTokenData();
        store->TokenRefreshUserData();
        break;
      case RefreshOutcome::Refused:
        // The service does not know the token any more: it goes, also when the save-game file is gone.
        CredentialStore::Current().Delete(kTokenKey);
        store->ResetUserData();
        Log::Info("无有效本地Token，需要重新登录");
        break;
      case RefreshOutcome::Failed:
        Log::Warning("Token 未能刷新：本地Token保留，下次启动再试");
        break;
    }
  });
}

// Resets memory only, unlike ResetUserData, which also clears storage.
void UserInfoManager::InitializeDefaultValues() {
  PhoneNum.clear();
  UserToken.clear();
  ExpireTime = 0;
  UserId = 0;
  Log::Info("已初始化默认用户数据");
}

void UserInfoManager::ResetUserData() {
  PhoneNum.clear();
  UserToken.clear();
  ExpireTime = 0;
  UserId = 0;
  ClearSavedData();
}

void UserInfoManager::ClearSavedData() {
  // Without a save-game file this returns before the credential store is touched. A caller that
  // must drop the token in that case deletes it itself, as RefreshUnreadableSignIn does.
  if (!SaveGameStore::DefaultFileExists()) return;
  CredentialStore::Current().Delete(kTokenKey);
  SaveGameStore::DeleteKey(kExpireTimeKey);
  SaveGameStore::DeleteKey(kUserIdKey);
  SaveGameStore::Save();
  Log::Info("已清除本地保存的Token数据");
}

// The phone number is not saved; after a restart it comes back with the reply to
// TokenRefreshUserData.
void UserInfoManager::SaveTokenData() {
  if (!CredentialStore::Current().Set(kTokenKey, UserToken)) Log::Error("Token 无法保存到受保护的存储");
  SaveGameStore::SetInt64(kExpireTimeKey, ExpireTime);
  SaveGameStore::SetInt32(kUserIdKey, UserId);
  SaveGameStore::Save();
  Log::Info("已保存Token数据，有效期至：" + FormatTimestampSS(ExpireTime));
}

void UserInfoManager::SetUserInfo(const std::string& phone, const std::string& token, int64_t expireTime,
                                  int32_t userId) {
  PhoneNum = phone;
  UserToken = token;
  ExpireTime = expireTime;
  UserId = userId;
  // Saving reads the fields, so it has to follow the assignments.
  SaveTokenData();
}

// Runs for a LoginSuccess event, including the one TokenRefreshUserData launches. The fields are
// set and saved before the two events go out, so their listeners can already read the new sign-in
// from this store.
void UserInfoManager::UpdataUserInfo(const PhoneLoginResponseData& data) {
  Log::Info("订阅事件 登录成功 EventManager.EventType.LoginSuccess 2");
  SetUserInfo(data.phone, data.token, data.expireTime, data.userId);
  EventManager::Launch(GameEventType::TokenGets, UserTokenRequest{data.token});
  EventManager::Launch(GameEventType::UserIDGets, UserIDRequest{data.userId});
}

// Fetches the user's data with the current token. It does not write the fields itself but launches
// LoginSuccess, so a restored sign-in is stored along the same path as a new one.
void UserInfoManager::TokenRefreshUserData() {
  const ChannelType channel = CurrentAccountBuild().channel;
  if (channel == ChannelType::GOOGLE || channel == ChannelType::APPLE) return;
  Log::Info("刷新用户信息");
  engine::Ref<UserInfoManager> self(this);
  auto onError = [self](const std::string& message) {
    const std::string shown = ShownServerText(self.get(), message);
    Log::Error("❌ 请求失败: " + shown);
    AccountPages::Current().ShowToast("网络错误！" + shown);
  };
  auto* network = Network();
  if (!network) return NoWebClient(onError);
  network->GetHttp<PhoneLoginResponse>(
      ApiUrlPath::UserFromTokenQuery(Token()),
      [self](const PhoneLoginResponse& reply) {
        auto* store = self.get();
        auto* login = LoginManager::Instance();
        // Released before the store is tested, so a reply that arrives after the store is gone
        // still ends the login lock.
        if (login) login->IsLoging = false;
        if (!store) return;
        if (reply.code != 0) {
          // The server's message may quote a token, so both the stored one and the one in the
          // reply are masked before it is shown.
          AccountPages::Current().ShowToast(
              ShownServerText(store, reply.message, reply.data ? std::string_view(reply.data->token) : std::string_view()));
          return;
        }
        if (!reply.data) {
          Log::Error("刷新用户失败：回复中没有用户数据");
          return;
        }
        PhoneLoginResponseData data;
        data.userId = reply.data->userId;
        data.phone = reply.data->phone;
        data.wxNickName = reply.data->wxNickName;
        // Token and expiry come from the store, not from the reply; user id, phone and nickname
        // are the server's. The handler therefore saves the existing token again beside the fresh
        // user data.
        data.token = store->Token();
        data.expireTime = store->ExpireTime;
        EventManager::Launch(GameEventType::LoginSuccess, data);
        Log::Info("刷新用户成功");
        // HandleLoginSuccess is skipped when the login state is already set, so refreshing the
        // data of a signed-in user does not repeat it.
        if (login && !login->GetIsLoginState()) {
          login->SetIsLoginState(true);
          login->HandleLoginSuccess();
        }
      },
      onError);
}

// Exchanges the token for a new one and reports the outcome through `done`, which may be empty. If
// the store is gone when the reply arrives, `done` is not called.
void UserInfoManager::RefreshToken(std::function<void(RefreshOutcome)> done) {
  engine::Ref<UserInfoManager> self(this);
  auto finish = [done = std::move(done)](RefreshOutcome outcome) {
    if (done) done(outcome);
  };
  auto onError = [self, finish](const std::string& message) {
    Log::Error("❌ 网络错误: " + ShownServerText(self.get(), message));
    finish(RefreshOutcome::Failed);
  };
  auto* network = Network();
  if (!network) return NoWebClient(onError);
  // The stored token as it is: the getter never refreshes, so this cannot recurse.
  network->PostHttp<UserTokenRequest, RefreshTokenResponse>(
      ApiUrlPath::RefreshToken(), UserTokenRequest{UserToken},
      [self, finish](const RefreshTokenResponse& reply) {
        auto* store = self.get();
        if (!store) return;
        const std::string received = reply.data ? reply.data->token : std::string();
        const std::string message = ShownServerText(store, reply.message, received);
        if (reply.code != 0 || !reply.data) {
          Log::Info("刷新 Token失败" + message);
          // A non-zero code is the service's own refusal and may cost the user the saved token.
          // Code 0 without data says nothing about the token, so it counts as a mere failure.
          return finish(reply.code != 0 ? RefreshOutcome::Refused : RefreshOutcome::Failed);
        }
        // Checked before anything is assigned, so an unusable reply leaves the old token and
        // expiry untouched.
        if (const std::string refusal = SignInRefusal(reply.data->token, reply.data->expireTime, NowMillis());
            !refusal.empty()) {
          Log::Info("刷新 Token失败" + message);
          Log::Error("刷新 Token 的回复不可用：" + refusal);
          return finish(RefreshOutcome::Failed);
        }
        store->UserToken = reply.data->token;
        store->ExpireTime = reply.data->expireTime;
        Log::Info("刷新 Token成功" + message);
        finish(RefreshOutcome::Refreshed);
      },
      onError);
}

void UserInfoManager::SaveAgreeLaunchInfoData() {
  isAgreeOrvoLaunch = true;
  SaveGameStore::SetBool(kAgreeLaunchKey, true);
  SaveGameStore::Save();
}

// Only ever turns the flag on: once it is true in memory, storage is not read again. A missing
// file, a missing key or a read error leaves it false.
void UserInfoManager::IsAgreeLaunch() {
  if (isAgreeOrvoLaunch) return;
  try {
    if (SaveGameStore::DefaultFileExists() && SaveGameStore::HasKey(kAgreeLaunchKey))
      isAgreeOrvoLaunch = SaveGameStore::GetBool(kAgreeLaunchKey, false);
  } catch (const std::exception& error) {
    Log::Error(std::string("加载本地数据失败: ") + error.what());
  }
}

// Gives the local date; 1700000000000 becomes "2023.11.14" in UTC.
std::string UserInfoManager::FormatTimestamp(int64_t millis) {
  if (millis <= 0) return "无有效日期";
  const engine::DateTime local = Local(millis);
  char text[32];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", local.year, local.month, local.day);
  return text;
}

std::string UserInfoManager::FormatTimestampSS(int64_t time) {
  if (time <= 0) return "无有效日期";
  // Accepts seconds as well as milliseconds, telling them apart by size. 1700000000 is not above
  // the limit and is multiplied to 1700000000000, while 1700000000000 is used as it is.
  // Millisecond times within about 115 days of the start of 1970 would be read as seconds.
  const int64_t millis = time > 9999999999LL ? time : time * 1000;
  const engine::DateTime local = Local(millis);
  char text[48];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d %02d:%02d:%02d", local.year, local.month, local.day, local.hour,
                local.minute, local.second);
  return text;
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::UserInfoManager, "UserInfoManager") { t.Base<engine::Behaviour>(); }
