/*
 * Loads assets through one static map from address to load handle. LoadAsset answers at once from
 * a finished handle, joins a load that is still running, or starts a new one whose completion goes
 * to OnLoaded. OnLoaded takes the waiting requests out of the entry and answers them in turn. A
 * success keeps the handle in the map until ReleaseAsset or ReleaseAllAssets, while a failure
 * erases it so that the next request loads again. The map has no lock, so calls and completions
 * must share one thread.
 */
#include "services/ui/loader/ResourceManager.h"

#include <stdexcept>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace UI::Framework {

namespace {
// LoadAsset and OnLoaded call the success callback without testing it, so an empty one is refused
// at construction. The failure callback may be empty and is tested before use.
void RequireSuccess(const ResourceManager::SuccessCallback& success) {
  if (!success) throw std::invalid_argument("Load asset success callback is invalid.");
}
}  // namespace

const char* ResourceManager::StatusName(LoadResourceStatus status) {
  switch (status) {
    case LoadResourceStatus::Success: return "Success";
    case LoadResourceStatus::NotExist: return "NotExist";
    case LoadResourceStatus::NotReady: return "NotReady";
    case LoadResourceStatus::DependencyError: return "DependencyError";
    case LoadResourceStatus::TypeError: return "TypeError";
    case LoadResourceStatus::AssetError: return "AssetError";
  }
  return "Unknown";
}

// The other constructors delegate here, so the check runs for them too. It tests the member
// because the parameter has already been moved from.
ResourceManager::LoadAssetCallbacks::LoadAssetCallbacks(SuccessCallback success, FailureCallback failure,
                                                        UpdateCallback update, DependencyCallback dependency)
    : LoadAssetSuccessCallback(std::move(success)),
      LoadAssetFailureCallback(std::move(failure)),
      LoadAssetUpdateCallback(std::move(update)),
      LoadAssetDependencyAssetCallback(std::move(dependency)) {
  RequireSuccess(LoadAssetSuccessCallback);
}
ResourceManager::LoadAssetCallbacks::LoadAssetCallbacks(SuccessCallback success, UpdateCallback update)
    : LoadAssetCallbacks(std::move(success), FailureCallback{}, std::move(update), DependencyCallback{}) {}
ResourceManager::LoadAssetCallbacks::LoadAssetCallbacks(SuccessCallback success, DependencyCallback dependency)
    : LoadAssetCallbacks(std::move(success), FailureCallback{}, UpdateCallback{}, std::move(dependency)) {}
ResourceManager::LoadAssetCallbacks::LoadAssetCallbacks(SuccessCallback success, FailureCallback failure,
                                                        DependencyCallback dependency)
    : LoadAssetCallbacks(std::move(success), std::move(failure), UpdateCallback{}, std::move(dependency)) {}

// The map is created on first use, so it does not depend on the initialization order of other
// statics.
std::map<std::string, ResourceManager::Entry>& ResourceManager::Handles() {
  static std::map<std::string, Entry> handles;
  return handles;
}

bool ResourceManager::IsLoading(const std::string& path) {
  auto found = Handles().find(path);
  return found != Handles().end() && found->second.handle && !found->second.handle->isDone();
}

// The template is tested for null and otherwise unused; the load itself goes by path and type.
void ResourceManager::LoadAsset(const std::shared_ptr<engine::Asset>& templateAsset, const std::string& path,
                                const engine::assets::AssetType& type, const LoadAssetCallbacks& callbacks,
                                const std::any& userData) {
  if (!templateAsset) {
    if (callbacks.LoadAssetFailureCallback)
      callbacks.LoadAssetFailureCallback(path, LoadResourceStatus::NotExist, "AssetInfo is null", userData);
    return;
  }
  auto& handles = Handles();
  if (auto kept = handles.find(path); kept != handles.end() && kept->second.handle &&
                                      kept->second.handle->status() != engine::assets::HandleStatus::Released) {
    Entry& entry = kept->second;
    // This answer runs inside the call, with duration 0, so the caller may get its callback before
    // LoadAsset returns. Exceptions from it reach the caller, unlike those from OnLoaded.
    if (entry.handle->asset()) {
      callbacks.LoadAssetSuccessCallback(path, entry.handle->asset(), 0.0f, userData);
      return;
    }
    if (!entry.handle->isDone()) {
      // One load per address: this request is answered with the others when it completes.
      entry.waiting.push_back({callbacks, userData});
      return;
    }
    // The handle is done but holds no asset. Dropping it lets the code below start a fresh load.
    ReleaseAsset(path);
  }
  auto package = engine::assets::AssetSystem::Current().GetPackage(PackageName);
  std::shared_ptr<engine::assets::AssetHandle> handle;
  if (package) {
    handle = package->LoadAssetAsync(path, type);
  } else {
    engine::Log::Error(std::string("Package '") + PackageName + "' does not exist, '" + path + "' cannot be loaded.");
    if (callbacks.LoadAssetFailureCallback)
      callbacks.LoadAssetFailureCallback(path, LoadResourceStatus::AssetError,
                                         std::string("package '") + PackageName + "' does not exist", userData);
    return;
  }
  Entry& entry = handles[path];
  if (entry.handle && entry.handle != handle) entry.handle->Release();
  entry.handle = handle;
  entry.waiting.clear();
  entry.waiting.push_back({callbacks, userData});
  entry.startTime = engine::Time::time();
  // Subscribed last, because OnLoaded looks for the entry, its handle and its waiting requests.
  handle->OnCompleted([path, handle](engine::AsyncOperation&) { OnLoaded(path, handle); });
}

namespace {
// One request's answer; what it throws is logged so that the requests after it are answered too.
void Answer(const std::string& path, const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    engine::Log::Error("Load callback of '" + path + "' failed: " + error.what());
  }
}
}  // namespace

void ResourceManager::OnLoaded(const std::string& path, const std::shared_ptr<engine::assets::AssetHandle>& handle) {
  auto& handles = Handles();
  auto kept = handles.find(path);
  if (kept == handles.end() || kept->second.handle != handle) return;  // released meanwhile
  // The list leaves the entry before callbacks run, since a callback may load or release this same
  // path and change or erase the entry.
  std::vector<Request> waiting = std::move(kept->second.waiting);
  kept->second.waiting.clear();
  // Time counts from the request that started the load. Started at 10.0 and finished at 11.0, a
  // request that joined at 10.4 is also told 1.0.
  const float duration = engine::Time::time() - kept->second.startTime;
  if (handle->succeeded() && handle->asset()) {
    auto asset = handle->asset();
    for (auto& request : waiting)
      Answer(path, [&] { request.callbacks.LoadAssetSuccessCallback(path, asset, duration, request.userData); });
    return;
  }
  const std::string error = handle->error().empty() ? std::string("no asset") : handle->error();
  // The error text is copied and the entry erased before the callbacks, so one that asks for the
  // path again starts a new load.
  handles.erase(kept);
  handle->Release();
  for (auto& request : waiting)
    if (request.callbacks.LoadAssetFailureCallback)
      Answer(path, [&] {
        request.callbacks.LoadAssetFailureCallback(path, LoadResourceStatus::AssetError, error, request.userData);
      });
}

// The entry goes before the handle is released, so a completion arriving afterwards finds nothing
// in OnLoaded and returns. An unknown path is ignored.
void ResourceManager::ReleaseAsset(const std::string& path) {
  auto& handles = Handles();
  auto kept = handles.find(path);
  if (kept == handles.end()) return;
  auto handle = std::move(kept->second.handle);
  handles.erase(kept);
  if (handle) handle->Release();
}

void ResourceManager::ReleaseAllAssets() {
  auto& handles = Handles();
  for (auto& [path, entry] : handles)
    if (entry.handle) entry.handle->Release();
  handles.clear();
}

}  // namespace UI::Framework
