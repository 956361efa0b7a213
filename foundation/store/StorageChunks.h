#pragma once
// The chunked layout of the persistent store in the engine's stored settings: one chunk holds the four
// typed maps and is written as compact JSON whose members are themselves JSON texts of {keys, values}.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::storage {
class SettingsBackend;
}

namespace Dox44::Utils::WXStorage {

// An entry of a loaded chunk that the code cannot use (a value of another kind, a number out of range,
// a key that is no string). It is kept as the JSON texts it was read from and written back as it is, so
// that a save never drops what the store could not read.
struct Dox44WXCKeptEntry {
  std::optional<std::string> key;  // the key, when it is a string
  std::string keyJson;
  std::string valueJson;
};

// One chunk; also the merged content of the whole store.
class Dox44WXCDetailData {
 public:
  int TotalSize = 0;  // entry measure placed here while splitting; not stored
  std::string StringStorageStr, IntStorageStr, FloatStorageStr, BoolStorageStr;
  std::map<std::string, std::string> StringStorages;
  std::map<std::string, int32_t> IntStorages;
  std::map<std::string, float> FloatStorages;
  std::map<std::string, bool> BoolStorages;
  // Entries of each kind kept as they were read; a key here is never also in that kind's map after a
  // load, and a setter of the key replaces the kept entry.
  std::vector<Dox44WXCKeptEntry> StringKept, IntKept, FloatKept, BoolKept;

  bool HasKey(const std::string& key) const;
  // Removes the key from the first map holding it (string, int, float, bool); true when one did.
  bool DeleteKey(const std::string& key);
  size_t GetTotalRowCount() const;
  void FillToString();
  // Rebuilds the maps from the inner texts; false (after a log line) when a text is not valid JSON or not
  // of the {keys, values} layout. Entries of the wrong kind are kept (logged once, naming `where`).
  bool ReadStorage(const std::string& where = "a chunk");
  // The chunk JSON of the four inner texts, and its inverse (false on damaged text or a member of the
  // four that is not a string).
  std::string ToChunkJson() const;
  bool FromChunkJson(const std::string& text);
};

class Dox44WXCGrowableData {
 public:
  static constexpr int MaxLength = 943104;  // 0xE6400, 921 KiB per chunk
  static constexpr const char* LenghtKey = "Dox44WXCGrowableData_Lenght";

  std::vector<Dox44WXCDetailData> DetailDataSplit;
  bool setAside = false;  // the last read renamed the store's keys aside

  // The last chunk when it can take an entry of `length`, else a new one appended.
  Dox44WXCDetailData& GetLastAvailableDataSet(int length);
  static std::string GetDetailDataKey(int index);
  // Loads the chunks. A store that cannot be read as a whole (a count that is no integer or cannot be read,
  // negative, or 0 with chunks present; a chunk that is not valid JSON) has its keys renamed to
  // "<key>.corrupt" before anything can write them, with an error line; a negative count or one of 0 then
  // loads nothing, while a count of the wrong kind or a damaged chunk loads every chunk present that reads.
  // The count is bounded by the chunks present.
  void ReadFormStorage(engine::storage::SettingsBackend& settings);
  void SaveToStorage(engine::storage::SettingsBackend& settings);
};

class Dox44WXCDataHandler {
 public:
  static Dox44WXCGrowableData SplitData(const Dox44WXCDetailData& detail);
  // Writes the store to the settings exactly as SplitData followed by SaveToStorage would, without copying
  // the entries into chunks first.
  static void SaveSplit(const Dox44WXCDetailData& detail, engine::storage::SettingsBackend& settings);
  static Dox44WXCDetailData MergeData(const Dox44WXCGrowableData& growable);
  // The same, taking the chunks' entries instead of copying them.
  static Dox44WXCDetailData MergeData(Dox44WXCGrowableData&& growable);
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
