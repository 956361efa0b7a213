#pragma once
// Starts a content package in the mode the build configuration selects: offline (only the bundles
// shipped with the app) or host play (the content server of the configured host type, with the
// shipped bundles used where they are listed), with the decryption hooks for offset-protected and
// stream-scrambled bundles.
#include <memory>
#include <string>

#include "engine/assets/ResourcePackage.h"
#include "engine/core/Routine.h"

namespace orvo::services {

class BundleAssetInitializer {
 public:
  // The remote addresses of one package's files.
  class RemoteServices {
   public:
    RemoteServices(std::string defaultHostServer, std::string fallbackHostServer)
        : _defaultHostServer(std::move(defaultHostServer)), _fallbackHostServer(std::move(fallbackHostServer)) {}
    std::string GetRemoteMainURL(const std::string& fileName) const { return _defaultHostServer + "/" + fileName; }
    std::string GetRemoteFallbackURL(const std::string& fileName) const { return _fallbackHostServer + "/" + fileName; }
    const std::string& DefaultHostServer() const { return _defaultHostServer; }
    const std::string& FallbackHostServer() const { return _fallbackHostServer; }

   private:
    std::string _defaultHostServer;
    std::string _fallbackHostServer;
  };

  // The byte every stream-scrambled bundle is combined with; the packing tool uses the same one.
  static constexpr uint8_t kBundleStreamKey = engine::assets::kDefaultScrambleKey;

  // Offline or host play, as BaseConfigToolRes says (offline without a configuration).
  static engine::Routine InitializeBundleAsset(std::shared_ptr<engine::assets::ResourcePackage> package);
  static engine::Routine OfflineInitializeBundleAsset(std::shared_ptr<engine::assets::ResourcePackage> package);
  static engine::Routine PlayableInitializeBundleAsset(std::shared_ptr<engine::assets::ResourcePackage> package);

  // The parameters each mode starts with (also for callers that drive the operation themselves).
  static engine::assets::InitializeParameters OfflineParameters();
  static engine::assets::InitializeParameters HostParameters(const std::string& packageName);
  static RemoteServices RemoteServicesFor(const std::string& packageName);
  // Reads offset-protected and stream-scrambled bundles as the manifest marks them.
  static engine::assets::DecryptionChoice Decrypt(const engine::assets::ManifestFile& bundle);
  // The built-in file query: the shipped-file list of StreamingAssetsConfig, by "<package>/<file>".
  static bool QueryBuildinFile(const std::string& packageName, const std::string& fileName);
};

// The main package's start-up.
class BundleResourcesHelper {
 public:
  static constexpr const char* PackageName = "MainPackage";
  static bool HasInitialized() { return hasInitialized_; }
  // Creates "MainPackage", makes it the default package and starts it; once per process.
  static engine::Routine Initialize();
  static void SetInitialized() { hasInitialized_ = true; }
  static bool IsBundleAssetsDefaultPackageInitCompleted();
  static void ResetForTests() { hasInitialized_ = false; }

 private:
  static inline bool hasInitialized_ = false;
};

}  // namespace orvo::services
