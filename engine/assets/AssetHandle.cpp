/*
 * Turns an address into an asset, raw bytes or a running scene, and a loaded template into an
 * object, by repeated Update calls. The three handles first wait for their package to initialize,
 * then read, and end in Complete with or without an error, setting the status first so that
 * completion callbacks see it. A template from a package takes a detour through background loads
 * before it succeeds. A scene's text is staged with the AssetSystem, and the callback of the
 * runtime's own scene load finishes the handle.
 */
#include "engine/assets/AssetHandle.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/ResourcePackage.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

namespace engine::assets {

InstantiateOperation::InstantiateOperation(std::shared_ptr<TemplateAsset> asset, SceneObject* parent)
    : asset_(std::move(asset)), parent_(parent) {}

void InstantiateOperation::Update() {
  if (!asset_) {
    Complete("nothing to instantiate: the asset is not a loaded template");
    return;
  }
  // WasSet tells a parent that was never given from one destroyed while the operation was queued.
  // Without it the second case would pass null on and make a root object.
  if (parent_.WasSet() && !parent_) {
    Log::Error("instantiating '" + asset_->address + "' failed: its parent was destroyed");
    Complete("the parent was destroyed");
    return;
  }
  std::string error;
  SceneObject* made = Instantiate(*asset_, parent_.get(), &error);
  if (!made) {
    Complete(error.empty() ? "instantiating '" + asset_->address + "' failed" : error);
    return;
  }
  instance_ = made;
  Complete();
}

AssetHandle::AssetHandle(std::shared_ptr<ResourcePackage> package, std::string address, AssetType type)
    : package_(std::move(package)), address_(std::move(address)), type_(std::move(type)) {}

// Only loads not yet taken are still listed here: TakeFinishedLoads empties the list, so a
// succeeded handle abandons nothing and just gives its reference back.
AssetHandle::~AssetHandle() {
  for (auto& load : loads_) load->abandoned.store(true, std::memory_order_release);
  Release();
}

void AssetHandle::Update() {
  if (package_ && package_->isInitializing()) return;
  // A set waiting_ means the template itself is loaded; later calls only poll its pictures and do
  // not load it again.
  if (waiting_) {
    if (TakeFinishedLoads()) Succeed(std::move(waiting_));
    return;
  }
  std::string error;
  std::shared_ptr<Asset> asset;
  if (package_) {
    asset = package_->LoadAssetNow(address_, &error);
  } else {
    asset = AssetSystem::Current().LoadBuiltin(address_, &error);
  }
  // Checked before the template branch, so an asset of the wrong type neither starts background
  // loads nor takes a reference in the package.
  if (asset && type_.accepts && !type_.accepts(*asset)) {
    error = "asset '" + address_ + "' is not of the requested type";
    asset = nullptr;
  }
  if (!asset) {
    status_ = HandleStatus::Failed;
    Log::Error("loading '" + address_ + "' failed: " + error);
    Complete(error);
    return;
  }
  if (auto templateAsset = std::dynamic_pointer_cast<TemplateAsset>(asset); templateAsset && package_) {
    waiting_ = std::move(templateAsset);
    loads_ = package_->StartBackgroundLoads(waiting_->root);
    if (TakeFinishedLoads()) Succeed(std::move(waiting_));  // else polled on the next frames
    return;
  }
  Succeed(std::move(asset));
}

// Nothing is adopted until all loads are done, so a false result leaves the template untouched for
// the next poll. A load that Adopt makes nothing of is skipped and does not fail the template.
// With no loads the result is true at once, and the handle succeeds in the same Update.
bool AssetHandle::TakeFinishedLoads() {
  for (const auto& load : loads_)
    if (!load->done.load(std::memory_order_acquire)) return false;
  for (const auto& load : loads_)
    if (auto made = package_->Adopt(*load)) waiting_->preloaded.push_back(std::move(made));
  loads_.clear();
  return true;
}

void AssetHandle::Succeed(std::shared_ptr<Asset> asset) {
  if (package_) {
    // The asset that Retain returns is the one kept, and retained_ records that one reference is
    // owed to the package.
    asset_ = package_->Retain(address_, std::move(asset));
    retained_ = true;
  } else {
    asset_ = std::move(asset);
  }
  status_ = HandleStatus::Succeeded;
  Complete();
}

void AssetHandle::Release() {
  // Clearing retained_ afterwards keeps a second call, or the destructor after an explicit
  // Release, from dropping a reference twice.
  if (retained_ && package_) package_->ReleaseReference(address_);
  retained_ = false;
  asset_.reset();
  if (status_ == HandleStatus::Succeeded) status_ = HandleStatus::Released;
}

std::shared_ptr<InstantiateOperation> AssetHandle::InstantiateAsync(SceneObject* parent) {
  // GetAsset gives null for an asset that is absent or no template; the operation then fails in
  // its first Update, so the caller still gets one to await.
  auto op = std::make_shared<InstantiateOperation>(GetAsset<TemplateAsset>(), parent);
  AssetSystem::Current().Enqueue(op);
  return op;
}

RawFileHandle::RawFileHandle(std::shared_ptr<ResourcePackage> package, std::string address)
    : package_(std::move(package)), address_(std::move(address)) {}

void RawFileHandle::Update() {
  if (package_->isInitializing()) return;
  std::string error;
  auto bytes = package_->ReadFileNow(address_, &error);
  if (!bytes) {
    status_ = HandleStatus::Failed;
    Log::Error("reading '" + address_ + "' failed: " + error);
    Complete(error);
    return;
  }
  bytes_ = std::move(*bytes);
  status_ = HandleStatus::Succeeded;
  Complete();
}

void RawFileHandle::Release() {
  bytes_.clear();
  // Clearing alone keeps the string's capacity; this asks for the memory back as well.
  bytes_.shrink_to_fit();
  if (status_ == HandleStatus::Succeeded) status_ = HandleStatus::Released;
}

SceneHandle::SceneHandle(std::shared_ptr<ResourcePackage> package, std::string address, LoadSceneMode mode)
    : package_(std::move(package)), address_(std::move(address)), mode_(mode) {}

SceneHandle::~SceneHandle() {
  // Still staged means the switch has not completed, so the text is withdrawn here, provided the
  // runtime and its asset system still exist.
  if (staged_ && Runtime::TryCurrent()) {
    if (auto* system = Runtime::TryCurrent()->GetSystem<AssetSystem>()) system->UnstageScene(address_);
  }
}

Scene* SceneHandle::scene() const {
  if (status_ != HandleStatus::Succeeded || !Runtime::TryCurrent()) return nullptr;
  return Runtime::Current().scenes().GetSceneByName(sceneName_);
}

void SceneHandle::Update() {
  if (package_->isInitializing()) return;
  if (!switching_) {
    std::string error;
    auto bytes = package_->ReadFileNow(address_, &error);
    nlohmann::json root;
    if (bytes) {
      // With exceptions off, bad JSON comes back as a discarded value. Arrays and plain values are
      // refused too, as the name lookup below needs an object.
      root = nlohmann::json::parse(*bytes, nullptr, false);
      if (root.is_discarded() || !root.is_object()) error = "'" + address_ + "' is not a scene (not a JSON object)";
    }
    if (!bytes || !error.empty()) {
      status_ = HandleStatus::Failed;
      Log::Error("loading scene '" + address_ + "' failed: " + error);
      Complete(error);
      return;
    }
    sceneName_ = root.value("name", AssetNameFromAddress(address_));
    // Staged before the load starts, because the scene manager gets the text by asking for this
    // address.
    package_->system().StageScene(address_, std::move(*bytes), package_->name() + ":" + address_);
    staged_ = true;
    switching_ = Runtime::Current().scenes().LoadSceneAsync(address_, mode_);
    SetProgress(0.5f);
    // Completes as the scene switches (end of frame), not a frame later.
    std::weak_ptr<AsyncOperation> weak = weak_from_this();
    // The switch may outlive the handle, so the weak pointer is tested before `this` is touched.
    // Clearing staged_ keeps the destructor from unstaging a second time.
    switching_->OnCompleted([this, weak](AsyncOperation& switched) {
      if (weak.expired()) return;
      if (staged_) package_->system().UnstageScene(address_);
      staged_ = false;
      status_ = switched.succeeded() ? HandleStatus::Succeeded : HandleStatus::Failed;
      Complete(switched.error());
    });
  }
  // Returns early once the callback has completed the handle, so its progress is not set back to
  // 0.5 or 0.9.
  if (isDone()) return;
  switching_->allowSceneActivation = allowSceneActivation;
  SetProgress(allowSceneActivation ? 0.5f : 0.9f);
}

}  // namespace engine::assets
