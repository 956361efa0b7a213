#pragma once
// Particle system state (drawn as a placeholder): play, pause, stop, time within the duration, and the
// start ranges content tunes. Particles are counted, not simulated: emission adds rateOverTime per
// second up to maxParticles while playing; stopping lets the alive ones finish their lifetime.
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Renderer.h"

namespace engine::ui {

// A value drawn between min and max (equal for a constant).
struct MinMaxCurve {
  float min = 0, max = 0;
  MinMaxCurve() = default;
  MinMaxCurve(float v) : min(v), max(v) {}
  MinMaxCurve(float a, float b) : min(a), max(b) {}
  float constant() const { return max; }
  static void Describe(StructSchema<MinMaxCurve>& s) {
    s.Field("min", &MinMaxCurve::min);
    s.Field("max", &MinMaxCurve::max);
  }
};

class ParticleSystem : public Renderer {
 public:
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  MinMaxCurve startLifetime{5.0f};
  MinMaxCurve startSpeed{5.0f};
  MinMaxCurve startSize{1.0f};
  Color startColor = Color::White();
  float rateOverTime = 10.0f;
  int maxParticles = 1000;

  void Play();
  void Pause();
  void Stop(bool clear = false);
  void Clear() { particleCount_ = 0; }
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return state_ == State::Playing; }
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particleCount_); }
  bool IsAlive() const { return isPlaying() || particleCount_ > 0; }

  void Start() override;
  void Update() override;

  // Until particles are simulated one by one, a live system draws as a square of the start size in the
  // start colour, fading with the share of maxParticles alive.
  void PopulateMesh(std::vector<UIVertex>& stream) const override;

 private:
  enum class State { Stopped, Playing, Paused };
  State state_ = State::Stopped;
  float time_ = 0;
  float particleCount_ = 0;
  float stoppedFor_ = 0;
};

}  // namespace engine::ui
