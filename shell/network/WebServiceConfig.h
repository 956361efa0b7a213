#pragma once
// What the web client reads from the app configuration: the server address and the platform type, from
// AppConfig unless other sources are set (tests). While no configuration is loaded the address is empty
// (every request then fails without being sent) and the platform type is Unknown (0).
#include <functional>
#include <string>

namespace orvo::shell {

class WebServiceConfig {
 public:
  WebServiceConfig() = delete;
  // Empty sources read AppConfig again.
  static void SetSources(std::function<std::string()> serverUrl, std::function<int()> platformType);
  static std::string ServerUrl();
  static int PlatformType();
};

// The name the web service knows a platform type by: "ios" for IOS_China (3) and IOS_Overseas (4),
// "Android" for Android_China (1) and Android_Overseas (2), empty for any other value.
std::string PlatformNameForType(int platformType);

}  // namespace orvo::shell
