// Saves the stored settings and the save-game store when the application pauses and when it quits.
#include "engine/core/RuntimeSystem.h"
#include "engine/storage/SaveAllStores.h"

namespace engine::storage {
namespace {

class StoreSaver : public RuntimeSystem {
 public:
  void OnPause(bool paused) override {
    if (paused) SaveAllStores();
  }
  void OnQuit() override { SaveAllStores(); }
};

[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<StoreSaver>(100);

}  // namespace
}  // namespace engine::storage
