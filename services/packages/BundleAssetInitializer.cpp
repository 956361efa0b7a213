/*
 * Builds the start parameters for a content package and runs its initialisation with them.
 * BundleResourcesHelper finds or creates the main package, makes it the default and awaits
 * InitializeBundleAsset, which chooses offline or host play by the configuration. Both ways use
 * the same Decrypt hook; only host play also gets a server address and a query for shipped files.
 */
#include "services/packages/BundleAssetInitializer.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "services/config/BaseConfigToolRes.h"
#include "services/packages/HostProvider.h"
#include "services/packages/StreamingAssetsConfig.h"

namespace orvo::services {

namespace assets = engine::assets;

assets::DecryptionChoice BundleAssetInitializer::Decrypt(const assets::ManifestFile& bundle) {
  // The manifest names the method for each bundle, while the key is the same for all.
  return {bundle.decryption, kBundleStreamKey};
}

bool BundleAssetInitializer::QueryBuildinFile(const std::string& packageName, const std::string& fileName) {
  return FenrowStreamingAssetsHelper::FileExists(packageName + "/" + fileName);
}

BundleAssetInitializer::RemoteServices BundleAssetInitializer::RemoteServicesFor(const std::string& packageName) {
  // The two strings are joined as they stand, so a slash between them has to come from the host
  // string.
  const std::string directory = HostProvider::GetServerHost() + packageName;
  return RemoteServices(directory, directory);
}

assets::InitializeParameters BundleAssetInitializer::OfflineParameters() {
  assets::InitializeParameters parameters;
  parameters.mode = assets::PlayMode::Offline;
  parameters.decryption = &Decrypt;
  return parameters;
}

assets::InitializeParameters BundleAssetInitializer::HostParameters(const std::string& packageName) {
  assets::InitializeParameters parameters;
  parameters.mode = assets::PlayMode::Host;
  parameters.decryption = &Decrypt;
  parameters.builtinQuery = &QueryBuildinFile;
  // The engine's downloader reads from one address; the fallback is the same directory.
  parameters.hostUrl = RemoteServicesFor(packageName).DefaultHostServer();
  return parameters;
}

engine::Routine BundleAssetInitializer::InitializeBundleAsset(std::shared_ptr<assets::ResourcePackage> package) {
  const BaseConfigToolRes* config = BaseConfigToolRes::Instance();
  // A missing configuration counts as offline, the mode that needs no server address.
  if (!config || config->IsOfflineMode()) {
    co_await OfflineInitializeBundleAsset(std::move(package));
  } else {
    co_await PlayableInitializeBundleAsset(std::move(package));
  }
}

engine::Routine BundleAssetInitializer::OfflineInitializeBundleAsset(std::shared_ptr<assets::ResourcePackage> package) {
  auto operation = package->Initialize(OfflineParameters());
  co_await operation;
}

engine::Routine BundleAssetInitializer::PlayableInitializeBundleAsset(std::shared_ptr<assets::ResourcePackage> package) {
  auto parameters = HostParameters(package->name());
  engine::Log::Info("PlayableInitializeBundleAsset host:" + HostProvider::GetServerHost());
  auto operation = package->Initialize(std::move(parameters));
  // The operation stays in a local so that its result can be read after the wait. A failure is
  // logged and not passed on to the awaiting caller.
  co_await operation;
  if (operation->succeeded()) {
    engine::Log::Info("资源包初始化成功！");
  } else {
    engine::Log::Error("资源包初始化失败：" + operation->error());
  }
}

engine::Routine BundleResourcesHelper::Initialize() {
  if (hasInitialized_) co_return;
  auto& system = assets::AssetSystem::Current();
  auto package = system.GetPackage(PackageName);
  if (!package) package = system.CreatePackage(PackageName);
  // Leaving here keeps the flag false, so a later call tries again.
  if (!package) co_return;
  system.SetDefaultPackage(package);
  co_await BundleAssetInitializer::InitializeBundleAsset(package);
  // The flag records that the start has run; whether the package is ready is answered by
  // IsBundleAssetsDefaultPackageInitCompleted.
  hasInitialized_ = true;
}

bool BundleResourcesHelper::IsBundleAssetsDefaultPackageInitCompleted() {
  auto package = assets::AssetSystem::Current().GetPackage(PackageName);
  return package && package->isInitialized();
}

}  // namespace orvo::services
