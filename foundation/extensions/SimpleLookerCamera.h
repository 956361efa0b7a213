#pragma once
// A camera that glides its x and y towards a target after every update of the frame, keeping its z.
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace Dox44::Utils {

class SimpleLookerCamera : public engine::Behaviour {
 public:
  float _lerpSpeed = 2.0f;
  engine::Ref<engine::Transform> _target;

  void Update() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Transform> _cameraTransform;
};

}  // namespace Dox44::Utils
