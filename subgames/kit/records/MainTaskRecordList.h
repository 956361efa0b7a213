#pragma once
// The list of finished pages that every progress record holds, with its load, query, record and save
// steps. `Entry` has a public key member and `Finished`, names the key type `KeyType`, and offers
// `Key()`/`SetKey()`/`Usable()` (false for an entry kept as read, which no key matches); its JSON form comes from to_json(ordered_json&)/from_json(json&).
//
// The list is written only once it has been loaded from a file that may be written over: a record made
// before the load stays in memory, and a file that could not be read or set aside is never replaced.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::kit {

template <class Entry>
class MainTaskRecordList {
 public:
  using Key = typename Entry::KeyType;

  const std::vector<Entry>& Entries() const { return entries_; }
  bool IsLoaded() const { return loaded_; }

  // Replaces the list with the file's content (empty for a missing or damaged file).
  void Load(const std::string& path, bool quiet = false) {
    ProgressFileState state = ProgressFileState::Missing;
    entries_ = ProgressFiles::OpenJson<std::vector<Entry>>(path, &state, quiet);
    loaded_ = true;
    writable_ = MayWriteAfter(state);
    const auto unusable = std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.Usable(); });
    if (unusable > 0)
      engine::Log::Warning("Progress " + path + ": " + std::to_string(unusable) +
                           " entries have a key no page has; they are kept as they are");
  }

  // `Finished` of the first entry with the key; false when there is none.
  bool IsFinished(const Key& key) const {
    for (const auto& entry : entries_) {
      if (entry.Usable() && entry.Key() == key) return entry.Finished;
    }
    return false;
  }

  // Sets (or appends) the key's entry, then saves the whole list.
  void SetFinished(const std::string& path, const Key& key, bool finished, bool quiet = false) {
    bool found = false;
    for (auto& entry : entries_) {
      if (entry.Usable() && entry.Key() == key) {
        entry.Finished = finished;
        found = true;
        break;
      }
    }
    if (!found) {
      Entry entry;
      entry.SetKey(key);
      entry.Finished = finished;
      entries_.push_back(std::move(entry));
    }
    Save(path, quiet);
  }

  // False when nothing was written (not loaded yet, the old file must stay, or the write failed).
  bool Save(const std::string& path, bool quiet = false) const {
    if (!writable_) {
      if (loaded_) {
        engine::Log::Error("Progress " + path + " is not saved: the damaged file there is kept");
      } else {
        engine::Log::Warning("Progress " + path + " is not saved: it has not been loaded yet");
      }
      return false;
    }
    return ProgressFiles::SaveJson(path, entries_, quiet);
  }

 private:
  std::vector<Entry> entries_;
  bool loaded_ = false;
  bool writable_ = false;  // loaded, from a file that may be written over
};

// Entry keyed by a page number (member "SceneID").
struct SceneIdEntry {
  using KeyType = int32_t;
  int32_t SceneID = 0;
  bool Finished = false;
  // The entry as read when its SceneID is a number no page can have (a fraction, or out of the 32-bit
  // range): it is written back as it is and never matches a key.
  std::optional<nlohmann::json> asRead;
  int32_t Key() const { return SceneID; }
  void SetKey(int32_t key) { SceneID = key; }
  bool Usable() const { return !asRead; }
};

// Entry keyed by a page key string (member "SceneName").
struct SceneNameEntry {
  using KeyType = std::string;
  std::string SceneName;
  bool Finished = false;
  bool Usable() const { return true; }
  const std::string& Key() const { return SceneName; }
  void SetKey(const std::string& key) { SceneName = key; }
};

void to_json(nlohmann::ordered_json& json, const SceneIdEntry& entry);
void from_json(const nlohmann::json& json, SceneIdEntry& entry);
void to_json(nlohmann::ordered_json& json, const SceneNameEntry& entry);
void from_json(const nlohmann::json& json, SceneNameEntry& entry);

}  // namespace orvo::kit
