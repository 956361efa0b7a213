#pragma once
// Animated progress bars behind one progress interface, and a number display of any of them.
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace engine::ui {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

namespace Dox44::Utils {

class IProgress {
 public:
  virtual ~IProgress() = default;
  // 0 to 1.
  virtual float CurrentPercentage() const = 0;
};

class NumberProgress : public engine::Behaviour {
 public:
  enum class DisplayType { NumToNum = 0, Percentage = 1 };
  engine::Ref<engine::Behaviour> _progressInterface;  // a component implementing IProgress
  engine::Ref<engine::ui::Text> _textDisplay;
  DisplayType _type = DisplayType::NumToNum;
  int _max = 10;

  IProgress* Progress() const;
  void Reset(int max);
  void Refresh();
  void Update() override { Refresh(); }
};

// A bar whose rectangle width runs from an empty to a full value; it switches itself off when full.
class ProgressBar : public engine::Behaviour, public IProgress {
 public:
  engine::MulticastDelegate<void()> OnProgressOver;
  float _emptyWidthValue = 0.0f;
  float _fullWidthValue = 100.0f;
  engine::Ref<engine::ui::RectTransform> _rectBar;
  float _barMoveSpeed = 300.0f;  // width units per second
  float _currentTargetWidth = 0.0f;

  float CurrentPercentage() const override;
  // The bar takes the value at once.
  void Reset(float percentage);
  // The bar moves towards the value.
  void UpdateProgress(float percentage);
  void Update() override;

 private:
  float width() const;
  void SetWidth(float w);
};

// A bar shown by an image's fill amount.
class ProgressBarFilled : public engine::Behaviour, public IProgress {
 public:
  engine::MulticastDelegate<void()> OnProgressOver;
  engine::MulticastDelegate<void()> OnProgressStop;
  engine::Ref<engine::ui::Image> _rectBar;
  float _barMoveSpeed = 1.0f;  // fill per second
  float _currentTargetPercentage = 0.0f;

  float CurrentPercentage() const override;
  void Reset(float percentage);
  void UpdateProgress(float percentage);
  void Update() override;
};

// A bar shown by an engine slider's value.
class ProgressBarSlider : public engine::Behaviour, public IProgress {
 public:
  engine::MulticastDelegate<void()> OnProgressOver;
  engine::MulticastDelegate<void()> OnProgressStop;
  engine::Ref<engine::ui::Slider> _sliderBar;
  float _barMoveSpeed = 1.0f;  // slider units per second
  float _currentTargetValue = 0.0f;

  float CurrentPercentage() const override;
  float CurrentValue() const;
  void Reset(float value);
  void UpdateProgress(float value);
  void Update() override;
};

}  // namespace Dox44::Utils
