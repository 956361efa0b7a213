/*
 * Moves objects along circles from an angle that grows with frame time. CircleMover places its
 * rectangle directly on the circle each frame. CircleMoverNormal must be started with Play, which
 * derives radius and start angle and sets the timer; its Update then eases towards the moving
 * point until the time is up.
 */
#include "foundation/motion/CircleMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace Dox44::Utils {

namespace {
float Advance(float a, float speed, float dt) {
  // The excess is dropped at the wrap: 359.5 plus 1 gives 0, not 0.5. A negative speed never
  // wraps, which sine and cosine tolerate.
  a += speed * dt;
  return a >= 360.0f ? 0.0f : a;
}
}  // namespace

// Gives null on an object with a plain transform, and Update then moves nothing.
void CircleMover::Awake() { _transform = dynamic_cast<engine::ui::RectTransform*>(&transform()); }

void CircleMover::Update() {
  // The angle advances even while the origin is missing.
  _a = Advance(_a, _rotateSpeed, engine::Time::deltaTime());
  auto* own = _transform.get();
  auto* origin = _origin.get();
  if (!own || !origin) return;
  const float rad = _a * engine::kDeg2Rad;
  own->SetAnchoredPosition(origin->anchoredPosition() + engine::Vec2(std::cos(rad), std::sin(rad)) * _radius);
}

void CircleMoverNormal::Play(float duration, const engine::Vec3& center, std::function<void()> onCompleted) {
  auto* t = _transform.Get(sceneObject());
  Origin = center;
  _timer = duration;
  const engine::Vec3 pos = t ? t->position() : engine::Vec3(0.0f);
  // Replaces the radius set in content with the current distance to the centre.
  _radius = glm::length(center - pos);
  const engine::Vec3 from = center - pos;
  const engine::Vec3 to = (t ? t->right() : engine::Vec3(1, 0, 0)) - center;
  const double sq = static_cast<double>(glm::dot(from, from)) * static_cast<double>(glm::dot(to, to));
  // A near-zero vector has no direction, and dividing by its length would give NaN.
  if (sq < 1e-15) {
    _a = 0.0f;
  } else {
    // Rounding can push the cosine just past 1, where acos returns NaN.
    const float c = std::clamp(static_cast<float>(glm::dot(from, to) / std::sqrt(sq)), -1.0f, 1.0f);
    _a = std::acos(c) * engine::kRad2Deg;
  }
  _onCompleted = std::move(onCompleted);
}

void CircleMoverNormal::Update() {
  const float dt = engine::Time::deltaTime();
  _timer -= dt;
  if (_timer < 0.0f) {
    // Once per Play: the stored action is forgotten before it runs, so it may call Play again.
    if (auto done = std::move(_onCompleted)) {
      // A moved-from std::function has an unspecified state, so it is emptied explicitly.
      _onCompleted = nullptr;
      done();
    }
    return;
  }
  auto* t = _transform.Get(sceneObject());
  if (!t) return;
  _a = Advance(_a, _rotateSpeed, dt);
  const float rad = _a * engine::kDeg2Rad;
  const engine::Vec3 target(Origin.x + std::cos(rad) * _radius, Origin.y + std::sin(rad) * _radius, Origin.z);
  const engine::Vec3 pos = t->position();
  // Covers a share of the remaining distance: 0.2 of it at 0.02 s, all of it from 0.1 s per frame.
  t->SetPosition(pos + (target - pos) * std::clamp(dt * 10.0f, 0.0f, 1.0f));
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::CircleMover, "Dox44.Utils.CircleMover") {
  t.Base<engine::Behaviour>();
  t.Field("_rotateSpeed", &Dox44::Utils::CircleMover::_rotateSpeed);
  t.Field("_radius", &Dox44::Utils::CircleMover::_radius);
  t.Field("_origin", &Dox44::Utils::CircleMover::_origin);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::CircleMoverNormal, "Dox44.Utils.CircleMoverNormal") {
  t.Base<engine::Behaviour>();
  t.Field("Origin", &Dox44::Utils::CircleMoverNormal::Origin);
  t.Field("_rotateSpeed", &Dox44::Utils::CircleMoverNormal::_rotateSpeed);
  t.Field("_radius", &Dox44::Utils::CircleMoverNormal::_radius);
}
