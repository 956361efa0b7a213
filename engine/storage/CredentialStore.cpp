/*
 * Keeps named secrets in memory, in a JSON file or in the desktop's secret service, behind one
 * interface. OpenDefault chooses between the service and the file, and Install makes a store the
 * one that Current returns. The file store loads its file on first use, answers reads from a map,
 * and writes the whole map back after a change, undoing the change when the write fails. The
 * secret service store keeps nothing itself and makes a blocking libsecret call for each
 * operation.
 */
#include "engine/storage/CredentialStore.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::storage {
namespace fs = std::filesystem;

namespace {
// Guards only the pointer to the installed store; the stores' own contents are used outside this
// lock.
std::mutex gMutex;
// Built on first use, so it does not depend on the order of static initialisation. Callers hold
// gMutex.
std::shared_ptr<CredentialStore>& CurrentStore() {
  static std::shared_ptr<CredentialStore> store = std::make_shared<MemoryCredentialStore>();
  return store;
}

const SecretSchema* Schema() {
  // The attribute name must match the "key" passed to each lookup, store and clear below. With
  // SECRET_SCHEMA_NONE the schema name is matched too, so changing either would leave stored items
  // unfound.
  static const SecretSchema schema = {
      "org.orvoland.Credential",
      SECRET_SCHEMA_NONE,
      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// libsecret's messages describe the bus or the service, never the secret passed in.
void LogSecretError(const char* action, GError* error) {
  Log::Error(std::string("credential store: ") + action + " failed in the secret service: " +
             (error && error->message ? error->message : "unknown error"));
  // Takes ownership of the error; callers must not touch it afterwards.
  if (error) g_error_free(error);
}
}  // namespace

// The choice is made once: if the service fails later, calls return false or nothing and do not
// switch to the file.
std::shared_ptr<CredentialStore> CredentialStore::OpenDefault(const fs::path& fallbackFolder) {
  if (SecretServiceCredentialStore::Available()) return std::make_shared<SecretServiceCredentialStore>();
  return std::make_shared<FileCredentialStore>(fallbackFolder);
}

// Hands back the previous store, so a caller can put it in place again.
std::shared_ptr<CredentialStore> CredentialStore::Install(std::shared_ptr<CredentialStore> store) {
  std::lock_guard lock(gMutex);
  auto old = CurrentStore();
  CurrentStore() = store ? std::move(store) : std::make_shared<MemoryCredentialStore>();
  return old;
}

CredentialStore& CredentialStore::Current() {
  std::lock_guard lock(gMutex);
  // The reference does not keep the store alive; it is valid only while the store stays installed
  // or someone else owns it.
  return *CurrentStore();
}

std::optional<std::string> MemoryCredentialStore::Get(const std::string& key) {
  auto it = secrets_.find(key);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}
bool MemoryCredentialStore::Set(const std::string& key, const std::string& secret) {
  secrets_[key] = secret;
  return true;
}
// A key that is not there counts as deleted, as in the other stores.
bool MemoryCredentialStore::Delete(const std::string& key) {
  secrets_.erase(key);
  return true;
}

// Touches no disk: the folder is prepared on the first Load. The file layer is held by reference
// and must outlive the store.
FileCredentialStore::FileCredentialStore(fs::path folder, FileLayer& files)
    : folder_(std::move(folder)), files_(files) {}

// Only a successful load is remembered, so a failed one is tried again on the next call. Until
// then Set and Delete refuse, which keeps an unreadable file from being replaced by an empty map.
bool FileCredentialStore::Load() {
  if (loaded_) return true;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // Tighten a folder that already existed with wider rights.
  if (ec || ::chmod(folder_.c_str(), 0700) != 0) {
    Log::Error("credential store: cannot prepare the private folder " + folder_.string());
    return false;
  }
  // What a write killed part of the way left holds secrets too: it goes before anything else is read.
  files_.RemoveStaleTemporaries(file());
  if (files_.Exists(file())) ::chmod(file().c_str(), 0600);
  // Quiet: a parser message could quote the file's text, which holds secrets.
  auto doc = LoadJsonObject(files_, file(), "credential store", /*quiet=*/true);
  if (!doc) return false;
  // Values that are not strings are skipped, and the next Write drops them: {"a": "x", "n": 5}
  // loads only "a".
  for (const auto& [key, value] : doc->items())
    if (value.is_string()) secrets_[key] = value.get<std::string>();
  loaded_ = true;
  return true;
}

bool FileCredentialStore::Write() {
  // Warns once per store object, at its first write; reading alone does not warn.
  if (!warned_) {
    warned_ = true;
    Log::Warning("credential store: no secret service is running; secrets are kept in " + file().string() +
                 ", readable by this user only");
  }
  nlohmann::json doc(secrets_);
  std::string error;
  // The replace handler puts a substitute character where a secret is not valid UTF-8; the default
  // handler would throw.
  if (!files_.WriteAtomically(file(), doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                              0600, &error)) {
    Log::Error("credential store: could not write " + file().string() + " (" + error + ")");
    return false;
  }
  return true;
}

std::optional<std::string> FileCredentialStore::Get(const std::string& key) {
  if (!Load()) return std::nullopt;
  auto it = secrets_.find(key);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}
bool FileCredentialStore::Set(const std::string& key, const std::string& secret) {
  if (!Load()) return false;
  auto old = secrets_.find(key);
  // Copied before the assignment below overwrites it, since the iterator points at the same entry.
  std::optional<std::string> previous;
  if (old != secrets_.end()) previous = old->second;
  secrets_[key] = secret;
  if (Write()) return true;
  // Memory follows the file, so a later read does not promise what was never stored.
  if (previous)
    secrets_[key] = *previous;
  else
    secrets_.erase(key);
  return false;
}
bool FileCredentialStore::Delete(const std::string& key) {
  if (!Load()) return false;
  auto it = secrets_.find(key);
  // Nothing to remove, so the file is not rewritten.
  if (it == secrets_.end()) return true;
  std::string previous = it->second;
  secrets_.erase(it);
  if (Write()) return true;
  secrets_[key] = previous;
  return false;
}

bool SecretServiceCredentialStore::Available() {
  // Without a session bus GLib would try to launch one; a headless run goes to the file store instead.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return false;
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  // An error here only means that the service is not usable, so it is freed without a log line.
  if (error) g_error_free(error);
  if (!service) return false;
  g_object_unref(service);
  return true;
}

std::optional<std::string> SecretServiceCredentialStore::Get(const std::string& key) {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
  // A null result without an error means that no such item exists, so the error is checked first.
  if (error) {
    LogSecretError("reading", error);
    return std::nullopt;
  }
  if (!secret) return std::nullopt;
  std::string value(secret);
  // libsecret's own free function clears the memory before releasing it, which a plain g_free
  // would not do.
  secret_password_free(secret);
  return value;
}

bool SecretServiceCredentialStore::Set(const std::string& key, const std::string& secret) {
  GError* error = nullptr;
  const std::string label = "Orvoland " + key;
  // Storing under the same key replaces the item that is there. The label is what a desktop's
  // password manager displays, so it carries the key and not the secret.
  secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                             &error, "key", key.c_str(), nullptr);
  if (error) {
    LogSecretError("storing", error);
    return false;
  }
  return true;
}

bool SecretServiceCredentialStore::Delete(const std::string& key) {
  GError* error = nullptr;
  // The call also returns false when nothing matched, so only the error decides and deleting an
  // absent key succeeds.
  secret_password_clear_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
  if (error) {
    LogSecretError("deleting", error);
    return false;
  }
  return true;
}

}  // namespace engine::storage
