#pragma once
// Opens web pages: with the system browser, or through the browser plug-in of the Android side (which
// this platform does not have, so that path fails cleanly through the bridge).
#include <string>

#include "foundation/runtime/BehaviourSingleton.h"

namespace orvo::shell {

class BrowserWrapper : public Dox44::Utils::BehaviourSingleton<BrowserWrapper> {
 public:
  static constexpr const char* PluginMethod = "OpenBrowser";

  // True when the system browser was asked to open the address.
  bool OpenBrowserWithNoAAR(const std::string& url);
  // True when the plug-in answered.
  bool OpenBrowserWithAAR(const std::string& url);
};

}  // namespace orvo::shell
