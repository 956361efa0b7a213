#pragma once
// Addresses of the content server: the server roots (settings of the build), the platform part and
// the base address of a content version for each host type.
//   Offline    ""  (no server)
//   Local      <local root>/orvoland/<platform>/<version>/
//   Release    <release root>/orvoland/<platform>/<version>/
//   OnLineDev  <release root>/orvoland/<platform>/Dev/<version>/
#include <string>

#include "services/config/BaseConfigToolRes.h"

namespace orvo::services {

class HostProvider {
 public:
  static std::string LocalServerHost();
  static std::string ReleaseServerHost();
  // Replaces the roots for this process (a test's loopback server); empty texts restore the build's.
  static void SetServerHosts(std::string local, std::string release);

  // "Android", "IPhone", "WebGL", or "PC" for every other platform (this one).
  static std::string GetHostServerPlatform();
  static std::string PlatformPartFor(const std::string& engineplatform);
  static std::string GetFullPath(HostUrlType type, const std::string& platform, const std::string& version);
  // The base address of the build configuration's host type and version ("" without a configuration).
  static std::string GetServerHost();
};

}  // namespace orvo::services
