#pragma once
// Protected storage for secrets such as the sign-in token. On a desktop with a secret service (libsecret)
// the secrets live there; otherwise in a file only the owner can read (mode 0600 in a 0700 folder), with a
// warning once. Tests use the in-memory store. No secret is ever written to the log.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/storage/FileLayer.h"

namespace engine::storage {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual std::optional<std::string> Get(const std::string& key) = 0;
  // Stores at once; false (and a log line without the secret) when it could not.
  virtual bool Set(const std::string& key, const std::string& secret) = 0;
  virtual bool Delete(const std::string& key) = 0;

  // The secret service when one answers on the session bus, else the owner-only file in `fallbackFolder`.
  static std::shared_ptr<CredentialStore> OpenDefault(const std::filesystem::path& fallbackFolder);

  // The process-wide store (in-memory until the runtime installs another). Null installs a fresh in-memory
  // one.
  static std::shared_ptr<CredentialStore> Install(std::shared_ptr<CredentialStore> store);
  static CredentialStore& Current();
};

class MemoryCredentialStore : public CredentialStore {
 public:
  std::optional<std::string> Get(const std::string& key) override;
  bool Set(const std::string& key, const std::string& secret) override;
  bool Delete(const std::string& key) override;

 private:
  std::map<std::string, std::string> secrets_;
};

// The fallback: "credentials.json" in `folder`, which is created (or tightened) to mode 0700.
class FileCredentialStore : public CredentialStore {
 public:
  static constexpr const char* kFileName = "credentials.json";

  explicit FileCredentialStore(std::filesystem::path folder, FileLayer& files = FileLayer::Default());
  std::optional<std::string> Get(const std::string& key) override;
  bool Set(const std::string& key, const std::string& secret) override;
  bool Delete(const std::string& key) override;
  std::filesystem::path file() const { return folder_ / kFileName; }

 private:
  bool Load();
  bool Write();

  std::filesystem::path folder_;
  FileLayer& files_;
  std::map<std::string, std::string> secrets_;
  bool loaded_ = false;
  bool warned_ = false;
};

// The desktop secret service through libsecret; each key is one item of the default collection.
class SecretServiceCredentialStore : public CredentialStore {
 public:
  // True when a secret service answers on the session bus (never starts one on a headless machine).
  static bool Available();
  std::optional<std::string> Get(const std::string& key) override;
  bool Set(const std::string& key, const std::string& secret) override;
  bool Delete(const std::string& key) override;
};

}  // namespace engine::storage
