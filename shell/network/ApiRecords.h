#pragma once
// Request and reply records of the maker's web service, as they travel: JSON objects whose keys are the
// field names exactly as written here, numbers as JSON numbers. Replies read leniently: a missing key
// keeps the field's default; a value of the wrong kind is a parse error, and so is an integer that does
// not fit its field (or is not a whole number). Every reply must carry `code`. A reply's `data` that is
// missing or null (the service sends that with a refusal) is left empty.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace orvo::shell {

// Requests.

struct GetAuthCodeRequest {
  std::string phoneNumber;
  int32_t type = 0;
  int64_t timestamp = 0;  // Unix milliseconds, UTC
  std::string sign;       // 32 lower-case hex digits
};

struct PhoneLoginRequest {
  int32_t loginType = 0;
  std::string phoneNumber;
  int32_t product = 0;  // the app id
  std::string authCode;
  std::string password;  // always empty
};

// Carrier one-tap sign-in.
struct phoneFromTokenRequest {
  int32_t platform = 1;  // 0 for "ios", else 1
  std::string token;     // the carrier token
  int32_t product = 0;
};

// Also the data of the event TokenGets.
struct UserTokenRequest {
  std::string token;
};

// The data of the event UserIDGets; never sent.
struct UserIDRequest {
  int32_t userId = 0;
};

// Replies.

struct AuthCodeResponseData {
  std::string authCode;
};

struct GetAuthCodeResponse {
  int32_t code = 0;
  std::string message;
  std::optional<AuthCodeResponseData> data;
};

struct AuthCodeResponse {
  int32_t code = 0;
  std::string message;
  nlohmann::json data;  // not read
};

// Also the data of the event LoginSuccess.
struct PhoneLoginResponseData {
  int32_t userId = 0;
  std::string phone;
  std::string token;       // the bearer token
  int64_t expireTime = 0;  // Unix milliseconds
  std::string wxNickName;
};

struct PhoneLoginResponse {
  int32_t code = 0;
  std::string message;
  std::optional<PhoneLoginResponseData> data;
};

struct phoneFromTokenData {
  std::string phone;
  int32_t userId = 0;
  std::string token;
  int64_t expireTime = 0;
};

struct phoneFromTokenResponse {
  int32_t code = 0;
  std::string message;
  std::optional<phoneFromTokenData> data;
};

struct RefreshTokenResponseData {
  std::string token;
  int64_t expireTime = 0;
};

struct RefreshTokenResponse {
  int32_t code = 0;
  std::string message;
  std::optional<RefreshTokenResponseData> data;
};

struct UserLogoutResponse {
  int32_t code = 0;
  std::string message;
};

// The daily sign-in.
struct SigninRequest {
  int32_t product = 0;  // the app id
};

struct SigninData {
  int32_t signInCount = 0;     // days signed so far
  int64_t lastSignInTime = 0;  // Unix seconds or milliseconds; 0 for never
};

struct GetSigninResponse {
  int32_t code = 0;
  std::string message;
  std::optional<SigninData> data;
};

struct SigninResponse {
  int32_t code = 0;
};

// Records of the service that no request of the app uses.
struct LoginRequest {
  std::string username;
  std::string password;
};
struct LoginResponse {
  std::string token;
  std::string userId;
  std::string username;
  std::string message;
};
struct SendCodeRequest {
  std::string phone;
};
struct SendCodeResponse {
  std::string message;
  bool success = false;
};
struct VerifyCodeRequest {
  std::string phone;
  std::string code;
};
struct VerifyCodeResponse {
  std::string token;
  std::string userId;
  std::string username;
  std::string message;
  bool success = false;
};

#define ORVO_SHELL_RECORD(Type, ...)                          \
  void to_json(nlohmann::json& json, const Type& record);     \
  void from_json(const nlohmann::json& json, Type& record);

ORVO_SHELL_RECORD(GetAuthCodeRequest)
ORVO_SHELL_RECORD(PhoneLoginRequest)
ORVO_SHELL_RECORD(phoneFromTokenRequest)
ORVO_SHELL_RECORD(UserTokenRequest)
ORVO_SHELL_RECORD(UserIDRequest)
ORVO_SHELL_RECORD(AuthCodeResponseData)
ORVO_SHELL_RECORD(GetAuthCodeResponse)
ORVO_SHELL_RECORD(AuthCodeResponse)
ORVO_SHELL_RECORD(PhoneLoginResponseData)
ORVO_SHELL_RECORD(PhoneLoginResponse)
ORVO_SHELL_RECORD(phoneFromTokenData)
ORVO_SHELL_RECORD(phoneFromTokenResponse)
ORVO_SHELL_RECORD(RefreshTokenResponseData)
ORVO_SHELL_RECORD(RefreshTokenResponse)
ORVO_SHELL_RECORD(UserLogoutResponse)
ORVO_SHELL_RECORD(SigninRequest)
ORVO_SHELL_RECORD(SigninData)
ORVO_SHELL_RECORD(GetSigninResponse)
ORVO_SHELL_RECORD(SigninResponse)
ORVO_SHELL_RECORD(LoginRequest)
ORVO_SHELL_RECORD(LoginResponse)
ORVO_SHELL_RECORD(SendCodeRequest)
ORVO_SHELL_RECORD(SendCodeResponse)
ORVO_SHELL_RECORD(VerifyCodeRequest)
ORVO_SHELL_RECORD(VerifyCodeResponse)
#undef ORVO_SHELL_RECORD

}  // namespace orvo::shell
