#pragma once
// The framework's asset facade slot: the one asset helper that the framework root installs from its
// settings and removes when the framework scene ends. The helper's loading operations belong to the
// asset facade proper.
#include <memory>

namespace OrvoFramework {

class GameFrameworkAsset {
 public:
  class IAssetHelper {
   public:
    virtual ~IAssetHelper() = default;
  };

  static void SetAssetHelper(std::shared_ptr<IAssetHelper> assetHelper);
  static std::shared_ptr<IAssetHelper> GetAssetHelper();
};

}  // namespace OrvoFramework
