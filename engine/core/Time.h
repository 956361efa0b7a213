#pragma once
// Frame time of the current runtime.
#include <cstdint>

namespace engine {

struct TimeState {
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double timeScale = 1;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double fixedUnscaledTime = 0;
  int64_t frameCount = 0;
  int targetFrameRate = 30;
  int maxFixedStepsPerFrame = 8;
  bool inFixedTimeStep = false;
};

// Static access to the current runtime's time, as game code reads it.
class Time {
 public:
  static float deltaTime();  // the fixed step inside a fixed step
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static double realtimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);  // clamped to >= 0
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float dt);
  static int64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static TimeState& State();
};

}  // namespace engine
