/*
 * Per-frame motion components that write the local position, rotation or scale of their object.
 * The floater computes its position from a stored start point, the rotator adds to the current
 * angles, and the two breathing components keep their own value and pass it through Rock. All but
 * the rotator scale with time rather than with frames.
 */
#include "foundation/motion/ObjectRotator.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/anim/FieldTraits.h"
#include "engine/core/TypeBuilder.h"

namespace Dox44::Utils {

namespace {
// One step of a value rocking between two bounds; the direction flips when a step reaches a bound.
float Rock(float current, float low, float high, float step, bool& towardsHigh) {
  // The value is not clamped: with bounds 0 and 10, 9.9 plus a step of 0.2 returns 10.1 and turns
  // round, and the next step gives 9.9. Low must lie below high for the turns to work.
  const float next = current + step * (towardsHigh ? 1.0f : -1.0f);
  if (towardsHigh && current < high && next >= high)
    towardsHigh = false;
  else if (!towardsHigh && current > low && next <= low)
    towardsHigh = true;
  return next;
}
}  // namespace

void ObjectFloater::Start() {
  if (!_transform) _transform = &transform();
  _originalPos = _transform->localPosition();
  if (Curve.length() > 0) Curve.postWrapMode = engine::anim::CurveWrapMode::PingPong;
}

void ObjectFloater::ResetOriginalPosition() {
  // May run before Start, so it fetches the transform itself. Call it after moving the object from
  // outside, or Update puts it back around the old point.
  if (!_transform) _transform = &transform();
  _originalPos = _transform->localPosition();
}

void ObjectFloater::Update() {
  if (Curve.length() == 0 || !_transform) return;
  _currentEva = Curve.Evaluate(engine::Time::time());
  // Always offset from the stored start, so no error builds up over frames.
  _transform->SetLocalPosition(_originalPos + Speed * _currentEva);
}

void ObjectRotator::Start() {
  if (!IsStartRandom) return;
  const float n = static_cast<float>(engine::Random::Range(0, 360));
  // Starts as if n frames had already passed: 2 degrees about z with n = 90 adds 180 degrees.
  transform().SetLocalEulerAngles(transform().localEulerAngles() + PreFrameAngles * n);
}

void ObjectRotator::Update() { transform().SetLocalEulerAngles(transform().localEulerAngles() + PreFrameAngles); }

void ObjectRotatorBreath::OnEnable() {
  // Each enable restarts the swing from the left angle, whatever it had reached before.
  transform().SetLocalEulerAngles({0, 0, _rotationToLeft});
  _isToRight = true;
  _currentAngle = _rotationToLeft;
}

void ObjectRotatorBreath::Update() {
  _currentAngle = Rock(_currentAngle, _rotationToLeft, _rotationToRight,
                       engine::Time::deltaTime() * _rotateSpeed, _isToRight);
  transform().SetLocalEulerAngles({0, 0, _currentAngle});
}

void ObjectScaleBreath::Update() {
  // With the defaults it starts at 1 and shrinks by 0.1 per second, reaching 0.95 after about half
  // a second. The value advances even when no transform is found.
  _currentScele = Rock(_currentScele, _scaleToSmall, _scaleToBig, engine::Time::deltaTime() * _scaleSpeed, _isToBig);
  if (auto* t = _transform.Get(sceneObject())) t->SetLocalScale(engine::Vec3(_currentScele));
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::ObjectFloater, "Dox44.Utils.ObjectFloater") {
  t.Base<engine::Behaviour>();
  t.Field("Curve", &Dox44::Utils::ObjectFloater::Curve);
  t.Field("Speed", &Dox44::Utils::ObjectFloater::Speed);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::ObjectRotator, "Dox44.Utils.ObjectRotator") {
  t.Base<engine::Behaviour>();
  t.Field("PreFrameAngles", &Dox44::Utils::ObjectRotator::PreFrameAngles);
  t.Field("IsStartRandom", &Dox44::Utils::ObjectRotator::IsStartRandom);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::ObjectRotatorBreath, "Dox44.Utils.ObjectRotatorBreath") {
  t.Base<engine::Behaviour>();
  t.Field("_rotationToLeft", &Dox44::Utils::ObjectRotatorBreath::_rotationToLeft);
  t.Field("_rotationToRight", &Dox44::Utils::ObjectRotatorBreath::_rotationToRight);
  t.Field("_rotateSpeed", &Dox44::Utils::ObjectRotatorBreath::_rotateSpeed);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::ObjectScaleBreath, "Dox44.Utils.ObjectScaleBreath") {
  t.Base<engine::Behaviour>();
  t.Field("_scaleSpeed", &Dox44::Utils::ObjectScaleBreath::_scaleSpeed);
  t.Field("_scaleToBig", &Dox44::Utils::ObjectScaleBreath::_scaleToBig);
  t.Field("_scaleToSmall", &Dox44::Utils::ObjectScaleBreath::_scaleToSmall);
}
