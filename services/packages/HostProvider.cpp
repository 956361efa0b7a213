/*
 * Builds the base address of content out of a server root, a platform part and a version. The two
 * roots start from build macros and sit in one process-wide struct behind a mutex, so the getters
 * hand out copies made under the lock. GetServerHost ties it together: it takes the host type and
 * version from the configuration singleton, maps the engine's platform name and passes the three
 * to GetFullPath.
 */
#include "services/packages/HostProvider.h"

#include <mutex>

#include "engine/platform/Platform.h"

#ifndef ORVO_LOCAL_SERVER_HOST
#error "ORVO_LOCAL_SERVER_HOST must be set by the build"
#endif
#ifndef ORVO_RELEASE_SERVER_HOST
#error "ORVO_RELEASE_SERVER_HOST must be set by the build"
#endif

namespace orvo::services {

namespace {

struct Roots {
  std::mutex mutex;
  std::string local = ORVO_LOCAL_SERVER_HOST;
  std::string release = ORVO_RELEASE_SERVER_HOST;
};

// The function-local static is built on first use, so the roots are ready even for a call made
// during static initialisation elsewhere.
Roots& Hosts() {
  static Roots roots;
  return roots;
}

}  // namespace

std::string HostProvider::LocalServerHost() {
  std::lock_guard lock(Hosts().mutex);
  return Hosts().local;
}

std::string HostProvider::ReleaseServerHost() {
  std::lock_guard lock(Hosts().mutex);
  return Hosts().release;
}

void HostProvider::SetServerHosts(std::string local, std::string release) {
  std::lock_guard lock(Hosts().mutex);
  // Both roots fall back separately: an empty `local` restores the build's value even while
  // `release` is replaced.
  Hosts().local = local.empty() ? ORVO_LOCAL_SERVER_HOST : std::move(local);
  Hosts().release = release.empty() ? ORVO_RELEASE_SERVER_HOST : std::move(release);
}

std::string HostProvider::PlatformPartFor(const std::string& platform) {
  if (platform == "Android" || platform == "IPhone" || platform == "WebGL") return platform;
  return "PC";
}

std::string HostProvider::GetHostServerPlatform() { return PlatformPartFor(engine::platform::Platform::Name()); }

std::string HostProvider::GetFullPath(HostUrlType type, const std::string& platform, const std::string& version) {
  switch (type) {
    case HostUrlType::Local:
      return LocalServerHost() + "/orvoland/" + platform + "/" + version + "/";
    case HostUrlType::Release:
      return ReleaseServerHost() + "/orvoland/" + platform + "/" + version + "/";
    case HostUrlType::OnLineDev:
      return ReleaseServerHost() + "/orvoland/" + platform + "/Dev/" + version + "/";
    case HostUrlType::Offline:
      return "";
  }
  return "";
}

std::string HostProvider::GetServerHost() {
  const BaseConfigToolRes* config = BaseConfigToolRes::Instance();
  if (!config) return "";
  return GetFullPath(config->UrlType, GetHostServerPlatform(), config->Version);
}

}  // namespace orvo::services
