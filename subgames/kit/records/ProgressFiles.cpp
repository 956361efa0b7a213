/*
 * Reads, sets aside and writes the progress files for the OpenJson and SaveJson templates. Opening
 * a file goes from the existence test through the read and the depth test to parsing, and a
 * failure after the existence test ends in SetAside, whose result decides whether a later save may
 * write there. Saving ends in WriteText, which turns a failure into one log line and false. The
 * member helpers at the end serve the from_json functions of the saved types.
 */
#include "subgames/kit/records/ProgressFiles.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/FileLayer.h"
#include "subgames/kit/records/FileToolkit.h"

namespace fs = std::filesystem;

namespace orvo::kit {
namespace {

// Folds only A to Z, so "sceneid" matches "SceneID", while the bytes of non-ASCII characters must
// be identical.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string ProgressFiles::WritablePath() {
  return engine::storage::DataFolders::PersistentData().string() + "/GameFiles";
}

bool ProgressFiles::Exists(const std::string& path) {
  std::error_code ec;
  // The error_code overload makes a failed lookup count as absent instead of throwing.
  return !path.empty() && fs::exists(path, ec);
}

void ProgressFiles::RemoveStaleTemporaries(const std::string& path) {
  if (!path.empty()) engine::storage::FileLayer::Default().RemoveStaleTemporaries(path);
}

bool ProgressFiles::TooDeep(const std::string& text) {
  return engine::storage::NestsDeeperThan(text, engine::storage::kMaxStoreJsonDepth);
}

std::optional<std::string> ProgressFiles::SafeReadAllText(const std::string& inFile, bool quiet) {
  if (!Exists(inFile)) return std::nullopt;
  std::error_code ec;
  // Adds owner read and write to the existing mode bits. The outcome in ec is not examined, since
  // the read that follows gives its own status.
  fs::permissions(inFile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  engine::storage::ReadResult read = engine::storage::FileLayer::Default().Read(inFile);
  if (read.status != engine::storage::ReadStatus::Ok) {
    if (!quiet) {
      OrvoFramework::Log::Error("SafeReadAllText failed! path = {0} with err = {1}", inFile,
                                read.error.empty() ? std::string("file is gone") : read.error);
    }
    return std::nullopt;
  }
  return std::move(read.bytes);
}

ProgressFileState ProgressFiles::SetAside(const std::string& path, const std::string& why) {
  if (engine::storage::FileLayer::Default().SetAside(path)) {
    engine::Log::Error("Progress file " + path + " is damaged (" + why + "); renamed to " +
                       fs::path(path).filename().string() + ".corrupt and read as empty");
    // MayWriteAfter accepts this state because the name is free again; Unreadable below keeps the
    // list from saving over the old file.
    return ProgressFileState::SetAside;
  }
  engine::Log::Error("Progress file " + path + " is damaged (" + why +
                     ") and cannot be renamed aside; it is kept and not written");
  return ProgressFileState::Unreadable;
}

void ProgressFiles::ReportSaveFailure(const std::string& why) { engine::Log::Error("存储失败----" + why); }

bool ProgressFiles::WriteText(const std::string& path, const std::string& text, bool quiet) {
  std::string error;
  try {
    OrvoFramework::FileToolkit::CheckFileAndCreateDirWhenNeeded(path);
    if (engine::storage::FileLayer::Default().WriteAtomically(path, text, 0644, &error)) {
      if (!quiet) OrvoFramework::Log::Info("成功存储对象 {0} {1}", path, text);
      return true;
    }
  } catch (const std::exception& e) {
    // Folder creation may throw while the atomic write fills the error text, so both kinds of
    // failure reach the same report.
    error = e.what();
  }
  ReportSaveFailure(error);
  return false;
}

void RequireObject(const nlohmann::json& json, const char* what) {
  // OpenJson catches this, so a single entry that is not an object makes the whole file count as
  // damaged.
  if (!json.is_object()) throw std::invalid_argument(std::string(what) + " is not a JSON object");
}

const nlohmann::json* FindMember(const nlohmann::json& object, const std::string& name) {
  if (!object.is_object()) return nullptr;
  // An exact name wins over a variant: with both "finished" and "Finished" present, the latter is
  // returned. The pointer refers into the object and must not outlive it.
  if (auto exact = object.find(name); exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (SameIgnoringCase(it.key(), name)) return &it.value();
  }
  return nullptr;
}

}  // namespace orvo::kit
