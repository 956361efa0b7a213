/*
 * Ties the destruction of one scene behaviour to GameComponentEntry::Shutdown with
 * ShutdownType::None, and registers that behaviour's type with the engine under the framework
 * module.
 */
#include "framework/kernel/AutoShowdown.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameComponentEntry.h"

namespace OrvoFramework {

void AutoShowdown::OnDestroy() { GameComponentEntry::Shutdown(ShutdownType::None); }

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::AutoShowdown, "OrvoFramework.AutoShowdown") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
}
