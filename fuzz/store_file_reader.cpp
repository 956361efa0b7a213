// Fuzzes the file backends of the stored settings and of the save-game store on damaged files. The first
// byte picks the store (even: settings.json, read through the persistent store's chunks too; odd:
// savegame.json), the rest is the file. Every input must open without a fault, either read or be set aside
// with its bytes kept, and after a change, a save and a fresh open hold the same keys and values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SaveGameStore.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/store/Storage.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what) { orvo::fuzz::Fail("store_file_reader", what); }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string name = (fs::temp_directory_path() / "store_file_reader.XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) Fail("no scratch folder");
    return fs::path(name);
  }();
  return folder;
}

// Open, change, save, open again: the keys and readable values come back as they were, with the change.
template <class Backend, class Value>
void RoundTrip(const fs::path& file, const std::string& bytes, const Value& probe, bool chunked) {
  std::error_code ec;
  fs::remove(fs::path(file.string() + ".corrupt"), ec);
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
  std::vector<std::string> keys;
  std::vector<std::optional<Value>> values;
  {
    Backend backend(file);
    const bool asideNow = fs::exists(file.string() + ".corrupt");
    if (asideNow && (fs::exists(file) || ReadAll(file.string() + ".corrupt") != bytes))
      Fail("a damaged file was not kept whole");
    if constexpr (std::is_same_v<Backend, engine::storage::FileSettingsBackend>) {
      if (chunked) {
        Dox44::Utils::WXStorage::Storage store(&backend);
        store.SetBool("\x01probe", true);
        store.SaveStorage();
      }
    }
    backend.Set("\x01probe", probe);
    keys = backend.Keys();
    for (const auto& key : keys) values.push_back(backend.Get(key));
    if (!backend.Save()) Fail("a file that opened could not be saved");
  }
  Backend again(file);
  if (fs::exists(file.string() + ".corrupt") && ReadAll(file.string() + ".corrupt") != bytes)
    Fail("the store could not read what it wrote");
  if (again.Keys() != keys) Fail("a save and an open changed the keys");
  for (size_t i = 0; i < keys.size(); ++i)
    if (again.Get(keys[i]) != values[i]) Fail("a save and an open changed a value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvo::fuzz::QuietLogOnce();
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    RoundTrip<engine::storage::FileSettingsBackend>(Folder() / engine::storage::FileSettingsBackend::kFileName, bytes,
                                                    engine::storage::SettingValue(std::string("probe")),
                                                    data[0] % 4 == 0);
  } else {
    RoundTrip<engine::storage::FileSaveGameBackend>(Folder() / engine::storage::FileSaveGameBackend::kFileName, bytes,
                                                    engine::storage::SaveValue(std::string("probe")), false);
  }
  return 0;
}
