/*
 * Turns each framework log call into one prefixed line and hands it to the engine log under the
 * matching level and channel. The time in the prefix comes from the stored clock, read once per
 * message. By default that clock asks the running engine first and the system second.
 */
#include "framework/kernel/DefaultLogHelper.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {

namespace {

// The running engine's wall clock (injectable in tests and tools), else the system's local time.
DateTime LocalNow() {
  // Looked up on every call, so a helper created before the engine runs picks up its wall clock
  // later.
  if (auto* runtime = engine::Runtime::TryCurrent()) {
    const engine::DateTime now = runtime->wallClock().LocalNow();
    return DateTime{now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond};
  }
  return DateTime::Now();
}

}  // namespace

DefaultLogHelper::DefaultLogHelper() : clock_(&LocalNow) {}

// An empty clock is replaced here, because calling an empty std::function in Log would throw.
DefaultLogHelper::DefaultLogHelper(Clock clock) : clock_(clock ? std::move(clock) : Clock(&LocalNow)) {}

void DefaultLogHelper::Log(GameFrameworkLogLevel level, std::string_view message) {
  // The message goes in as an argument, not as part of the format, so braces inside it are not
  // read as items.
  const std::string line = Utility::Text::Format("[Engine]:[{0:HH:mm:ss.fff}]:{1}", clock_(), message);
  switch (level) {
    case GameFrameworkLogLevel::Debug:
      engine::Log::Write(engine::LogLevel::Debug, engine::LogChannel::Normal, line);
      break;
    case GameFrameworkLogLevel::Info:
      engine::Log::Write(engine::LogLevel::Info, engine::LogChannel::Normal, line);
      break;
    case GameFrameworkLogLevel::Warning:
      engine::Log::Write(engine::LogLevel::Warning, engine::LogChannel::Warning, line);
      break;
    case GameFrameworkLogLevel::Error:
    case GameFrameworkLogLevel::Fatal:
      engine::Log::Write(engine::LogLevel::Error, engine::LogChannel::Error, line);
      break;
  }
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::DefaultLogHelper, "OrvoFramework.DefaultLogHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Interface<OrvoFramework::GameFrameworkLog::ILogHelper>();
}
