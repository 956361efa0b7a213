#pragma once
// Calls into the Android side of the app by method name. Off Android (and with no test peer) every call
// fails; the failure is logged and handed back, so callers can offer another way.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace orvo::shell {

class AndroidHelper {
 public:
  using Arg = engine::platform::BridgeArg;
  using Result = engine::platform::BridgeResult;

  // True when an Android activity can be reached (a desktop has none).
  static bool CurrentActivity();
  // Logs the method with its arguments' texts (a byte array as its length), then calls it.
  static Result CallAndroidMethod(const std::string& methodName, const std::vector<Arg>& args = {});
  // A method without arguments that answers "true" or "false"; none when the call failed or the answer is
  // neither.
  static std::optional<bool> CallAndroidBool(const std::string& methodName);

  // What the log shows of an argument.
  static std::string ArgText(const Arg& arg);
};

}  // namespace orvo::shell
