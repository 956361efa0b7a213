#include "framework/kernel/DefaultLogHelper.h"

#include <utility>

#include "engine/core/Log.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {

DefaultLogHelper::DefaultLogHelper() : clock_(&DateTime::Now) {}

DefaultLogHelper::DefaultLogHelper(Clock clock) : clock_(clock ? std::move(clock) : Clock(&DateTime::Now)) {}

void DefaultLogHelper::Log(GameFrameworkLogLevel level, std::string_view message) {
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
