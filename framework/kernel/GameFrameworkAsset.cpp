/*
 * Keeps the installed asset helper in one static slot and passes requests on to it. Every
 * forwarding call goes through Helper(), which throws while the slot is empty; the setter and
 * getter use the slot directly. The routine form also starts the helper's routine separately and
 * waits for its handle. The registration at the end marks the helper type as an interface.
 */
#include "framework/kernel/GameFrameworkAsset.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/services/OrvoCoroutine.h"

namespace OrvoFramework {
namespace {

std::shared_ptr<GameFrameworkAsset::IAssetHelper>& Slot() {
  static std::shared_ptr<GameFrameworkAsset::IAssetHelper> helper;
  return helper;
}

// The reference does not keep the helper alive, so callers fetch it anew for each request.
GameFrameworkAsset::IAssetHelper& Helper() {
  auto& helper = Slot();
  if (!helper) throw GameFrameworkException("Asset helper is invalid.");
  return *helper;
}

}  // namespace

// Null empties the slot: GetAssetHelper then returns null, and the forwarding calls throw until
// another helper is set.
void GameFrameworkAsset::SetAssetHelper(std::shared_ptr<IAssetHelper> assetHelper) { Slot() = std::move(assetHelper); }

std::shared_ptr<GameFrameworkAsset::IAssetHelper> GameFrameworkAsset::GetAssetHelper() { return Slot(); }

bool GameFrameworkAsset::HasAsset(const std::string& assetName) { return Helper().HasAsset(assetName); }

void GameFrameworkAsset::LoadAssetAsync(std::string assetName, std::type_index type, AssetCallback onCompleted) {
  Helper().LoadAssetAsync(std::move(assetName), type, std::move(onCompleted));
}

engine::Routine GameFrameworkAsset::IELoadAsync(std::string location, std::type_index type,
                                                AssetCallback onCompleted) {
  auto& helper = Helper();
  engine::RoutineHandle load =
      OrvoCoroutine::StartCoroutine(helper.IELoadAsync(std::move(location), type, std::move(onCompleted)));
  co_await load;
}

void GameFrameworkAsset::LoadSceneAsync(std::string sceneName) { Helper().LoadSceneAsync(std::move(sceneName)); }

void GameFrameworkAsset::InstantiateAsync(std::string templateName, InstanceCallback onCompleted,
                                          engine::SceneObject* parent) {
  Helper().InstantiateAsync(std::move(templateName), std::move(onCompleted), parent);
}

void GameFrameworkAsset::UnloadUnusedAssets() { Helper().UnloadUnusedAssets(); }

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::GameFrameworkAsset::IAssetHelper, "OrvoFramework.GameFrameworkAsset.IAssetHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}
