#pragma once
// A sub-game's configuration asset that exists once per type, addressed as the app's package
// configurations are (the type's short name in a folder the sub-game registers), loaded from the
// sub-game's package through the hub's middleware. Every request made while nothing is cached starts a
// load; all callers waiting then are called once, at the first completion (a later completion only
// caches again), before any routine waiting on that callback resumes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "services/config/ConfigSingletons.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::kit {

template <class T>
class PackageConfigSingleton : public Dox44::Utils::ConfigBundleAsyncSingleton<T> {
 public:
  using Callback = std::function<void(T*)>;
  static inline std::shared_ptr<T> cachedInstance;
  static inline std::vector<Callback> _onCompleted;

  static void GetInstance(Callback onCompleted) {
    if (cachedInstance) {
      if (onCompleted) onCompleted(cachedInstance.get());
      return;
    }
    _onCompleted.push_back(std::move(onCompleted));
    OrvolandMiddleWare::LoadAsync<T>(T::ResourcePath(), [](std::shared_ptr<T> asset) { OnLoadAssetCompleted(asset); });
  }
  // Forgets the cached asset (tests start from none).
  static void Reset() {
    cachedInstance.reset();
    _onCompleted.clear();
  }

 private:
  static void OnLoadAssetCompleted(std::shared_ptr<T> asset) {
    if (asset) cachedInstance = std::move(asset);
    if (!cachedInstance) engine::Log::Error("no configuration at " + T::ResourcePath());
    auto waiting = std::move(_onCompleted);
    _onCompleted.clear();
    for (auto& call : waiting)
      if (call) call(cachedInstance.get());
  }
};

}  // namespace orvo::kit
