#pragma once
// The "AudioListener" component marks where the scene is heard from. Its volume and pause belong to the
// runtime's listener, as in the engines content was written for, so they are static: AudioListener::
// SetPause(true) holds every voice of the runtime (they stay "playing"), SetVolume scales the whole mix.
#include "engine/core/Component.h"

namespace engine::audio {

class AudioListener : public Behaviour {
 public:
  // [0, 1]; 1 without a runtime.
  static float volume();
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace engine::audio
