#pragma once
// `--package NAME`: starts a sub-game straight from its packed content package, without the hub. The
// package is started offline and made the default one, the hub's middleware host (through which a
// sub-game loads its pages and assets) is put in place, and the scene named by `--scene` is read from
// the package. For scripted runs of one sub-game.
#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
}

namespace orvoland {

// The load of `sceneAddress` from package `packageName` (it waits for the package to start); a failed
// operation when the package cannot be made.
std::shared_ptr<engine::AsyncOperation> LoadSubGameScene(const std::string& packageName,
                                                         const std::string& sceneAddress);

}  // namespace orvoland
