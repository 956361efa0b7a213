#include "shell/android/AndroidHelper.h"

#include <type_traits>

#include "engine/core/Log.h"

namespace orvo::shell {

bool AndroidHelper::CurrentActivity() { return engine::platform::AndroidBridge::IsAvailable(); }

std::string AndroidHelper::ArgText(const Arg& arg) {
  return std::visit(
      [](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>)
          return value;
        else if constexpr (std::is_same_v<T, bool>)
          return value ? "true" : "false";
        else if constexpr (std::is_same_v<T, int>)
          return std::to_string(value);
        else
          return "<" + std::to_string(value.size()) + " bytes>";
      },
      arg);
}

AndroidHelper::Result AndroidHelper::CallAndroidMethod(const std::string& methodName, const std::vector<Arg>& args) {
  std::string line = "CallAndroidMethod " + methodName + "(";
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + ArgText(args[i]);
  engine::Log::Info(line + ")");
  // Where no bridge exists at all (a desktop without a stand-in) every call fails by design: the caller
  // handles that, and the bridge's own debug line says so. A bridge that exists and fails is an error.
  const bool bridged = engine::platform::AndroidBridge::IsAvailable();
  Result result = engine::platform::AndroidBridge::Call(methodName, args);
  if (!result.ok && bridged) engine::Log::Error("CallAndroidMethod " + methodName + " failed: " + result.error);
  return result;
}

std::optional<bool> AndroidHelper::CallAndroidBool(const std::string& methodName) {
  Result result = CallAndroidMethod(methodName);
  if (!result.ok) return std::nullopt;
  if (result.value == "true") return true;
  if (result.value == "false") return false;
  engine::Log::Error("CallAndroidBool " + methodName + ": the answer is not a bool");
  return std::nullopt;
}

}  // namespace orvo::shell
