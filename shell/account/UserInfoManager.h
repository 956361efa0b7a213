#pragma once
// The user store: the signed-in user's phone number, bearer token, token expiry and user id. The token
// lives in the protected credential storage, never in the save-game store or the log; the expiry and the
// user id live in the save-game store. At hub set-up `Init` restores the stored sign-in and signs the
// user in again from a valid token. While the store lives it is the web client's token source.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "shell/network/ApiRecords.h"

namespace orvo::shell {

class NetworkManager;

class UserInfoManager : public engine::Behaviour {
 public:
  static constexpr const char* kTokenKey = "UserToken";
  static constexpr const char* kExpireTimeKey = "ExpireTime";
  static constexpr const char* kUserIdKey = "UserId";
  static constexpr const char* kAgreeLaunchKey = "isAgreeLaunch";

  // The store that woke last and still lives.
  static UserInfoManager* Instance();

  std::string PhoneNum;
  std::string UserToken;
  int32_t UserId = 0;
  int64_t ExpireTime = 0;  // Unix milliseconds
  bool isAgreeOrvoLaunch = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // What the last LoadSavedToken found. An expiry that cannot be read (the save-game file damaged, the value
  // missing, not a number or not positive) says nothing about the token: it is kept, and `Init` lets the
  // service's token refresh decide.
  enum class StoredSignIn { None, Valid, Expired, ExpiryUnreadable, Unreadable };
  StoredSignIn LoadedSignIn() const { return loaded_; }

  // Run at every hub set-up.
  engine::Routine Init();

  bool HasToken() const;
  // The token as stored, also when it is empty or expired (logged then).
  std::string Token() const;
  // The expiry lies before the current UTC time (the expiry millisecond itself still counts as valid).
  bool IsTokenExpired() const;

  void LoadSavedToken();
  void SaveTokenData();
  void ClearSavedData();
  void InitializeDefaultValues();
  void ResetUserData();

  void SetUserInfo(const std::string& phone, const std::string& token, int64_t expireTime, int32_t userId);
  void UpdataUserInfo(const PhoneLoginResponseData& data);
  void TokenRefreshUserData();
  // Refused: the service answered with another code; Failed: no usable answer (no service, a malformed
  // reply, a new token that cannot be used). Only Refreshed changes the held token and expiry.
  enum class RefreshOutcome { Refreshed, Refused, Failed };
  void RefreshToken(std::function<void(RefreshOutcome)> done = nullptr);

  void SaveAgreeLaunchInfoData();
  void IsAgreeLaunch();
  bool GetIsAgreeLaunch() const { return isAgreeOrvoLaunch; }

  // Local dates of the wall clock: "yyyy.MM.dd" and "yyyy.MM.dd HH:mm:ss"; "无有效日期" for 0 or less.
  static std::string FormatTimestamp(int64_t millis);
  // A value above 9999999999 is read as milliseconds, else as seconds.
  static std::string FormatTimestampSS(int64_t time);

  // The web client the requests go through; by default the first one in the loaded scenes.
  void SetNetwork(NetworkManager* network);
  NetworkManager* Network() const;

 private:
  void InstallTokenSource();
  void RefreshUnreadableSignIn();
  // The stored expiry when it reads as a positive number of milliseconds.
  static std::optional<int64_t> StoredExpiry();
  StoredSignIn loaded_ = StoredSignIn::None;
  engine::Delegate<void(const PhoneLoginResponseData&)> loginHandler_;
  engine::Ref<NetworkManager> network_;
};

}  // namespace orvo::shell
