/*
 * Supplies the web client's settings from replaceable functions, falling back to AppConfig. The
 * sources are process-wide and are consulted on every call, so nothing is cached here.
 */
#include "shell/network/WebServiceConfig.h"

#include "shell/config/AppConfig.h"

namespace orvo::shell {

namespace {
struct Sources {
  std::function<std::string()> serverUrl;
  std::function<int()> platformType;
};
Sources& TheSources() {
  // Built on first use, so it is ready even when called during static initialisation.
  static Sources sources;
  return sources;
}
}  // namespace

void WebServiceConfig::SetSources(std::function<std::string()> serverUrl, std::function<int()> platformType) {
  TheSources() = {std::move(serverUrl), std::move(platformType)};
}

std::string WebServiceConfig::ServerUrl() {
  // Each source falls back separately: replacing only the platform type leaves the address on
  // AppConfig.
  return TheSources().serverUrl ? TheSources().serverUrl() : AppConfig::Instance().ServerUrl();
}

int WebServiceConfig::PlatformType() {
  return TheSources().platformType ? TheSources().platformType() : static_cast<int>(AppConfig::Instance().PlatformType());
}

std::string PlatformNameForType(int platformType) {
  switch (platformType) {
    case 1:
    case 2:
      return "Android";
    case 3:
    case 4:
      return "ios";
    default:
      return {};
  }
}

}  // namespace orvo::shell
