/*
 * Forwards the listener's volume and pause to the current AudioSystem, looked up anew on each
 * call. Without one, setters do nothing and remember nothing, while getters report full volume and
 * not paused.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeBuilder.h"

namespace engine::audio {

float AudioListener::volume() {
  AudioSystem* system = AudioSystem::Current();
  return system ? system->listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  if (AudioSystem* system = AudioSystem::Current()) system->SetListenerVolume(volume);
}

bool AudioListener::pause() {
  AudioSystem* system = AudioSystem::Current();
  return system && system->listenerPaused();
}

void AudioListener::SetPause(bool paused) {
  if (AudioSystem* system = AudioSystem::Current()) system->SetListenerPaused(paused);
}

ENGINE_REGISTER_TYPE(AudioListener, "AudioListener") { t.Base<Behaviour>(); }

}  // namespace engine::audio
