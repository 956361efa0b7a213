#include "shell/network/ApiRecords.h"

namespace orvo::shell {

namespace {
// A reply's optional data: absent or null leaves it empty; anything else must read as the record.
template <class T>
void WriteData(nlohmann::json& json, const std::optional<T>& data) {
  json["data"] = data ? nlohmann::json(*data) : nlohmann::json(nullptr);
}
template <class T>
void ReadData(const nlohmann::json& json, std::optional<T>& data) {
  auto found = json.find("data");
  if (found == json.end() || found->is_null()) {
    data.reset();
    return;
  }
  data = found->template get<T>();
}
}  // namespace

#define ORVO_PLAIN_RECORD(Type, ...)                                                         \
  void to_json(nlohmann::json& json, const Type& record) {                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVO_JSON_TO, __VA_ARGS__))                 \
  }                                                                                          \
  void from_json(const nlohmann::json& json, Type& record) {                                 \
    const Type defaults{};                                                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVO_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))      \
  }
#define ORVO_JSON_TO(field) json[#field] = record.field;
#define ORVO_JSON_FROM_WITH_DEFAULT(field) record.field = json.value(#field, defaults.field);

#define ORVO_DATA_RECORD(Type)                                                               \
  void to_json(nlohmann::json& json, const Type& record) {                                   \
    json = nlohmann::json::object();                                                         \
    json["code"] = record.code;                                                              \
    json["message"] = record.message;                                                        \
    WriteData(json, record.data);                                                            \
  }                                                                                          \
  void from_json(const nlohmann::json& json, Type& record) {                                 \
    record.code = json.value("code", 0);                                                     \
    record.message = json.value("message", std::string());                                   \
    ReadData(json, record.data);                                                             \
  }

ORVO_PLAIN_RECORD(GetAuthCodeRequest, phoneNumber, type, timestamp, sign)
ORVO_PLAIN_RECORD(PhoneLoginRequest, loginType, phoneNumber, product, authCode, password)
ORVO_PLAIN_RECORD(phoneFromTokenRequest, platform, token, product)
ORVO_PLAIN_RECORD(UserTokenRequest, token)
ORVO_PLAIN_RECORD(UserIDRequest, userId)
ORVO_PLAIN_RECORD(AuthCodeResponseData, authCode)
ORVO_PLAIN_RECORD(PhoneLoginResponseData, userId, phone, token, expireTime, wxNickName)
ORVO_PLAIN_RECORD(phoneFromTokenData, phone, userId, token, expireTime)
ORVO_PLAIN_RECORD(RefreshTokenResponseData, token, expireTime)
ORVO_PLAIN_RECORD(UserLogoutResponse, code, message)
ORVO_PLAIN_RECORD(SigninRequest, product)
ORVO_PLAIN_RECORD(SigninData, signInCount, lastSignInTime)
ORVO_PLAIN_RECORD(SigninResponse, code)
ORVO_PLAIN_RECORD(LoginRequest, username, password)
ORVO_PLAIN_RECORD(LoginResponse, token, userId, username, message)
ORVO_PLAIN_RECORD(SendCodeRequest, phone)
ORVO_PLAIN_RECORD(SendCodeResponse, message, success)
ORVO_PLAIN_RECORD(VerifyCodeRequest, phone, code)
ORVO_PLAIN_RECORD(VerifyCodeResponse, token, userId, username, message, success)

ORVO_DATA_RECORD(GetAuthCodeResponse)
ORVO_DATA_RECORD(PhoneLoginResponse)
ORVO_DATA_RECORD(phoneFromTokenResponse)
ORVO_DATA_RECORD(RefreshTokenResponse)
ORVO_DATA_RECORD(GetSigninResponse)

void to_json(nlohmann::json& json, const AuthCodeResponse& record) {
  json = nlohmann::json{{"code", record.code}, {"message", record.message}, {"data", record.data}};
}
void from_json(const nlohmann::json& json, AuthCodeResponse& record) {
  record.code = json.value("code", 0);
  record.message = json.value("message", std::string());
  record.data = json.value("data", nlohmann::json());
}

}  // namespace orvo::shell
