#include "SubGameLaunch.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "shell/middleware/OrvolandMiddleWareSceneObject.h"

namespace orvoland {

std::shared_ptr<engine::AsyncOperation> LoadSubGameScene(const std::string& packageName,
                                                         const std::string& sceneAddress) {
  auto& assets = engine::assets::AssetSystem::Current();
  auto package = assets.CreatePackage(packageName);
  if (!package) {
    auto failed = std::make_shared<engine::AsyncOperation>();
    failed->Complete("no package '" + packageName + "' can be made");
    return failed;
  }
  package->Initialize({});  // offline: the packed bundles beside the app; loads wait for it
  assets.SetDefaultPackage(package);
  engine::Log::Info("orvoland: sub-game package " + packageName + ", scene " + sceneAddress);
  // The hub's permanent service object; it keeps itself across scene loads.
  engine::SceneObject::Create("AfterHotfixBasicComponent")
      ->AddComponent<Dox44::PMiddleWare::OrvolandMiddleWareSceneObject>();
  return assets.LoadSceneAsync(sceneAddress);
}

}  // namespace orvoland
