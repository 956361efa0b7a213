#pragma once
// Where the app keeps things: the persistent data folder (stores, progress files), the built-in content
// folder that ships with the app, and a temporary folder. The runtime sets them at start; until then each
// has a default.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine::storage {

class DataFolders {
 public:
  using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

  // The "--data-dir" setting when given, else DefaultPersistentData().
  static std::filesystem::path PersistentData();
  static std::filesystem::path Content();
  static std::filesystem::path Temporary();

  static void SetPersistentData(std::filesystem::path folder);
  static void SetContent(std::filesystem::path folder);
  static void SetTemporary(std::filesystem::path folder);
  // Back to the defaults.
  static void Reset();

  // $XDG_DATA_HOME/orvoland, else $HOME/.local/share/orvoland, else ./orvoland-data.
  static std::filesystem::path DefaultPersistentData(const EnvLookup& env = ProcessEnvironment);
  static std::optional<std::string> ProcessEnvironment(const std::string& name);

  static constexpr const char* kAppFolder = "orvoland";
};

}  // namespace engine::storage
