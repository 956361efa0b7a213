#pragma once
// The chunked layout of the persistent store in the engine's stored settings: one chunk holds the four
// typed maps and is written as compact JSON whose members are themselves JSON texts of {keys, values}.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine::storage {
class SettingsBackend;
}

namespace Dox44::Utils::WXStorage {

// One chunk; also the merged content of the whole store.
class Dox44WXCDetailData {
 public:
  int TotalSize = 0;  // entry measure placed here while splitting; not stored
  std::string StringStorageStr, IntStorageStr, FloatStorageStr, BoolStorageStr;
  std::map<std::string, std::string> StringStorages;
  std::map<std::string, int32_t> IntStorages;
  std::map<std::string, float> FloatStorages;
  std::map<std::string, bool> BoolStorages;

  bool HasKey(const std::string& key) const;
  // Removes the key from the first map holding it (string, int, float, bool); true when one did.
  bool DeleteKey(const std::string& key);
  size_t GetTotalRowCount() const;
  void FillToString();
  // Rebuilds the maps from the inner texts; false (after a log line) when a text was damaged.
  bool ReadStorage();
  // The chunk JSON of the four inner texts, and its inverse (false on damaged text).
  std::string ToChunkJson() const;
  bool FromChunkJson(const std::string& text);
};

class Dox44WXCGrowableData {
 public:
  static constexpr int MaxLength = 943104;  // 0xE6400, 921 KiB per chunk
  static constexpr const char* LenghtKey = "Dox44WXCGrowableData_Lenght";

  std::vector<Dox44WXCDetailData> DetailDataSplit;

  // The last chunk when it can take an entry of `length`, else a new one appended.
  Dox44WXCDetailData& GetLastAvailableDataSet(int length);
  static std::string GetDetailDataKey(int index);
  void ReadFormStorage(engine::storage::SettingsBackend& settings);
  void SaveToStorage(engine::storage::SettingsBackend& settings);
};

class Dox44WXCDataHandler {
 public:
  static Dox44WXCGrowableData SplitData(const Dox44WXCDetailData& detail);
  static Dox44WXCDetailData MergeData(const Dox44WXCGrowableData& growable);
};

// Entry measure: UTF-8 bytes of the key plus those of the value's text.
class Dox44WXCLengthWatch {
 public:
  static int GetDataLength(const std::pair<const std::string, std::string>& entry);
  static int GetDataLength(const std::pair<const std::string, int32_t>& entry);
  static int GetDataLength(const std::pair<const std::string, float>& entry);
  static int GetDataLength(const std::pair<const std::string, bool>& entry);
};

// Text of a float as stored and measured: the shortest digits that read back to the same float.
std::string FloatText(float value);

// Serialisable mirror of one map: parallel key and value lists.
template <class TKey, class TValue>
class Serialization {
 public:
  std::vector<TKey> keys;
  std::vector<TValue> values;
  std::map<TKey, TValue> target;

  Serialization() = default;
  explicit Serialization(std::map<TKey, TValue> map) : target(std::move(map)) {
    for (auto& [k, v] : target) {
      keys.push_back(k);
      values.push_back(v);
    }
  }
  // Rebuilds `target` from the lists: the first min(keys, values) pairs in order.
  void OnAfterDeserialize() {
    target.clear();
    const size_t n = std::min(keys.size(), values.size());
    for (size_t i = 0; i < n; ++i) target[keys[i]] = values[i];
  }
  const std::map<TKey, TValue>& ToDictionary() const { return target; }
};

// Serialisable wrapper of one list, written under "target".
template <class T>
class SerializationList {
 public:
  std::vector<T> target;
  const std::vector<T>& ToList() const { return target; }
};

}  // namespace Dox44::Utils::WXStorage
