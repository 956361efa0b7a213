/*
 * Converts the login result between its JSON text and the struct. FromJson reads the fields in a
 * fixed chain that stops at the first unusable one, whose message becomes the error. A missing or
 * null key is not an error, so "{}" gives a result with empty texts and requestCode 0.
 */
#include "shell/android/UMTokenRet.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

namespace orvo::shell {
namespace {

using Json = nlohmann::json;

bool ReadText(const Json& object, const char* key, std::string& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (it->is_string()) {
    out = it->get<std::string>();
    return true;
  }
  if (it->is_number() || it->is_boolean()) {
    // The JSON form of the scalar becomes the text: 600000 gives "600000" and true gives "true".
    // Objects and arrays are refused below.
    out = it->dump();
    return true;
  }
  error = std::string("field ") + key + " is not a text";
  return false;
}

bool ReadInt32(const Json& object, const char* key, int32_t& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  int64_t value = 0;
  if (it->is_number_integer()) {
    value = it->get<int64_t>();
  } else if (it->is_string()) {
    const std::string text = it->get<std::string>();
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12a" parses as 12 but stops at the letter, so it is
    // refused, and so is " 12" because from_chars skips no spaces.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
      error = std::string("field ") + key + " is not a number";
      return false;
    }
  } else {
    error = std::string("field ") + key + " is not a whole number";
    return false;
  }
  // The value is held in 64 bits up to here so that 3000000000 is reported as out of range instead
  // of wrapping.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    error = std::string("field ") + key + " is out of range";
    return false;
  }
  out = static_cast<int32_t>(value);
  return true;
}

}  // namespace

std::optional<UMTokenRet> UMTokenRet::FromJson(const std::string& json, std::string* error) {
  std::string why;
  // The false turns exceptions off: bad text comes back as a discarded value, tested below.
  Json parsed = Json::parse(json, nullptr, false);
  UMTokenRet ret;
  if (parsed.is_discarded()) {
    why = "not valid JSON";
  } else if (!parsed.is_object()) {
    why = "not a JSON object";
  } else if (ReadText(parsed, "vendorName", ret.vendorName, why) && ReadText(parsed, "code", ret.code, why) &&
             ReadText(parsed, "msg", ret.msg, why) &&
             ReadText(parsed, "carrierFailedResultData", ret.carrierFailedResultData, why) &&
             ReadText(parsed, "requestId", ret.requestId, why) && ReadInt32(parsed, "requestCode", ret.requestCode, why) &&
             ReadText(parsed, "token", ret.token, why)) {
    return ret;
  }
  if (error) *error = why;
  return std::nullopt;
}

// Writes each field even when empty, so FromJson restores an equal result. Json sorts its keys, so
// the text is in alphabetical order; dump throws on a text that is not valid UTF-8.
std::string UMTokenRet::ToJson() const {
  Json out = Json::object();
  out["vendorName"] = vendorName;
  out["code"] = code;
  out["msg"] = msg;
  out["carrierFailedResultData"] = carrierFailedResultData;
  out["requestId"] = requestId;
  out["requestCode"] = requestCode;
  out["token"] = token;
  return out.dump();
}

}  // namespace orvo::shell
