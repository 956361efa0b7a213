#include "framework/kernel/GameFrameworkAsset.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {
namespace {

std::shared_ptr<GameFrameworkAsset::IAssetHelper>& Slot() {
  static std::shared_ptr<GameFrameworkAsset::IAssetHelper> helper;
  return helper;
}

}  // namespace

void GameFrameworkAsset::SetAssetHelper(std::shared_ptr<IAssetHelper> assetHelper) { Slot() = std::move(assetHelper); }

std::shared_ptr<GameFrameworkAsset::IAssetHelper> GameFrameworkAsset::GetAssetHelper() { return Slot(); }

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::GameFrameworkAsset::IAssetHelper, "OrvoFramework.GameFrameworkAsset.IAssetHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}
