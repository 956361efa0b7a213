/*
 * Opens an address in one of two independent ways, each logging its outcome and returning it as a
 * bool. Neither falls back to the other, so the caller picks the way and handles a false.
 */
#include "shell/browser/BrowserWrapper.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"

namespace orvo::shell {

bool BrowserWrapper::OpenBrowserWithNoAAR(const std::string& url) {
  engine::Log::Info("BrowserWrapper/OpenBrowserWithNoAAR()/");
  if (!engine::platform::Platform::OpenUrl(url)) {
    engine::Log::Error("BrowserWrapper: the system browser could not open the page");
    return false;
  }
  return true;
}

bool BrowserWrapper::OpenBrowserWithAAR(const std::string& url) {
  engine::Log::Info("BrowserWrapper/OpenBrowserWithAAR()/");
  const auto result = engine::platform::AndroidBridge::Call(PluginMethod, {url});
  if (!result.ok) {
    // A warning, not an error as for the system browser: a missing plug-in is an expected state.
    engine::Log::Warning("BrowserWrapper: the browser plug-in is not available: " + result.error);
    return false;
  }
  engine::Log::Info("BrowserWrapper" + result.value);
  return true;
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::BrowserWrapper, "BrowserWrapper") { t.Base<engine::Behaviour>(); }
