#pragma once
// Typed values by key kept in one JSON file: what the file backends of the stored settings and of the
// save-game store have in common. The file is read once, when the object is made; an entry that `decode`
// cannot read is kept as it was and written back until its key is set or deleted. Save rewrites the file
// atomically when something changed, and never writes over a file that could not be read. `what` names
// the store in log lines.
#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/FileLayer.h"

namespace engine::storage {

template <class Value>
class JsonValueFile {
 public:
  using Decoder = std::optional<Value> (*)(const nlohmann::json& entry);
  using Encoder = nlohmann::json (*)(const Value& value);

  JsonValueFile(std::filesystem::path path, FileLayer& files, std::string what, Decoder decode,
                Encoder encode)
      : path_(std::move(path)), files_(files), what_(std::move(what)), encode_(encode) {
    files_.RemoveStaleTemporaries(path_);
    auto doc = LoadJsonObject(files_, path_, what_);
    if (!doc) return;
    loaded_ = true;
    for (const auto& [key, entry] : doc->items()) {
      if (auto value = decode(entry))
        values_[key] = std::move(*value);
      else
        kept_[key] = entry;
    }
    if (!kept_.empty())
      Log::Warning(what_ + ": " + std::to_string(kept_.size()) + " entries of " + path_.string() +
                   " cannot be read (first \"" + kept_.begin().key() + "\"); they are kept as they are");
  }

  std::optional<Value> Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void Set(const std::string& key, Value value) {
    values_[key] = std::move(value);
    kept_.erase(key);
    dirty_ = true;
  }
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  void Delete(const std::string& key) { dirty_ = values_.erase(key) != 0 || kept_.erase(key) != 0 || dirty_; }
  void DeleteAll() {
    dirty_ = dirty_ || !values_.empty() || !kept_.empty();
    values_.clear();
    kept_ = nlohmann::json::object();
  }
  // Every key, in ascending order; entries kept unread are held too, so that a caller removing keys by
  // name sees them.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size() + kept_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    for (const auto& entry : kept_.items()) {
      if (values_.count(entry.key()) == 0) keys.push_back(entry.key());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  bool FileExists() const { return files_.Exists(path_); }
  // Writes pending changes; false (and a log line) when the write failed.
  bool Save() {
    if (!dirty_) return true;
    if (!loaded_) {
      Log::Error(what_ + ": not saved, " + path_.string() + " could not be read and is kept");
      return false;
    }
    nlohmann::json doc = kept_;
    for (const auto& [key, value] : values_) doc[key] = encode_(value);
    std::string error;
    const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!files_.WriteAtomically(path_, text, 0644, &error)) {
      Log::Error(what_ + ": could not write " + path_.string() + " (" + error +
                 "); the previous file is kept");
      return false;
    }
    dirty_ = false;
    return true;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  FileLayer& files_;
  std::string what_;
  Encoder encode_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool loaded_ = false;  // false when the file could not be read: it is then never overwritten
  nlohmann::json kept_ = nlohmann::json::object();
};

}  // namespace engine::storage
