#pragma once
// The read and save routines of the sub-games' progress and save files under WritablePath.
//
// Files are UTF-8 JSON written compactly with members in field order (nlohmann::ordered_json: a saved
// type provides to_json(nlohmann::ordered_json&, const T&) and from_json(const nlohmann::json&, T&)).
// Characters outside ASCII are written as themselves. A save replaces the file atomically; opening a file
// first removes the temporaries a save killed part of the way left beside it. A file that exists but
// cannot be read or parsed (or nests deeper than a store file may) is logged and renamed to "<name>.corrupt" before anything writes
// that name again; when even that fails the caller is told not to write over it.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/kernel/Log.h"

namespace orvo::kit {

enum class ProgressFileState {
  Missing,     // no file: a new empty value
  Loaded,      // read and parsed
  SetAside,    // damaged, renamed to "<name>.corrupt"; a new empty value
  Unreadable,  // damaged or unreadable and still in place: do not write over it
};

// True when a value read with this outcome may be saved over the file.
inline bool MayWriteAfter(ProgressFileState state) { return state != ProgressFileState::Unreadable; }

class ProgressFiles {
 public:
  // The persistent data folder followed by "/GameFiles", computed on every call.
  static std::string WritablePath();

  // The whole text, or none for an empty path, a missing file or a failed read (logged unless quiet).
  static std::optional<std::string> SafeReadAllText(const std::string& inFile, bool quiet = false);

  template <class T>
  static T OpenJson(const std::string& path, ProgressFileState* state = nullptr, bool quiet = false) {
    ProgressFileState outcome = ProgressFileState::Missing;
    T value{};
    std::optional<std::string> text;
    RemoveStaleTemporaries(path);
    if (!Exists(path)) {
      outcome = ProgressFileState::Missing;
    } else if (!(text = SafeReadAllText(path, quiet))) {
      outcome = SetAside(path, "cannot be read");
    } else if (TooDeep(*text)) {
      outcome = SetAside(path, "nested too deep");
    } else {
      try {
        nlohmann::json::parse(*text).get_to(value);
        outcome = ProgressFileState::Loaded;
        if (!quiet) OrvoFramework::Log::Info("成功读取对象 {0}", path);
      } catch (const std::exception& e) {
        value = T{};
        outcome = SetAside(path, e.what());
      }
    }
    if (state != nullptr) *state = outcome;
    return value;
  }

  // Writes `data` as the file's whole new content; false after "存储失败----" on the engine's error log.
  template <class T>
  static bool SaveJson(const std::string& path, const T& data, bool quiet = false) {
    std::string text;
    try {
      const nlohmann::ordered_json value = data;
      text = value.dump();
    } catch (const std::exception& e) {
      ReportSaveFailure(e.what());
      return false;
    }
    return WriteText(path, text, quiet);
  }

  static bool WriteText(const std::string& path, const std::string& text, bool quiet = false);

 private:
  static bool Exists(const std::string& path);
  // Deletes what a save killed part of the way left beside the file (its atomic write's temporaries).
  static void RemoveStaleTemporaries(const std::string& path);
  // Whether the text nests deeper than the code that walks and writes a document may recurse.
  static bool TooDeep(const std::string& text);
  static ProgressFileState SetAside(const std::string& path, const std::string& why);
  static void ReportSaveFailure(const std::string& why);
};

// The first member named `name`, matched without regard to letter case as the reader of these files
// always has; none when absent.
const nlohmann::json* FindMember(const nlohmann::json& object, const std::string& name);

// Raises std::invalid_argument "<what> is not a JSON object" unless the value is one.
void RequireObject(const nlohmann::json& json, const char* what);

template <class V>
void ReadMember(const nlohmann::json& object, const std::string& name, V& field) {
  if (const auto* member = FindMember(object, name); member != nullptr && !member->is_null()) member->get_to(field);
}

}  // namespace orvo::kit
