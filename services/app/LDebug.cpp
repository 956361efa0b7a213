/*
 * Puts a coloured title before the message and hands it to the engine log at the matching level.
 * The switch is looked up again for each message and silences errors as well as plain lines.
 */
#include "services/app/LDebug.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::services {

bool LDebug::IsOpen() {
  const LogSwitcher* switcher = LogSwitcher::Instance();
  return !switcher || switcher->Open;
}

void LDebug::Log(const std::string& title, const std::string& text) {
  if (IsOpen()) engine::Log::Info("<color=00FF2FF>" + title + ":</color> " + text);
}

void LDebug::LogError(const std::string& title, const std::string& text) {
  if (IsOpen()) engine::Log::Error("<color=00FF2FF>" + title + ":</color> " + text);
}

void LDebug::LogWarning(const std::string& title, const std::string& text) {
  if (IsOpen()) engine::Log::Warning("<color=FFF700>" + title + ":</color> " + text);
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::LogSwitcher, "LogSwitcher") {
  t.Base<engine::ConfigAsset>();
  t.Field("Open", &orvo::services::LogSwitcher::Open);
}
