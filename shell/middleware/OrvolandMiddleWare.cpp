/*
 * Runs asset, raw file and scene loads as routines, and holds the main package name. Each plain
 * load builds the matching IE routine and gives it to the host. That routine waits for its handle,
 * takes the result, releases the handle where it does so, and calls back last.
 */
#include "shell/middleware/OrvolandMiddleWare.h"

namespace Dox44::PMiddleWare {

// Function-local, so the name exists whenever it is first asked for, whatever the initialisation
// order.
std::string& OrvolandMiddleWare::_mainPackageName() {
  static std::string name;
  return name;
}

void OrvolandMiddleWare::StartOnHost(engine::Routine routine) {
  if (auto* host = OrvolandMiddleWareSceneObject::Instance()) host->StartRoutine(std::move(routine));
}

void OrvolandMiddleWare::LoadRawFileAsync(std::string location, RawFileCallback onCompleted) {
  StartOnHost(IELoadRawFileAsync(std::move(location), std::move(onCompleted)));
}

// Parameters are taken by value because they must live in the routine's frame across the co_await,
// after the caller has returned.
engine::Routine OrvolandMiddleWare::IELoadRawFileAsync(std::string location, RawFileCallback onCompleted) {
  // Stays empty when there is no default package or the read fails; the single callback below then
  // reports none for both.
  std::optional<std::string> bytes;
  if (auto package = engine::assets::AssetSystem::Current().defaultPackage()) {
    auto handle = package->LoadRawFileAsync(location);
    co_await handle;
    // The result is taken into a local before Release, so the callback does not depend on the
    // handle.
    if (handle->status() == engine::assets::HandleStatus::Succeeded) bytes = handle->bytes();
    handle->Release();
  }
  if (onCompleted) onCompleted(std::move(bytes));
}

void OrvolandMiddleWare::InstantiateSceneObjectAsync(std::string location, InstanceCallback onCompleted) {
  StartOnHost(IEInstantiateSceneObjectAsync(std::move(location), std::move(onCompleted)));
}

engine::Routine OrvolandMiddleWare::IEInstantiateSceneObjectAsync(std::string location, InstanceCallback onCompleted) {
  auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<engine::TemplateAsset>(location);
  co_await handle;
  auto instantiate = handle->InstantiateAsync(nullptr);
  co_await instantiate;
  engine::SceneObject* instance = instantiate->instance();
  // The template's handle is held until instantiation has finished, since the instance is built
  // from it.
  handle->Release();
  if (onCompleted) onCompleted(instance);
}

void OrvolandMiddleWare::LoadSceneAsync(std::string location, engine::LoadSceneMode mode) {
  StartOnHost(IELoadSceneAsync(std::move(location), mode));
}

engine::Routine OrvolandMiddleWare::IELoadSceneAsync(std::string location, engine::LoadSceneMode mode) {
  auto handle = engine::assets::AssetSystem::Current().LoadSceneAsync(location, mode);
  co_await handle;
}

void OrvolandMiddleWare::Unload() {
  const std::string& name = _mainPackageName();
  // Until a main package name is set there is nothing to unload.
  if (name.empty()) return;
  if (auto package = engine::assets::AssetSystem::Current().GetPackage(name)) package->UnloadUnusedAssets();
}

void OrvolandMiddleWare::SetMainPackageName(const std::string& name) {
  // An empty name leaves the slot open, so a later real name can still be stored.
  if (_mainPackageName().empty()) _mainPackageName() = name;
}

}  // namespace Dox44::PMiddleWare
