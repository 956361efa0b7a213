#pragma once
// Size of the screen the game draws to (default 1920 x 1080, landscape) and its safe area. The values
// belong to the current runtime, so every test world starts from the default.
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  static int width();
  static int height();
  static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // Sides below 1 count as 1. The safe area is reset to the whole screen.
  static void SetResolution(int width, int height);
  // Area not covered by notches or rounded corners, in pixels from the bottom-left; the whole screen
  // unless set.
  static Rect safeArea();
  static void SetSafeArea(const Rect& area);
  static float dpi();
  static void SetDpi(float dpi);
  // Bumped on every change, so that canvases know when to re-fit.
  static uint64_t version();
};

}  // namespace engine
