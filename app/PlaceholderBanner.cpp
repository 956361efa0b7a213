/*
 * Logs a scene banner's start and end and a button's clicks, and registers both behaviours with
 * the engine under text names.
 */
#include "app/PlaceholderBanner.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::app {

void PlaceholderBanner::Start() { engine::Log::Info("[scene] " + objectName() + ": " + message); }

void PlaceholderBanner::OnDestroy() {
  // The count is the engine's own, not one begun in Start.
  engine::Log::Info("[scene] " + objectName() + " closed after " + std::to_string(engine::Time::frameCount()) +
                    " frames");
}

void ClickLogger::LogClick(std::string what) { engine::Log::Info("[ui] clicked " + what); }

ENGINE_REGISTER_TYPE(ClickLogger, "Orvoland.ClickLogger") {
  t.Base<engine::Behaviour>();
  // Renaming the C++ method leaves this registered text name unchanged.
  t.Method("LogClick", &ClickLogger::LogClick);
}

ENGINE_REGISTER_TYPE(PlaceholderBanner, "Orvoland.PlaceholderBanner") {
  t.Base<engine::Behaviour>();
  t.Field("message", &PlaceholderBanner::message);
}

}  // namespace orvo::app
