#pragma once
// The garden's sounds: the music (its own clip looped from the start, never restarted by a second request),
// interface sounds, spoken words and a pool of sources that overlapping prompts take in turn. Clips come
// through the garden's clip cache.
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "subgames/excavator/core/Singleton.h"
#include "subgames/excavator/sidemodes/SideModeAudio.h"

namespace orvo::excavator {

class GardenAudioSvc : public Singleton<GardenAudioSvc>, public AudioChannels {
 public:
  static constexpr std::string_view kTypeName = "GardenAudioSvc";

  engine::Ref<engine::audio::AudioSource> judgeAudio;  // kept for the scene; judged sounds use uiAudio

  void Start() override;

 protected:
  ClipCache* Clips() const override;
  std::string_view ServiceName() const override { return kTypeName; }
};

}  // namespace orvo::excavator
