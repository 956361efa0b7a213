#pragma once
// The screen's size and safe area as the user interface fits to them, a two-way device class by aspect
// ratio, and the components that adapt rectangles to them each time they are enabled.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace orvo::services {

class ScreenSizeFitter {
 public:
  enum class DeviceType { IPad = 0, Other = 1 };
  // Taller than this (height / width) is a phone-like screen.
  static constexpr float kTallRatio = 1.7f;

  static float ScreenWidth();
  static float ScreenHeight();
  static float SafeAreaLeft();
  static float SafeAreaRight();
  static float SafeAreaBottom();
  static float SafeAreaTop();
  static float SafeAreaWidth();
  static float SafeAreaHeight();
  static float StatusBarHeight() { return 0; }
  // Found on the first request and kept for the run (turning the device does not change it); a new
  // runtime is a new run.
  static DeviceType Type();
  static bool IsIPad() { return Type() == DeviceType::IPad; }
  // The same rule, on the screen as it is now.
  static DeviceType GetDeviceType();
  // The class of a screen of the given size.
  static DeviceType TypeOf(float width, float height);
  // Forgets the kept class (a new run).
  static void Reset();

 private:
  static inline bool _hasInit = false;
  static inline const void* _run = nullptr;
  static inline DeviceType _type = DeviceType::Other;
};

class IpadScaler : public engine::Behaviour {
 public:
  float _scaleTo = 1;
  void OnEnable() override;
};

class SafeAreaFitSize : public engine::Behaviour {
 public:
  float _originTop = 0;
  float _originBottom = 0;
  void OnEnable() override;
};

class SafeAreaFitStretch : public engine::Behaviour {
 public:
  bool IsBottom = true;
  bool _addWxStatusBarHeight = false;
  float _originHeight = 0;
  void OnEnable() override;
};

class SafeAreaFitStretchAll : public engine::Behaviour {
 public:
  bool _addWxStatusBarHeight = false;
  void OnEnable() override { Set(); }
  void Set();
};

}  // namespace orvo::services
