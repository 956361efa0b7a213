/*
 * Shows and hides a page by switching the scene object behind _rectPage on and off; with no page
 * set, both calls do nothing.
 */
#include "foundation/widgets/WaitingMask.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace Dox44::Utils {

// Calls are not counted: after two Show calls, one Hide takes the page down.
void WaitingMask::Show() {
  if (auto* page = _rectPage.get()) page->object().SetActive(true);
}

void WaitingMask::Hide() {
  if (auto* page = _rectPage.get()) page->object().SetActive(false);
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::WaitingMask, "Dox44.Utils.WaitingMask") {
  t.Base<engine::Behaviour>();
  t.Field("_rectPage", &Dox44::Utils::WaitingMask::_rectPage);
  t.Field("_waitingImage", &Dox44::Utils::WaitingMask::_waitingImage);
  t.Method("Show", &Dox44::Utils::WaitingMask::Show);
  t.Method("Hide", &Dox44::Utils::WaitingMask::Hide);
}
