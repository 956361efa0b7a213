#pragma once
// The save-game store: typed values by key (text, bool, 32- and 64-bit integers, float; enumerations as
// their 32-bit number) kept in one default file. The facade is process-wide like StoredSettings; the app
// installs the file backend, tests an in-memory one.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/storage/FileLayer.h"
#include "engine/storage/JsonValueFile.h"

namespace engine::storage {

using SaveValue = std::variant<std::string, bool, int32_t, int64_t, float>;

class SaveGameBackend {
 public:
  virtual ~SaveGameBackend() = default;
  virtual std::optional<SaveValue> Get(const std::string& key) const = 0;
  virtual void Set(const std::string& key, SaveValue value) = 0;
  virtual bool Has(const std::string& key) const = 0;
  virtual void Delete(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // True once the default file has been written (or was found at start).
  virtual bool FileExists() const = 0;
  // Writes pending changes; false (and a log line) when the write failed.
  virtual bool Save() = 0;
};

class MemorySaveGameBackend : public SaveGameBackend {
 public:
  std::optional<SaveValue> Get(const std::string& key) const override;
  void Set(const std::string& key, SaveValue value) override;
  bool Has(const std::string& key) const override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  bool FileExists() const override { return fileExists; }
  bool Save() override;
  bool fileExists = false;  // set by Save, or by a test that starts from a "present" file
  int saveCount = 0;

 private:
  std::map<std::string, SaveValue> values_;
};

// Keeps the values in one JSON file (by default "savegame.json" in the persistent data folder), read once
// when the backend is made and rewritten atomically by Save.
class FileSaveGameBackend : public SaveGameBackend {
 public:
  static constexpr const char* kFileName = "savegame.json";

  explicit FileSaveGameBackend(std::filesystem::path file, FileLayer& files = FileLayer::Default());
  std::optional<SaveValue> Get(const std::string& key) const override;
  void Set(const std::string& key, SaveValue value) override;
  bool Has(const std::string& key) const override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  bool FileExists() const override;
  bool Save() override;
  // Every key held (also those of entries kept unread), in ascending order.
  std::vector<std::string> Keys() const { return file_.Keys(); }
  const std::filesystem::path& path() const { return file_.path(); }

 private:
  JsonValueFile<SaveValue> file_;
};

class SaveGameStore {
 public:
  static std::string GetText(const std::string& key, const std::string& defaultValue = "");
  static bool GetBool(const std::string& key, bool defaultValue = false);
  // Integer reads accept either width when the stored number fits.
  static int32_t GetInt32(const std::string& key, int32_t defaultValue = 0);
  static int64_t GetInt64(const std::string& key, int64_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  template <typename E>
  static E GetEnum(const std::string& key, E defaultValue) {
    static_assert(std::is_enum_v<E>);
    return static_cast<E>(GetInt32(key, static_cast<int32_t>(defaultValue)));
  }

  static void SetText(const std::string& key, const std::string& value);
  static void SetBool(const std::string& key, bool value);
  static void SetInt32(const std::string& key, int32_t value);
  static void SetInt64(const std::string& key, int64_t value);
  static void SetFloat(const std::string& key, float value);
  template <typename E>
  static void SetEnum(const std::string& key, E value) {
    static_assert(std::is_enum_v<E>);
    SetInt32(key, static_cast<int32_t>(value));
  }

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool DefaultFileExists();
  static bool Save();

  // Installs the backend every call goes to; returns the previous one. Null installs a fresh in-memory one.
  static std::shared_ptr<SaveGameBackend> Install(std::shared_ptr<SaveGameBackend> backend);
  static SaveGameBackend& Backend();
};

}  // namespace engine::storage
