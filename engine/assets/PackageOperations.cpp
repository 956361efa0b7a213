/*
 * Runs the package-level operations as steps repeated through Update until Complete is called.
 * PackageOperation::Update holds a step back while the package is initializing, fails it if the
 * package is not initialized afterwards, and otherwise hands over to Run. In host mode the version
 * and manifest operations start a request on one Run and poll it on later ones; the clearing and
 * unloading operations finish in a single Run. InitializeOperation sets the two flags that the
 * others wait for.
 */
#include "engine/assets/PackageOperations.h"

#include "engine/assets/AssetSystem.h"
#include "engine/assets/ResourcePackage.h"
#include "engine/core/Log.h"

namespace engine::assets {

void InitializeOperation::Update() {
  ResourcePackage& package = *package_;
  // Both flags are set before Complete, so an operation waiting in PackageOperation::Update goes
  // on at its next Update, to Run on success or to Fail on an error.
  const std::string error = package.InitializeNow();
  package.initializing_ = false;
  package.initialized_ = error.empty();
  if (!error.empty()) {
    Log::Error("package " + package.name() + " (" + PlayModeName(package.mode()) +
               ") failed to initialize: " + error);
    Complete(error);
    return;
  }
  Log::Info("package " + package.name() + " initialized in " + PlayModeName(package.mode()) + " mode" +
            (package.activeManifest() ? ", version " + package.activeVersion() : ", no manifest yet"));
  Complete();
}

void PackageOperation::Update() {
  // Returning without Complete leaves the operation pending, to be tried again at the next Update.
  if (package_->initializing_) return;
  if (!package_->initialized_) {
    Fail("the package is not initialized");
    return;
  }
  Run();
}

void PackageOperation::Fail(const std::string& error) {
  Log::Error("package " + package_->name() + ": " + error);
  Complete(error);
}

void VersionOperation::Run() {
  ResourcePackage& package = *package_;
  switch (package.mode()) {
    case PlayMode::Host:
      if (!request_) {
        request_ = std::make_unique<RemoteVersionRequest>(package.parameters_.hostUrl, package.name(),
                                                          timeoutMs_, stamp_, package.system().poster(),
                                                          package.parameters_.plainHttpHosts);
        return;
      }
      if (!request_->IsDone()) return;
      if (request_->Status() != RequestStatus::Succeeded) {
        // The request has logged the cause already.
        Complete(request_->Error());
        return;
      }
      version_ = request_->Version();
      Complete();
      return;
    case PlayMode::Offline: {
      std::string error;
      auto version = package.ReadBuiltinVersion(&error);
      if (!version) return Fail(error);
      version_ = *version;
      Complete();
      return;
    }
    default:
      version_ = package.activeVersion();
      Complete();
      return;
  }
}

void ManifestOperation::Run() {
  ResourcePackage& package = *package_;
  // The version becomes part of the manifest's file name, so it is checked before the cache is
  // read or a request is made.
  if (!Manifest::IsSafeName(version_)) return Fail("refused version \"" + version_ + "\"");
  // Outside host mode this operation cannot switch manifests: asking for the version in use
  // succeeds, asking for another fails.
  if (package.mode() != PlayMode::Host) {
    if (package.activeVersion() != version_)
      return Fail("the package has version " + package.activeVersion() + ", not " + version_);
    Complete();
    return;
  }
  PackageCache& cache = *package.cache_;
  if (!request_) {
    // The active manifest already saved for this version: nothing to fetch.
    if (auto saved = cache.LoadActiveManifest(); saved && saved->version == version_ && saved->package == package.name()) {
      if (package.activeVersion() != version_) package.SetActive(std::move(*saved));
      Complete();
      return;
    }
    request_ = std::make_unique<RemoteManifestRequest>(package.parameters_.hostUrl, package.name(), version_,
                                                       timeoutMs_, std::nullopt, package.system().poster(),
                                                       package.parameters_.plainHttpHosts);
    return;
  }
  if (!request_->IsDone()) return;
  if (request_->Status() != RequestStatus::Succeeded || !request_->Result()) {
    Complete(request_->Error());
    return;
  }
  // Saved before it becomes active: if saving fails, the package keeps the version it had, and the
  // running package does not get ahead of the disk.
  if (!cache.SaveActiveManifest(*request_->Result()))
    return Fail("the manifest of version " + version_ + " could not be saved");
  fetched_ = true;
  package.SetActive(*request_->Result());
  Complete();
}

void ClearCacheOperation::Run() {
  // Without a cache the operation still completes, with an empty list.
  if (PackageCache* cache = package_->cache()) {
    removed_ = cache->ClearUnusedFiles();
    if (!removed_.empty())
      Log::Info("package " + package_->name() + ": removed " + std::to_string(removed_.size()) +
                " unused cache files");
  }
  Complete();
}

void UnloadUnusedOperation::Run() {
  freed_ = package_->UnloadUnusedNow();
  Complete();
}

}  // namespace engine::assets
