/*
 * Static getters and setters that read and write the time state owned by the current runtime,
 * narrowing its doubles to float for game code. Nothing is kept here, so each call needs a current
 * runtime.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

TimeState& Time::State() { return Runtime::Current().time(); }
float Time::deltaTime() {
  // One flag picks both the step and the clock, so code shared by frame and fixed updates
  // integrates with the matching pair.
  auto& t = State();
  return static_cast<float>(t.inFixedTimeStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::time() {
  auto& t = State();
  return static_cast<float>(t.inFixedTimeStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
double Time::timeAsDouble() { return State().time; }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
double Time::realtimeAsDouble() { return State().realtimeSinceStartup; }
float Time::timeScale() { return static_cast<float>(State().timeScale); }
// A negative scale becomes 0, so scaled time can stop but not run backwards: -0.5 stores 0.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return static_cast<float>(State().fixedDeltaTime); }
// The floor of 0.0001 s keeps the step above zero, so a request for 0 stores 0.0001.
void Time::SetFixedDeltaTime(float dt) { State().fixedDeltaTime = std::max(1e-4f, dt); }
int64_t Time::frameCount() { return State().frameCount; }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

}  // namespace engine
