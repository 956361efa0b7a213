/*
 * Registers the clip cache as a scene behaviour whose start does nothing but write a log line.
 */
#include "subgames/excavator/sidemodes/garden/GardenResSvc.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::excavator {

void GardenResSvc::Start() { engine::Log::Info("Init ResSec..."); }

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::GardenResSvc, "GardenResSvc") { t.Base<engine::Behaviour>(); }
