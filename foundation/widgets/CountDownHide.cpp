/*
 * Adds up frame time, shows the remainder as an image's fill and switches its own object off at
 * the end.
 */
#include "foundation/widgets/CountDownHide.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"

namespace Dox44::Utils {

void CountDownHide::Update() {
  _timer += engine::Time::deltaTime();
  // A duration of zero or less counts as run out, which avoids the division and hides the object
  // on the first update.
  const float passed = _duration > 0.0f ? _timer / _duration : 1.0f;
  if (auto* img = _progressImg.get()) img->SetFillAmount(1.0f - passed);
  if (passed >= 1.0f) {
    object().SetActive(false);
    _timer = 0.0f;
  }
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::CountDownHide, "Dox44.Utils.CountDownHide") {
  t.Base<engine::Behaviour>();
  t.Field("_duration", &Dox44::Utils::CountDownHide::_duration);
  t.Field("_progressImg", &Dox44::Utils::CountDownHide::_progressImg);
}
