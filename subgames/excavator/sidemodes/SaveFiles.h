#pragma once
// The save files of a side mode: each read whole and bounded in size, replaced atomically, and set aside
// (renamed, logged) when it exists but cannot be used, before anything writes its name again. A file that
// could not be set aside is never written over.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/FileLayer.h"

namespace orvo::excavator {

class SaveFiles {
 public:
  enum class State { Unchecked, Usable, Untouchable };
  // `what` opens every log line; a file larger than `maxBytes` is not one of these files.
  SaveFiles(std::string what, uintmax_t maxBytes) : what_(std::move(what)), maxBytes_(maxBytes) {}

  State state(const std::filesystem::path& path) const;
  // The file is to be read again before its next write.
  void Forget(const std::filesystem::path& path) { states_.erase(path); }

  // The file's bytes. None when it is missing ("No game saved!"; its name may be written) or cannot be read
  // (logged and set aside).
  std::optional<std::string> Read(const std::filesystem::path& path);
  // For a file read but not usable: logs why and renames it aside.
  void SetAside(const std::filesystem::path& path, const std::string& why);
  // Replaces the file; false (logged) when it must not be written over or the write failed.
  bool Write(const std::filesystem::path& path, std::string_view bytes);

  // The file operations these files go through (tests fail writes through their own).
  void UseFiles(engine::storage::FileLayer& files) { files_ = &files; }

 private:
  std::string what_;
  uintmax_t maxBytes_;
  engine::storage::FileLayer* files_ = &engine::storage::FileLayer::Default();
  std::map<std::filesystem::path, State> states_;
};

}  // namespace orvo::excavator
