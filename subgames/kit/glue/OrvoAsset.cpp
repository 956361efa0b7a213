/*
 * Forwards the framework's asset requests to the middleware and keeps no state of its own. Results
 * come back through the callbacks handed on with each request; only IELoadAsync also gives the
 * caller something to wait for.
 */
#include "subgames/kit/glue/OrvoAsset.h"

#include "engine/core/TypeBuilder.h"
#include "framework/services/OrvoCoroutine.h"
#include "subgames/kit/KitModule.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::kit {

// True is therefore no proof that a later load of the name will succeed.
bool OrvoAsset::HasAsset(const std::string&) { return true; }

// The arguments are taken by value because the coroutine can outlive the caller's own variables.
engine::Routine OrvoAsset::IELoadAsync(std::string location, std::type_index type, AssetCallback onCompleted) {
  engine::RoutineHandle load = OrvoFramework::OrvoCoroutine::StartCoroutine(
      OrvolandMiddleWare::IELoadAsync(std::move(location), type, std::move(onCompleted)));
  // A named awaiter (g++ 12 destroys a co_await operand's temporary twice).
  auto finished = engine::WaitFor(load);
  // The routine ends only after the started load has ended.
  co_await finished;
}

void OrvoAsset::LoadAssetAsync(std::string assetName, std::type_index type, AssetCallback onCompleted) {
  OrvolandMiddleWare::LoadAsync(std::move(assetName), type, std::move(onCompleted));
}

void OrvoAsset::LoadSceneAsync(std::string sceneName) {
  OrvolandMiddleWare::LoadSceneAsync(std::move(sceneName), engine::LoadSceneMode::Single);
}

// The unnamed last argument is ignored, so a caller that wants a parent has to set it on the
// instance in its callback.
void OrvoAsset::InstantiateAsync(std::string templateName, InstanceCallback onCompleted, engine::SceneObject*) {
  OrvolandMiddleWare::InstantiateSceneObjectAsync(std::move(templateName), std::move(onCompleted));
}

void OrvoAsset::UnloadUnusedAssets() { OrvolandMiddleWare::Unload(); }

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::OrvoAsset, "OrvoAsset") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Interface<OrvoFramework::GameFrameworkAsset::IAssetHelper>();
}
