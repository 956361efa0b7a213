/*
 * Runs a three-state clock that grows a fractional particle count, and draws that count as a
 * single quad. Update does the work each frame; Play, Pause and Stop only switch the state it acts
 * on.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/MeshBuilder.h"

namespace engine::ui {

void ParticleSystem::Play() {
  // Resuming from a pause keeps the time reached.
  if (state_ == State::Stopped) time_ = 0;
  state_ = State::Playing;
}
void ParticleSystem::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}
void ParticleSystem::Stop(bool clear) {
  state_ = State::Stopped;
  stoppedFor_ = 0;
  time_ = 0;
  if (clear) particleCount_ = 0;
}

void ParticleSystem::Start() {
  if (playOnAwake && state_ == State::Stopped) Play();
}

void ParticleSystem::Update() {
  const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (state_ == State::Paused) return;
  if (state_ == State::Stopped) {
    // Alive particles run out over one lifetime.
    if (particleCount_ > 0) {
      stoppedFor_ += dt;
      // The count stays whole until the longest lifetime has passed, then drops to zero at once.
      if (stoppedFor_ >= startLifetime.max) particleCount_ = 0;
    }
    return;
  }
  time_ += dt;
  // The fraction carries over: at 10 per second and 0.016 s frames, the first whole particle
  // arrives on the seventh.
  particleCount_ = std::min(static_cast<float>(maxParticles), particleCount_ + rateOverTime * dt);
  if (time_ >= duration) {
    // Keeps the overshoot, so 5.02 s of a 5 s duration becomes 0.02; the floor avoids a zero
    // divisor.
    if (loop) time_ = std::fmod(time_, std::max(1e-4f, duration));
    else Stop(false);
  }
}

void ParticleSystem::PopulateMesh(std::vector<UIVertex>& stream) const {
  if (!IsAlive() || particleCount_ <= 0) return;
  const float half = std::max(0.0f, startSize.max) * 0.5f;
  Color c = startColor;
  // Alpha starts at a quarter and is full from 75% of maxParticles: 100 of 1000 gives 0.35.
  c.a *= std::clamp(0.25f + particleCount_ / static_cast<float>(std::max(1, maxParticles)), 0.0f, 1.0f);
  AddQuad(stream, Vec2(-half), Vec2(half), Vec2(0), Vec2(1), ToColor32(c));
}

ENGINE_REGISTER_TYPE(ParticleSystem, "ParticleSystem") {
  t.Base<Renderer>();
  t.Field("duration", &ParticleSystem::duration);
  t.Field("loop", &ParticleSystem::loop);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Method("Play", &ParticleSystem::Play);
  t.Method("Pause", &ParticleSystem::Pause);
  t.Method("Clear", &ParticleSystem::Clear);
}

}  // namespace engine::ui
