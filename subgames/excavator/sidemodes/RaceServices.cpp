/*
 * Start-up log lines and the real-time clock behind the racer's services, plus their registration
 * with the engine's type system under the names "ResSvc", "AudioSvc" and "TimeSvc".
 */
#include "subgames/excavator/sidemodes/RaceServices.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::excavator {

void ResSvc::InitSvc() { engine::Log::Info("Init ResSec..."); }

void AudioSvc::InitSrc() { engine::Log::Info("Init AudioSrc.."); }

void TimeSvc::InitSrc() { engine::Log::Info("Init TimeSvc.."); }

// All the TimeSvc stamps and differences come from this one clock, so they can be subtracted from
// each other.
double TimeSvc::GetRealtimeSinceStartup() { return engine::Time::realtimeAsDouble(); }

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::ResSvc, "ResSvc") { t.Base<engine::Behaviour>(); }

ENGINE_REGISTER_TYPE(orvo::excavator::AudioSvc, "AudioSvc") {
  t.Base<engine::Behaviour>();
  orvo::excavator::RegisterAudioChannelFields(t);
}

ENGINE_REGISTER_TYPE(orvo::excavator::TimeSvc, "TimeSvc") { t.Base<engine::Behaviour>(); }
