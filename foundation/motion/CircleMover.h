#pragma once
// Movers along a circle. Angles are degrees and speeds degrees per second in both movers; the angle
// wraps to 0 once it reaches 360.
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "foundation/runtime/DelayGetComponent.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace Dox44::Utils {

// Keeps its anchored position on a circle around another rectangle transform.
class CircleMover : public engine::Behaviour {
 public:
  float _rotateSpeed = 1.0f;
  float _radius = 200.0f;
  engine::Ref<engine::ui::RectTransform> _origin;

  void Awake() override;
  void Update() override;
  float angle() const { return _a; }

 private:
  engine::Ref<engine::ui::RectTransform> _transform;
  float _a = 0.0f;
};

// Follows a circle around a world point for a given time, then calls its completion once.
class CircleMoverNormal : public engine::Behaviour {
 public:
  engine::Vec3 Origin{0.0f};
  float _rotateSpeed = 5.0f;
  float _radius = 200.0f;

  void Play(float duration, const engine::Vec3& center, std::function<void()> onCompleted = nullptr);
  void Update() override;
  float angle() const { return _a; }
  float radius() const { return _radius; }

 private:
  DelayGetComponent<engine::Transform> _transform;
  float _a = 0.0f;
  float _timer = 0.0f;
  std::function<void()> _onCompleted;
};

}  // namespace Dox44::Utils
