/*
 * Resolves three folders, each from an override when one was set and otherwise from a default
 * worked out during the call. The overrides sit in one function-local struct guarded by gMutex. A
 * default is not stored, so it follows the environment until a setter runs and applies again after
 * Reset.
 */
#include "engine/storage/DataFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace engine::storage {
namespace fs = std::filesystem;

namespace {
struct Folders {
  std::optional<fs::path> persistent, content, temporary;
};
std::mutex gMutex;
Folders& State() {
  static Folders folders;
  return folders;
}

// Built-in content sits next to the executable.
fs::path DefaultContent() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the answer depends on the current directory.
  if (ec) return fs::current_path(ec) / "content";
  return exe.parent_path() / "content";
}

fs::path DefaultTemporary() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // The user id keeps users who share one temporary folder apart: with /tmp and user 1000 this
  // gives /tmp/orvoland-1000.
  return base / ("orvoland-" + std::to_string(::getuid()));
}
}  // namespace

std::optional<std::string> DataFolders::ProcessEnvironment(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

fs::path DataFolders::DefaultPersistentData(const EnvLookup& env) {
  // XDG asks to ignore relative values.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
    return fs::path(*xdg) / kAppFolder;
  if (auto home = env("HOME"); home && !home->empty())
    return fs::path(*home) / ".local" / "share" / kAppFolder;
  return fs::path("orvoland-data");
}

fs::path DataFolders::PersistentData() {
  // gMutex is not recursive, and DefaultPersistentData runs while it is held, so that function
  // must not call the getters or setters here.
  std::lock_guard lock(gMutex);
  return State().persistent ? *State().persistent : DefaultPersistentData();
}
fs::path DataFolders::Content() {
  std::lock_guard lock(gMutex);
  return State().content ? *State().content : DefaultContent();
}
fs::path DataFolders::Temporary() {
  std::lock_guard lock(gMutex);
  return State().temporary ? *State().temporary : DefaultTemporary();
}
void DataFolders::SetPersistentData(fs::path folder) {
  std::lock_guard lock(gMutex);
  State().persistent = std::move(folder);
}
void DataFolders::SetContent(fs::path folder) {
  std::lock_guard lock(gMutex);
  State().content = std::move(folder);
}
void DataFolders::SetTemporary(fs::path folder) {
  std::lock_guard lock(gMutex);
  State().temporary = std::move(folder);
}
void DataFolders::Reset() {
  std::lock_guard lock(gMutex);
  State() = Folders{};
}

}  // namespace engine::storage
