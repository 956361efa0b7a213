#pragma once
// Stored settings: small typed values (int, float, string) by key, kept by a backend.
// The facade is process-wide; the app installs the file backend, tests an in-memory one.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/storage/FileLayer.h"
#include "engine/storage/JsonValueFile.h"

namespace engine::storage {

using SettingValue = std::variant<int, float, std::string>;

class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  virtual std::optional<SettingValue> Get(const std::string& key) const = 0;
  virtual void Set(const std::string& key, SettingValue value) = 0;
  virtual bool Has(const std::string& key) const = 0;
  // Whether the key holds an entry, also one kept unread because it cannot be used as a value.
  virtual bool Holds(const std::string& key) const { return Has(key); }
  // Moves the entry under `from` as it is to `to` (replacing what `to` held); false when `from` holds none.
  virtual bool Rename(const std::string& from, const std::string& to);
  virtual void Delete(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Every key held, in ascending order.
  virtual std::vector<std::string> Keys() const = 0;
  // Writes pending changes; false (and a log line) when the write failed.
  virtual bool Save() = 0;
};

class MemorySettingsBackend : public SettingsBackend {
 public:
  std::optional<SettingValue> Get(const std::string& key) const override;
  void Set(const std::string& key, SettingValue value) override;
  bool Has(const std::string& key) const override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;
  bool Save() override;
  int saveCount = 0;  // how often Save ran, for tests
  const std::map<std::string, SettingValue>& values() const { return values_; }

 private:
  std::map<std::string, SettingValue> values_;
};

// Keeps the values in one JSON file (by default "settings.json" in the persistent data folder). The file is
// read once when the backend is made; Save rewrites it atomically when something changed.
class FileSettingsBackend : public SettingsBackend {
 public:
  static constexpr const char* kFileName = "settings.json";

  explicit FileSettingsBackend(std::filesystem::path file, FileLayer& files = FileLayer::Default());
  std::optional<SettingValue> Get(const std::string& key) const override;
  void Set(const std::string& key, SettingValue value) override;
  bool Has(const std::string& key) const override;
  bool Holds(const std::string& key) const override;
  bool Rename(const std::string& from, const std::string& to) override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;
  bool Save() override;
  const std::filesystem::path& path() const { return file_.path(); }

 private:
  JsonValueFile<SettingValue> file_;
};

class StoredSettings {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static std::vector<std::string> Keys();
  static bool Save();

  // Installs the backend every call goes to; returns the previous one.
  static std::shared_ptr<SettingsBackend> Install(std::shared_ptr<SettingsBackend> backend);
  static SettingsBackend& Backend();
};

}  // namespace engine::storage
