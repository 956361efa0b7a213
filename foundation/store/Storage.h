#pragma once
// The one persistent key-value store of the app: strings, 32-bit ints, floats and bools kept in memory,
// loaded once from the stored settings and written back in chunks only when saved after a change.
#include <cstdint>
#include <string>

#include "foundation/store/StorageChunks.h"

namespace engine::storage {
class SettingsBackend;
}

namespace Dox44::Utils::WXStorage {

class Storage {
 public:
  // The store of the running app, made and loaded on first access.
  static Storage& Instance();

  // A store over the given settings (null: the installed stored settings at each call). Loads at once.
  explicit Storage(engine::storage::SettingsBackend* settings = nullptr);

  std::string GetString(const std::string& key, const std::string& defaultValue = "");
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  float GetFloat(const std::string& key, float defaultValue = 0.0f);
  bool GetBool(const std::string& key, bool defaultValue = false);
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetBool(const std::string& key, bool value);
  bool HasKey(const std::string& key) const;
  // Removes the key from the first kind that holds it; a removal is saved with the next save.
  void DeleteKey(const std::string& key);
  void SaveStorage();

  bool changed() const { return _changed; }
  const Dox44WXCDetailData& content() const { return _content; }

 private:
  engine::storage::SettingsBackend& Settings() const;
  void Load();

  engine::storage::SettingsBackend* settings_ = nullptr;
  Dox44WXCDetailData _content;
  bool _changed = false;
};

}  // namespace Dox44::Utils::WXStorage
