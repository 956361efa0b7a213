#pragma once
// The package-level operations of the AssetSystem: initialize, request the version, update the
// manifest, clear unused cache files, unload unused assets. Each runs its package's play mode.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetOperation.h"
#include "engine/assets/RemoteRequest.h"

namespace engine::assets {

class ResourcePackage;

// Base: waits while an initialization of the package is still running, and fails cleanly when the
// package was never initialized (or its initialization failed).
class PackageOperation : public AssetOperation {
 public:
  explicit PackageOperation(std::shared_ptr<ResourcePackage> package) : package_(std::move(package)) {}
  void Update() override;

 protected:
  virtual void Run() = 0;  // the package is initialized here
  // Completes with the error and logs it with the package name.
  void Fail(const std::string& error);
  std::shared_ptr<ResourcePackage> package_;
};

class InitializeOperation : public AssetOperation {
 public:
  explicit InitializeOperation(std::shared_ptr<ResourcePackage> package) : package_(std::move(package)) {}
  void Update() override;

 private:
  std::shared_ptr<ResourcePackage> package_;
};

// The package's current version: the content server's version file (host), the built-in one
// (offline), package.json (editor simulation).
class VersionOperation : public PackageOperation {
 public:
  VersionOperation(std::shared_ptr<ResourcePackage> package, int timeoutMs, std::optional<std::string> stamp)
      : PackageOperation(std::move(package)), timeoutMs_(timeoutMs), stamp_(std::move(stamp)) {}
  const std::string& packageVersion() const { return version_; }

 protected:
  void Run() override;

 private:
  int timeoutMs_;
  std::optional<std::string> stamp_;
  std::unique_ptr<RemoteVersionRequest> request_;
  std::string version_;
};

// Makes `version`'s manifest the active one. Host: the cached active manifest when it already is that
// version, else the server's, saved as active on success.
class ManifestOperation : public PackageOperation {
 public:
  ManifestOperation(std::shared_ptr<ResourcePackage> package, std::string version, int timeoutMs)
      : PackageOperation(std::move(package)), version_(std::move(version)), timeoutMs_(timeoutMs) {}
  // True when the manifest came from the server (not the cache or the built-in files).
  bool fetched() const { return fetched_; }

 protected:
  void Run() override;

 private:
  std::string version_;
  int timeoutMs_;
  bool fetched_ = false;
  std::unique_ptr<RemoteManifestRequest> request_;
};

// Host: removes the cached files the active manifest no longer lists. Other modes have no cache.
class ClearCacheOperation : public PackageOperation {
 public:
  using PackageOperation::PackageOperation;
  const std::vector<std::string>& removedFiles() const { return removed_; }

 protected:
  void Run() override;

 private:
  std::vector<std::string> removed_;
};

// Frees the loaded assets no handle holds and closes bundles none of the remaining assets need.
class UnloadUnusedOperation : public PackageOperation {
 public:
  using PackageOperation::PackageOperation;
  int freedCount() const { return freed_; }

 protected:
  void Run() override;

 private:
  int freed_ = 0;
};

}  // namespace engine::assets
