/*
 * Converts the web service's records to and from JSON, mostly through macros that write a
 * to_json/from_json pair for a record type. nlohmann::json finds these pairs by argument-dependent
 * lookup, so get<T>() and nlohmann::json(record) lead here. Reading goes through the helpers at
 * the top: they insist on `code` in a reply, fill missing keys from a default-constructed record
 * and refuse integers that do not fit. Failures are thrown as nlohmann::json exceptions, the type
 * a caller has to catch.
 */
#include "shell/network/ApiRecords.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace orvo::shell {

namespace {
// An integer of the reply that fits its field: a JSON integer in range, or a float that is a whole number
// in range. Anything else is a malformed reply, never a wrapped or out-of-range conversion.
template <class T>
T CheckedInteger(const nlohmann::json& value, const char* key) {
  using Limits = std::numeric_limits<T>;
  // Each branch settles `fits` before it converts, because casting an out-of-range double to an
  // integer is undefined behaviour. For int32_t, 2147483647 is taken, 2147483648 is refused and
  // 12.0 reads as 12.
  bool fits = false;
  T result{};
  // This test must come first: is_number_integer() is also true for unsigned values, and one above
  // the int64_t maximum would turn negative when read as int64_t.
  if (value.is_number_unsigned()) {
    const auto n = value.get<uint64_t>();
    fits = n <= static_cast<uint64_t>(Limits::max());
    if (fits) result = static_cast<T>(n);
  } else if (value.is_number_integer()) {
    const auto n = value.get<int64_t>();
    fits = n >= static_cast<int64_t>(Limits::min()) && n <= static_cast<int64_t>(Limits::max());
    if (fits) result = static_cast<T>(n);
  } else if (value.is_number_float()) {
    const double n = value.get<double>();
    // -2^(bits-1) <= n < 2^(bits-1): both bounds are exact doubles, unlike the largest value itself.
    const double bound = std::ldexp(1.0, Limits::digits);
    // For int32_t the bound is 2147483648.0, so -2147483648.0 passes and 2147483648.0 does not;
    // 1.5 fails the comparison with its truncated value.
    fits = std::isfinite(n) && n == std::trunc(n) && n >= -bound && n < bound;
    if (fits) result = static_cast<T>(n);
  } else {
    // A number written as text, such as "12", ends here too, as do null and true: nothing is
    // converted from another kind.
    throw nlohmann::json::type_error::create(302, std::string("'") + key + "' must be a number, but is " +
                                                      value.type_name(), &value);
  }
  if (!fits)
    throw nlohmann::json::out_of_range::create(406, std::string("'") + key + "' does not fit its field", &value);
  return result;
}

// A field of a reply: missing keeps the default; integers are range-checked.
template <class T>
void ReadField(const nlohmann::json& json, const char* key, T& field, const T& fallback) {
  // bool counts as integral in C++, so it is excluded by name and takes the json.value path, which
  // throws when the stored value is not a boolean.
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    auto found = json.find(key);
    // Only an absent key falls back to the default. A key that is present with null goes to
    // CheckedInteger and throws.
    field = found == json.end() ? fallback : CheckedInteger<T>(*found, key);
  } else {
    field = json.value(key, fallback);
  }
}

// Every reply carries `code`: a reply without it is not one of the service's answers.
int32_t RequiredCode(const nlohmann::json& json) {
  // An array or a bare string has no keys, so it takes the end() path and gives the same error as
  // an object without `code`.
  auto found = json.is_object() ? json.find("code") : json.end();
  if (found == json.end()) throw nlohmann::json::out_of_range::create(403, "the reply has no 'code'", &json);
  return CheckedInteger<int32_t>(*found, "code");
}

// A reply's optional data: absent or null leaves it empty; anything else must read as the record.
template <class T>
void WriteData(nlohmann::json& json, const std::optional<T>& data) {
  // An empty optional is written as an explicit null, so the key is present either way and
  // ReadData turns it back into empty.
  json["data"] = data ? nlohmann::json(*data) : nlohmann::json(nullptr);
}
template <class T>
void ReadData(const nlohmann::json& json, std::optional<T>& data) {
  auto found = json.find("data");
  if (found == json.end() || found->is_null()) {
    // The record passed in may already hold data from an earlier read, which must not survive a
    // reply without any.
    data.reset();
    return;
  }
  data = found->template get<T>();
}
}  // namespace

// `First` runs before the fields are read (a reply's check of its code).
#define ORVO_RECORD_READING(Type, First, ...)                                                \
  void to_json(nlohmann::json& json, const Type& record) {                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVO_JSON_TO, __VA_ARGS__))                 \
  }                                                                                          \
  void from_json(const nlohmann::json& json, Type& record) {                                 \
    First;                                                                                   \
    const Type defaults{};                                                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVO_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))      \
  }
// (void)0 is a statement without effect: these records are read without any check up front.
#define ORVO_PLAIN_RECORD(Type, ...) ORVO_RECORD_READING(Type, (void)0, __VA_ARGS__)
// The result of the check is dropped here; `code` reaches the record only because it is also
// listed among the fields.
#define ORVO_REPLY_RECORD(Type, ...) ORVO_RECORD_READING(Type, RequiredCode(json), __VA_ARGS__)
// The member's name becomes the JSON key, so renaming a member changes what is sent and what is
// looked up.
#define ORVO_JSON_TO(field) json[#field] = record.field;
// Relies on the names `json`, `record` and `defaults` inside the function bodies above. The
// defaults are the member initialisers: a phoneFromTokenRequest without `platform` reads as 1, not
// 0.
#define ORVO_JSON_FROM_WITH_DEFAULT(field) ReadField(json, #field, record.field, defaults.field);

// For replies with optional data. `code` is read first, so a reply that is not an object is
// refused before json.value is asked for the message.
#define ORVO_DATA_RECORD(Type)                                                               \
  void to_json(nlohmann::json& json, const Type& record) {                                   \
    json = nlohmann::json::object();                                                         \
    json["code"] = record.code;                                                              \
    json["message"] = record.message;                                                        \
    WriteData(json, record.data);                                                            \
  }                                                                                          \
  void from_json(const nlohmann::json& json, Type& record) {                                 \
    record.code = RequiredCode(json);                                                        \
    record.message = json.value("message", std::string());                                   \
    ReadData(json, record.data);                                                             \
  }

// A member left out of its list is neither written nor read, and the compiler does not report it.
ORVO_PLAIN_RECORD(GetAuthCodeRequest, phoneNumber, type, timestamp, sign)
ORVO_PLAIN_RECORD(PhoneLoginRequest, loginType, phoneNumber, product, authCode, password)
ORVO_PLAIN_RECORD(phoneFromTokenRequest, platform, token, product)
ORVO_PLAIN_RECORD(UserTokenRequest, token)
ORVO_PLAIN_RECORD(UserIDRequest, userId)
ORVO_PLAIN_RECORD(AuthCodeResponseData, authCode)
ORVO_PLAIN_RECORD(PhoneLoginResponseData, userId, phone, token, expireTime, wxNickName)
ORVO_PLAIN_RECORD(phoneFromTokenData, phone, userId, token, expireTime)
ORVO_PLAIN_RECORD(RefreshTokenResponseData, token, expireTime)
ORVO_REPLY_RECORD(UserLogoutResponse, code, message)
ORVO_PLAIN_RECORD(SigninRequest, product)
ORVO_PLAIN_RECORD(SigninData, signInCount, lastSignInTime)
ORVO_REPLY_RECORD(SigninResponse, code)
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
  record.code = RequiredCode(json);
  record.message = json.value("message", std::string());
  // The value is kept as raw JSON of whatever kind, and a missing key becomes null, so this field
  // puts no demand on the shape of the data.
  record.data = json.value("data", nlohmann::json());
}

}  // namespace orvo::shell
