/*
 * Turns the text of clip, controller and skeleton files into asset objects. Loaders registered by
 * file extension parse the bytes and pass the result to the Make functions, which code holding
 * parsed data can also call directly. A failed parse gives a null asset. A controller also pulls
 * in the clips it refers to, and a clip that fails to load costs a warning, not the controller.
 */
#include "engine/anim/AnimAssets.h"

#include <utility>

#include "engine/anim/AnimAssetLoader.h"
#include "engine/core/Log.h"

namespace engine::anim {

namespace {

std::string Folder(const std::string& file) {
  const auto slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Tries the reference as written, then beside the controller: "Idle.anim" in
// "Anim/Door.controller" becomes "Anim/Idle.anim". The first candidate that can be read decides,
// so if its text does not parse the result is null and the second is not tried.
std::shared_ptr<const AnimationClip> LoadClip(const AssetLoadInput& in, const std::string& reference) {
  if (!in.source) return nullptr;
  const std::string candidates[] = {reference, Folder(in.file) + reference};
  for (const std::string& address : candidates) {
    if (address.empty() || !in.source->Exists(address)) continue;
    auto bytes = in.source->ReadBytes(address);
    if (!bytes) continue;
    return ParseAnimationClip(*bytes, address);
  }
  return nullptr;
}

std::shared_ptr<Asset> LoadClipAsset(const AssetLoadInput& in) {
  auto clip = ParseAnimationClip(in.bytes, in.file);
  return clip ? MakeClipAsset(std::move(clip)) : nullptr;
}

std::shared_ptr<Asset> LoadControllerAsset(const AssetLoadInput& in) {
  auto controller = ParseAnimatorController(in.bytes, in.file);
  if (!controller) return nullptr;
  AnimatorStateMachine::ClipTable clips;
  for (const std::string& reference : controller->ClipReferences()) {
    if (auto clip = LoadClip(in, reference)) {
      // The key is the reference as the controller spells it, even when the clip came from the
      // controller's folder.
      clips[reference] = std::move(clip);
    } else {
      Log::Warning("animator controller '" + in.file + "': clip '" + reference + "' could not be loaded");
    }
  }
  return MakeControllerAsset(std::move(controller), std::move(clips));
}

std::shared_ptr<Asset> LoadSkeletonAsset(const AssetLoadInput& in) {
  auto data = ParseSkeletonData(in.bytes, in.file);
  return data ? MakeSkeletonAsset(std::move(data)) : nullptr;
}

// The initialiser exists for its side effect: it registers the loaders during static
// initialisation.
[[maybe_unused]] const bool kLoaders = [] {
  AssetLoaderRegistry::Register(".anim", LoadClipAsset);
  AssetLoaderRegistry::Register(".controller", LoadControllerAsset);
  AssetLoaderRegistry::Register(".skeleton", LoadSkeletonAsset);
  return true;
}();

}  // namespace

std::shared_ptr<AnimationClipAsset> MakeClipAsset(std::shared_ptr<const AnimationClip> clip) {
  auto asset = std::make_shared<AnimationClipAsset>();
  // The name must be copied before the move below empties the pointer.
  asset->name = clip ? clip->name : std::string();
  asset->clip = std::move(clip);
  return asset;
}

std::shared_ptr<AnimatorControllerAsset> MakeControllerAsset(std::shared_ptr<const AnimatorController> controller,
                                                             AnimatorStateMachine::ClipTable clips) {
  auto asset = std::make_shared<AnimatorControllerAsset>();
  asset->name = controller ? controller->name : std::string();
  asset->controller = std::move(controller);
  asset->clips = std::move(clips);
  return asset;
}

std::shared_ptr<SkeletonDataAsset> MakeSkeletonAsset(std::shared_ptr<SkeletonData> data) {
  auto asset = std::make_shared<SkeletonDataAsset>();
  asset->name = data ? data->name : std::string();
  asset->data = std::move(data);
  return asset;
}

}  // namespace engine::anim
