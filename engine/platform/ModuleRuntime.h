#pragma once
// The code-module runtime. No native code is ever loaded from a content package: a package carries a module
// descriptor (JSON: name and version), the runtime checks its SHA-256 against the package manifest, and
// enables the module only when a module of that name and version is built into the app.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

enum class MetadataMode { Consistent, SuperSet };

struct ModuleDescriptor {
  std::string name;
  std::string version;
};

struct ModuleLoadResult {
  bool ok = false;
  ModuleDescriptor module;
  std::string error;
};

class ModuleRuntime {
 public:
  static constexpr int kMetadataOk = 0;

  // A module compiled into the app; `enable` runs when a package's descriptor enables it.
  void RegisterBuiltIn(const std::string& name, const std::string& version,
                       std::function<void()> enable = {});
  // Supplementary metadata for precompiled modules: native modules need none, so this reports success.
  int LoadMetadata(std::string_view bytes, MetadataMode mode);
  // Checks `descriptor` against the manifest's hash (hex, any case), then enables the built-in module it
  // names. Every refusal is logged as an error and returned.
  ModuleLoadResult LoadModule(std::string_view descriptor, std::string_view manifestSha256);
  bool IsEnabled(const std::string& name) const;
  std::vector<ModuleDescriptor> EnabledModules() const;

  static std::string Sha256Hex(std::string_view bytes);

 private:
  struct BuiltIn {
    std::string version;
    std::function<void()> enable;
  };
  std::map<std::string, BuiltIn> builtIn_;
  std::vector<ModuleDescriptor> enabled_;
};

}  // namespace engine::platform
