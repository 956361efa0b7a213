/*
 * Guards save files by remembering a state for each path. Read decides whether a file is usable,
 * missing or has to be set aside, and Write refuses only paths whose damaged file could not be
 * moved. A path with no entry counts as Unchecked, which is also what Forget returns it to.
 */
#include "subgames/excavator/sidemodes/SaveFiles.h"

#include "engine/core/Log.h"

namespace orvo::excavator {

SaveFiles::State SaveFiles::state(const std::filesystem::path& path) const {
  const auto found = states_.find(path);
  return found == states_.end() ? State::Unchecked : found->second;
}

std::optional<std::string> SaveFiles::Read(const std::filesystem::path& path) {
  // Leftover temporaries are cleared only on a path's first read, or the first after Forget.
  if (state(path) == State::Unchecked) files_->RemoveStaleTemporaries(path);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // Checked before reading, so an oversized file is never loaded. If the size cannot be had, as
  // for a missing file, Read below settles the case.
  if (!ec && size > maxBytes_) {
    SetAside(path, "too large");
    return std::nullopt;
  }
  engine::storage::ReadResult read = files_->Read(path);
  if (read.status == engine::storage::ReadStatus::Missing) {
    states_[path] = State::Usable;
    engine::Log::Info("No game saved!");
    return std::nullopt;
  }
  if (read.status == engine::storage::ReadStatus::Failed) {
    SetAside(path, read.error);
    return std::nullopt;
  }
  states_[path] = State::Usable;
  return std::move(read.bytes);
}

void SaveFiles::SetAside(const std::filesystem::path& path, const std::string& why) {
  engine::Log::Error(what_ + ": the save file cannot be used (" + why + "); set aside as " +
                     path.filename().string() + ".corrupt");
  const bool moved = files_->SetAside(path);
  // Once the damaged file is renamed its name is free for a new save; otherwise Write is blocked
  // for this path.
  states_[path] = moved ? State::Usable : State::Untouchable;
  if (!moved) engine::Log::Error(what_ + ": the damaged file stays; nothing is saved");
}

bool SaveFiles::Write(const std::filesystem::path& path, std::string_view bytes) {
  if (state(path) == State::Untouchable) {
    engine::Log::Error(what_ + ": not saved over a damaged file");
    return false;
  }
  std::string error;
  if (!files_->WriteAtomically(path, bytes, 0644, &error)) {
    engine::Log::Error(what_ + ": the save failed (" + error + ")");
    return false;
  }
  // The file now holds what was just written, so the path is usable even if it was never read.
  states_[path] = State::Usable;
  return true;
}

}  // namespace orvo::excavator
