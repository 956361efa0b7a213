#pragma once
// The carrier one-tap login's result as the Android side sends it (JSON).
#include <cstdint>
#include <optional>
#include <string>

namespace orvo::shell {

struct UMTokenRet {
  std::string vendorName;
  std::string code;  // a decimal number as text ("600000": the token is there)
  std::string msg;
  std::string carrierFailedResultData;
  std::string requestId;
  int32_t requestCode = 0;
  std::string token;

  // None (and `error` set) when the text is not a JSON object of this shape. Numbers given for text
  // fields are taken as their text, and a number in text for `requestCode` as that number, the way the
  // Android side's serialiser may write them.
  static std::optional<UMTokenRet> FromJson(const std::string& json, std::string* error = nullptr);
  std::string ToJson() const;
};

}  // namespace orvo::shell
