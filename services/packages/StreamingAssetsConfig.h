#pragma once
// Built-in configuration assets of the package start-up: the files shipped inside the app, and the
// updatable code modules with their supplementary metadata.
#include <string>
#include <unordered_map>
#include <vector>

#include "services/config/ConfigSingletons.h"

namespace orvo::services {

class StreamingAssetsConfig : public Dox44::Utils::ConfigResSingleton<StreamingAssetsConfig> {
 public:
  // "<package>/<file>" of every file the app ships.
  std::vector<std::string> FileNames;

  // True when the path is exactly one of the listed names.
  bool IsExist(const std::string& filePath) const;
  void DebugLog() const;
};

class HotfixDllConfig : public Dox44::Utils::ConfigResSingleton<HotfixDllConfig> {
 public:
  std::vector<std::string> HotfixDLLNames;
  std::vector<std::string> AotPatchDLLNames;
};

// Answers "is this file shipped with the app", from the configuration, once per path.
class FenrowStreamingAssetsHelper {
 public:
  static bool FileExists(const std::string& filePath);
  static void ClearCache();  // tests

 private:
  static std::unordered_map<std::string, bool>& Cache();
};

}  // namespace orvo::services

namespace Dox44::Framework {

class BundlePathHelper {
 public:
  static constexpr const char* HotfixDllDirectory = "Assets/HotUpdateGenerate/Dll";
  // The address of an updatable code module inside the main package.
  static std::string GetHotfixDllPath(const std::string& name) {
    return std::string(HotfixDllDirectory) + "/" + name + ".bytes";
  }
};

}  // namespace Dox44::Framework
