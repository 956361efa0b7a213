/*
 * Picks up its own transform on the first Update, then in each LateUpdate covers a share of the
 * remaining distance, so it slows as it closes in. It stays still while either transform is
 * unavailable.
 */
#include "foundation/extensions/SimpleLookerCamera.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace Dox44::Utils {

void SimpleLookerCamera::Update() {
  if (!_cameraTransform) _cameraTransform = &transform();
}

void SimpleLookerCamera::LateUpdate() {
  auto* own = _cameraTransform.get();
  auto* target = _target.get();
  if (!own || !target) return;
  // Speed 2 and a 0.1 s frame give k = 0.2, so a gap of 10 shrinks to 8. The upper limit stops a
  // long frame from overshooting the goal.
  const float k = std::clamp(engine::Time::deltaTime() * _lerpSpeed, 0.0f, 1.0f);
  engine::Vec3 p = own->position();
  const engine::Vec3 goal = target->position();
  p.x += (goal.x - p.x) * k;
  p.y += (goal.y - p.y) * k;
  own->SetPosition(p);
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::SimpleLookerCamera, "Dox44.Utils.SimpleLookerCamera") {
  t.Base<engine::Behaviour>();
  t.Field("_lerpSpeed", &Dox44::Utils::SimpleLookerCamera::_lerpSpeed);
  t.Field("_target", &Dox44::Utils::SimpleLookerCamera::_target);
}
