#pragma once
// The hub middleware's asset operations as sub-games call them; each forwards to the installed shell port
// (ShellPort.h), or, with none installed, logs and answers with none on a later frame.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "subgames/kit/shellapi/ShellPort.h"

namespace orvo::kit {

class OrvolandMiddleWare {
 public:
  using AssetCallback = IShellPort::AssetCallback;
  using SceneObjectCallback = IShellPort::SceneObjectCallback;

  template <class T>
  static void LoadAsync(std::string location, std::function<void(std::shared_ptr<T>)> onCompleted) {
    LoadAsync(std::move(location), typeid(T), Typed<T>(std::move(onCompleted)));
  }
  template <class T>
  static engine::Routine IELoadAsync(std::string location, std::function<void(std::shared_ptr<T>)> onCompleted) {
    return IELoadAsync(std::move(location), typeid(T), Typed<T>(std::move(onCompleted)));
  }

  // The untyped forms: `onCompleted` gets whatever the package holds at the address as `type`.
  static void LoadAsync(std::string location, std::type_index type, AssetCallback onCompleted);
  static engine::Routine IELoadAsync(std::string location, std::type_index type, AssetCallback onCompleted);

  static void InstantiateSceneObjectAsync(std::string location, SceneObjectCallback onCompleted);
  static void LoadSceneAsync(std::string location, engine::LoadSceneMode mode);
  static engine::Routine IELoadSceneAsync(std::string location, engine::LoadSceneMode mode);
  static void Unload();
  static void ShowRewardedAd(std::string placement, std::string parameter, std::function<void(bool)> onResult);

  // Casts what the port delivers; an asset of another kind arrives as none.
  template <class T>
  static AssetCallback Typed(std::function<void(std::shared_ptr<T>)> onCompleted) {
    return [onCompleted = std::move(onCompleted)](std::shared_ptr<engine::Asset> asset) {
      if (onCompleted) onCompleted(std::dynamic_pointer_cast<T>(asset));
    };
  }
};

class OrvolandMiddleWareSceneObject {
 public:
  // True when the hub has started the middleware's persistent host; false when a sub-game scene runs on
  // its own (or no shell port is installed).
  static bool IsInited();
};

}  // namespace orvo::kit
