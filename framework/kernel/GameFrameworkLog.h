#pragma once
// The framework's log dispatcher: hands each message, with its level, to the one installed log helper.
// With no helper installed a message is dropped before anything is composed, so a faulty format or a
// costly argument costs nothing and raises nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/kernel/FormatArg.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {

enum class GameFrameworkLogLevel : uint8_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };

class GameFrameworkLog {
 public:
  class ILogHelper {
   public:
    virtual ~ILogHelper() = default;
    virtual void Log(GameFrameworkLogLevel level, std::string_view message) = 0;
  };

  // Installs the helper (null uninstalls). Main thread; calls on other threads see the change safely.
  static void SetLogHelper(std::shared_ptr<ILogHelper> logHelper);
  static std::shared_ptr<ILogHelper> GetLogHelper();
  static bool HasLogHelper();

  // A message without arguments is passed on unchanged.
  static void Write(GameFrameworkLogLevel level, std::string_view message);

  // A message with 1 to 16 arguments is composed through Utility::Text, only when a helper is installed.
  template <class... Args>
  requires(sizeof...(Args) >= 1 && sizeof...(Args) <= Utility::Text::kMaxTypedArguments) static void Write(
      GameFrameworkLogLevel level, FormatString format, const Args&... args) {
    auto helper = GetLogHelper();
    if (!helper) return;
    helper->Log(level, Utility::Text::Format(format, args...));
  }

  // Any other single value is logged by its text form.
  template <class T>
  requires(!std::is_convertible_v<const T&, std::string_view> &&
           !std::is_convertible_v<const T&, FormatString>) static void Write(GameFrameworkLogLevel level,
                                                                             const T& message) {
    auto helper = GetLogHelper();
    if (!helper) return;
    helper->Log(level, Utility::Text::Format("{0}", message));
  }

#define ORVO_FRAMEWORK_LOG_LEVEL(Name)                                                        \
  template <class... Args>                                                                    \
  static void Name(const Args&... args) {                                                     \
    Write(GameFrameworkLogLevel::Name, args...);                                              \
  }                                                                                           \
  static void Name(std::string_view message) { Write(GameFrameworkLogLevel::Name, message); } \
  static void Name(const char* message) { Write(GameFrameworkLogLevel::Name, Text(message)); }

  ORVO_FRAMEWORK_LOG_LEVEL(Debug)
  ORVO_FRAMEWORK_LOG_LEVEL(Info)
  ORVO_FRAMEWORK_LOG_LEVEL(Warning)
  ORVO_FRAMEWORK_LOG_LEVEL(Error)
  ORVO_FRAMEWORK_LOG_LEVEL(Fatal)
#undef ORVO_FRAMEWORK_LOG_LEVEL

 private:
  static std::string_view Text(const char* message) {
    return message != nullptr ? message : std::string_view();
  }
};

}  // namespace OrvoFramework
