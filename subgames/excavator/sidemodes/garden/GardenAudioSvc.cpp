/*
 * Starts the garden's music and supplies the shared audio channels with the garden's own clip
 * cache.
 */
#include "subgames/excavator/sidemodes/garden/GardenAudioSvc.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/sidemodes/garden/GardenConstants.h"
#include "subgames/excavator/sidemodes/garden/GardenResSvc.h"

namespace orvo::excavator {

void GardenAudioSvc::Start() {
  engine::Log::Info("Init GardenAudioSvc..");
  PlayBGMusic(std::string(GardenConstants::BG), true);
}

// The instance is looked up on each call instead of being stored, so no pointer to the cache is
// kept here.
ClipCache* GardenAudioSvc::Clips() const { return GardenResSvc::Instance(); }

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::GardenAudioSvc, "GardenAudioSvc") {
  t.Base<engine::Behaviour>();
  orvo::excavator::RegisterAudioChannelFields(t);
  t.Field("judgeAudio", &orvo::excavator::GardenAudioSvc::judgeAudio);
}
