#pragma once
// Typed values by key kept in one JSON file: what the file backends of the stored settings and of the
// save-game store have in common. The file is read once, when the object is made; an entry that `decode`
// cannot read is kept as the JSON text it was read as and written back as that text until its key is set or
// deleted. Save rewrites the file atomically when something changed, and never writes over a file that
// could not be read. `what` names the store in log lines.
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
  // Reads an entry; it may take what it keeps out of `entry` (the parsed file is dropped afterwards).
  using Decoder = std::optional<Value> (*)(nlohmann::json& entry);
  // Appends the entry's JSON text for the value.
  using Encoder = void (*)(const Value& value, std::string& out);

  JsonValueFile(std::filesystem::path path, FileLayer& files, std::string what, Decoder decode,
                Encoder encode)
      : path_(std::move(path)), files_(files), what_(std::move(what)), encode_(encode) {
    files_.RemoveStaleTemporaries(path_);
    auto doc = LoadJsonObject(files_, path_, what_);
    if (!doc) return;
    loaded_ = true;
    for (auto& [key, entry] : doc->items()) {
      if (auto value = decode(entry))
        values_.emplace(key, std::move(*value));
      else
        kept_.emplace(key, entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    if (!kept_.empty())
      Log::Warning(what_ + ": " + std::to_string(kept_.size()) + " entries of " + path_.string() +
                   " cannot be read (first \"" + kept_.begin()->first + "\"); they are kept as they are");
  }

  std::optional<Value> Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void Set(const std::string& key, Value value) {
    values_.insert_or_assign(key, std::move(value));
    kept_.erase(key);
    dirty_ = true;
  }
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  // Whether the key holds an entry, readable or kept as it was.
  bool Holds(const std::string& key) const { return values_.count(key) != 0 || kept_.count(key) != 0; }
  void Delete(const std::string& key) { dirty_ = values_.erase(key) != 0 || kept_.erase(key) != 0 || dirty_; }
  void DeleteAll() {
    dirty_ = dirty_ || !values_.empty() || !kept_.empty();
    values_.clear();
    kept_.clear();
  }
  // Moves the entry under `from`, readable or kept, to `to` (replacing what `to` held); false when `from`
  // holds none.
  bool Rename(const std::string& from, const std::string& to) {
    if (from == to) return Holds(from);
    if (auto it = values_.find(from); it != values_.end()) {
      Value value = std::move(it->second);
      values_.erase(it);
      kept_.erase(to);
      values_.insert_or_assign(to, std::move(value));
    } else if (auto kept = kept_.find(from); kept != kept_.end()) {
      std::string text = std::move(kept->second);
      kept_.erase(kept);
      values_.erase(to);
      kept_.insert_or_assign(to, std::move(text));
    } else {
      return false;
    }
    dirty_ = true;
    return true;
  }
  // Every key, in ascending order; entries kept unread are held too, so that a caller removing keys by
  // name sees them.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size() + kept_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    for (const auto& entry : kept_) keys.push_back(entry.first);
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
    const std::string text = Text();
    std::string error;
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
  // The file's text: one object, members in ascending key order (a key is never both read and kept).
  std::string Text() const {
    std::string out;
    out += '{';
    auto value = values_.begin();
    auto kept = kept_.begin();
    bool first = true;
    while (value != values_.end() || kept != kept_.end()) {
      if (!first) out += ',';
      first = false;
      if (kept == kept_.end() || (value != values_.end() && value->first < kept->first)) {
        AppendJsonString(out, value->first);
        out += ':';
        encode_(value->second, out);
        ++value;
      } else {
        AppendJsonString(out, kept->first);
        out += ':';
        out += kept->second;
        ++kept;
      }
    }
    out += '}';
    return out;
  }

  std::filesystem::path path_;
  FileLayer& files_;
  std::string what_;
  Encoder encode_;
  std::map<std::string, Value> values_;
  std::map<std::string, std::string> kept_;  // entries that could not be read, as their JSON text
  bool dirty_ = false;
  bool loaded_ = false;  // false when the file could not be read: it is then never overwritten
};

}  // namespace engine::storage
