/*
 * Runs three small behaviours: a hint that shuts itself after a countdown, a picture switched with
 * its owner, and a scale that swings between two limits. They share no state; the engine's
 * callbacks drive them, and the hint is also opened and closed by its callers.
 */
#include "subgames/excavator/story/Helpers.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RawImage.h"

namespace orvo::excavator {

namespace {

// A part the object lacks is skipped here and counts as off in the test below.
template <class T>
void Enable(const engine::Ref<T>& part, bool on) {
  if (auto* p = part.get()) p->SetEnabled(on);
}
template <class T>
bool Enabled(const engine::Ref<T>& part) {
  auto* p = part.get();
  return p != nullptr && p->enabled();
}

}  // namespace

void ActionTip::Start() {
  _spriteRenderer = GetComponent<engine::ui::RawImage>();
  _animation = GetComponent<engine::anim::Animation>();
  _audioSource = GetComponent<engine::audio::AudioSource>();
  // The parts are known only from here on, and the tip begins closed.
  CloseTip();
}

void ActionTip::OpenTip(float times) {
  Enable(_spriteRenderer, true);
  Enable(_animation, true);
  Enable(_audioSource, true);
  // Opening a tip again replaces the time left instead of adding to it.
  _holdTime = times;
}

void ActionTip::CloseTip() {
  Enable(_spriteRenderer, false);
  Enable(_animation, false);
  Enable(_audioSource, false);
}

bool ActionTip::IsOpen() const {
  // All three parts must be present and on; otherwise the countdown in FixedUpdate does not run.
  return Enabled(_spriteRenderer) && Enabled(_animation) && Enabled(_audioSource);
}

void ActionTip::FixedUpdate() {
  if (!IsOpen()) return;
  // Tested before the subtraction: with a hold of 1 and steps of 0.25, four steps bring it to 0
  // and the fifth closes the tip. A hold of 0 closes on the first step.
  if (_holdTime <= 0) CloseTip();
  _holdTime -= engine::Time::fixedDeltaTime();
}

void QRcode::OnEnable() {
  if (auto* image = QRcodeImage.get()) image->SetActive(true);
}

void QRcode::OnDisable() {
  if (auto* image = QRcodeImage.get()) image->SetActive(false);
}

void ObjectScaleBreath::Update() {
  const float next = _currentScale + engine::Time::deltaTime() * _scaleSpeed * (_isToBig ? 1.0f : -1.0f);
  // A limit passed counts even when the scale started beyond it, so that it never runs away (or below
  // zero) from a start outside the limits.
  if (_isToBig && _scaleToBig < next) {
    _isToBig = false;
  } else if (!_isToBig && _scaleToSmall > next) {
    _isToBig = true;
  }
  // The value past the limit is kept, not clamped. At speed 0.1 and a frame of 0.5 seconds, 1.28
  // grows to 1.33, passes 1.3 and turns, and an equal frame brings it back to 1.28.
  _currentScale = next;
  transform().SetLocalScale({next, next, next});
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::ActionTip, "Excavator.ActionTip") { t.Base<engine::Behaviour>(); }

ENGINE_REGISTER_TYPE(orvo::excavator::QRcode, "QRcode") {
  t.Base<engine::Behaviour>();
  t.Field("QRcodeImage", &orvo::excavator::QRcode::QRcodeImage);
}

ENGINE_REGISTER_TYPE(orvo::excavator::ObjectScaleBreath, "ObjectScaleBreath") {
  using B = orvo::excavator::ObjectScaleBreath;
  t.Base<engine::Behaviour>();
  t.Field("_scaleSpeed", &B::_scaleSpeed);
  t.Field("_scaleToBig", &B::_scaleToBig);
  t.Field("_scaleToSmall", &B::_scaleToSmall);
}
