#pragma once
// Where a configuration asset of a type is found. Its file name is the type's short name (the
// catalogue's, without namespace); the file itself is that name + ".asset".
//   built-in resources: "<short name>.asset" at the root of the built-in content;
//   a package: "<prefix><short name>.asset" when an address prefix is registered for the type (a
//   sub-game keeps its configuration under its own folder), else the one asset of the package whose
//   file is "<short name>.asset", wherever it lies.
#include <string>
#include <typeindex>

namespace engine::assets {
class ResourcePackage;
}

namespace Dox44::Utils {

class ConfigAssetAddress {
 public:
  static constexpr const char* kExtension = ".asset";

  static std::string FileName(std::type_index type);
  static std::string BuiltinPath(std::type_index type);
  // The address to load from `package` (null: the default package).
  static std::string PackageAddress(std::type_index type, const engine::assets::ResourcePackage* package = nullptr);

  // Registers (or, with an empty prefix, removes) the folder under which the type's asset lies in a
  // package, e.g. "Assets/ProjectSpace/BalanceBridge/BundlePacks/Configs/".
  static void SetAddressPrefix(std::type_index type, std::string prefix);
  static std::string AddressPrefix(std::type_index type);
  template <class T>
  static void SetAddressPrefix(std::string prefix) {
    SetAddressPrefix(typeid(T), std::move(prefix));
  }
};

}  // namespace Dox44::Utils
