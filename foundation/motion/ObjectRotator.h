#pragma once
// Keyframe-free motion of one object: floating along a curve, turning per frame, rocking and pulsing.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "foundation/runtime/DelayGetComponent.h"

namespace engine {
class Transform;
}

namespace Dox44::Utils {

// Local position = start position + Speed x curve(time since start of game); the curve ping-pongs.
class ObjectFloater : public engine::Behaviour {
 public:
  engine::anim::AnimationCurve Curve;
  engine::Vec3 Speed{0.0f};

  void Start() override;
  void Update() override;
  void ResetOriginalPosition();

 private:
  float _currentEva = 0.0f;
  engine::Vec3 _originalPos{0.0f};
  engine::Ref<engine::Transform> _transform;
};

// Adds PreFrameAngles (Euler degrees) every frame, so its speed follows the frame rate.
class ObjectRotator : public engine::Behaviour {
 public:
  engine::Vec3 PreFrameAngles{0.0f};
  bool IsStartRandom = false;

  void Start() override;
  void Update() override;
};

// Rocks about z between two angles at a speed in degrees per second.
class ObjectRotatorBreath : public engine::Behaviour {
 public:
  float _rotationToLeft = 0.0f;
  float _rotationToRight = 10.0f;
  float _rotateSpeed = 10.0f;

  void OnEnable() override;
  void Update() override;
  float currentAngle() const { return _currentAngle; }

 private:
  float _currentAngle = 1.0f;
  bool _isToRight = false;
};

// Pulses the uniform local scale between two bounds, shrinking first.
class ObjectScaleBreath : public engine::Behaviour {
 public:
  float _scaleSpeed = 0.1f;
  float _scaleToBig = 1.05f;
  float _scaleToSmall = 0.95f;

  void Update() override;
  float currentScale() const { return _currentScele; }

 private:
  float _currentScele = 1.0f;
  DelayGetComponent<engine::Transform> _transform;
  bool _isToBig = false;
};

}  // namespace Dox44::Utils
