#pragma once
// Hides its object a fixed time after being shown, an image draining to show the time left.
#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

namespace Dox44::Utils {

class CountDownHide : public engine::Behaviour {
 public:
  float _duration = 5.0f;
  engine::Ref<engine::ui::Image> _progressImg;

  void OnEnable() override { _timer = 0.0f; }
  void Update() override;

 private:
  float _timer = 0.0f;
};

}  // namespace Dox44::Utils
