#pragma once
// Snapshots of the persistent values: every persistent value made reports its store key and value
// type here; the current values of all of them can be saved into a named JSON file in the folder
// "PowerSchedule" of the persistent data folder, listed, and loaded back into the persistent store.
//
// A snapshot file: {"Name": ..., "Timestamp": ..., "Schedule": [{"Key": ..., "Type": ..., "Value": ...}]},
// compact, members in that order; values as text (floats in the invariant form, "True"/"False").
// Snapshot names are plain file names: a name with a path separator or ".." is refused.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/store/PersistenceData.h"

namespace orvo::services {

enum class PowerScheduleDataType { String = 0, Float = 1, Int = 2, Bool = 3 };

struct PowerScheduleHead {
  std::string Key;
  PowerScheduleDataType Type = PowerScheduleDataType::String;
};

class PowerScheduleHeadList {
 public:
  std::vector<PowerScheduleHead> Heads;
  // False when the key was recorded already (its first type stays).
  bool Add(const std::string& key, PowerScheduleDataType type);
  void Clear();

 private:
  std::map<std::string, size_t> _keyToHead;
};

class PSPersistenceDataConstructor : public Dox44::Utils::IPersistenceConstructor {
 public:
  void DoConstructor(const std::string& key, std::type_index type) override;
  static PowerScheduleDataType GetType(std::type_index type);
};

class PowerSchedule {
 public:
  static constexpr const char* FolderName = "PowerSchedule";

  // Installs the recorder as the persistent values' constructor hook.
  static void Init();
  static void RegisterKey(const std::string& key, PowerScheduleDataType type);
  static const PowerScheduleHeadList& HeadList();
  static void ClearHeads();  // tests

  // Names of the saved snapshots (the folder is made when missing).
  static std::vector<std::string> GetAllSchedule();
  // Writes the snapshot and returns its text; "" (and a log line) when the name is refused or the
  // file cannot be written (an older file of that name then stays as it was).
  static std::string Save(const std::string& scheduleName);
  // Reads a saved snapshot and applies it; false when the name is refused, the file is missing or it
  // does not apply. Nothing is created.
  static bool Load(const std::string& scheduleName);
  static bool LoadByJson(const std::string& jsonValue);

  static bool IsValidName(const std::string& scheduleName);
  static std::filesystem::path Folder();
  // Invariant float text: the shortest form that reads back to the same float.
  static std::string FloatText(float value);
};

}  // namespace orvo::services
