#pragma once
// Frame driver and value boxes shared by the tween tests.
#include <gtest/gtest.h>

#include <functional>

#include "engine/tween/TweenManager.h"

namespace engine::tween::testing {

inline constexpr double kFrame = 1.0 / 30.0;

template <class T>
std::function<T()> Get(T& value) {
  return [&value] { return value; };
}

template <class T>
std::function<void(T)> Set(T& value) {
  return [&value](T next) { value = next; };
}

class TweenFixture : public ::testing::Test {
 protected:
  // Frames of 1/30 s; `timeScale` scales only the scaled clock.
  void Frames(int count, double timeScale = 1.0) {
    for (int i = 0; i < count; ++i) {
      manager.Update(kFrame * timeScale, kFrame);
      time += kFrame * timeScale;
    }
  }

  TweenManager manager{42};
  double time = 0.0;  // scaled time driven so far
};

}  // namespace engine::tween::testing
