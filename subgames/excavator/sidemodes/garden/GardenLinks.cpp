/*
 * Looks up the service instance afresh on every call, so no pointer is kept between calls, and
 * copies the clip's view into a string for the audio service.
 */
#include "subgames/excavator/sidemodes/garden/GardenLinks.h"

#include <string>

#include "subgames/excavator/sidemodes/garden/GardenAudioSvc.h"
#include "subgames/excavator/sidemodes/garden/GardenCreateSave.h"

namespace orvo::excavator::garden {

void RequestSave() {
  if (auto* save = GardenCreateSave::Instance()) save->saveAndLoadGame();
}

void PlayUi(std::string_view clip) {
  if (auto* audio = GardenAudioSvc::Instance()) audio->PlayUIAudio(std::string(clip));
}

void PlayOverlap(std::string_view clip) {
  if (auto* audio = GardenAudioSvc::Instance()) audio->PlayOverlapAudioAudio(std::string(clip));
}

}  // namespace orvo::excavator::garden
