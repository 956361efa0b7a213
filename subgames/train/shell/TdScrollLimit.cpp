/*
 * Clamps a scroll view's content position to configured bounds and registers the limit types with
 * their editable fields. Clamp works on x for each type and on y only where the constructor set
 * `limitY_`.
 */
#include "subgames/train/shell/TdScrollLimit.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace orvo::train {

void TdScrollLimit::Clamp() {
  auto* rt = content.get();
  if (rt == nullptr) return;
  engine::Vec2 p = rt->anchoredPosition();
  bool changed = false;
  if (p.x <= minX || p.x >= maxX) {
    // The bounds are sorted because std::clamp is undefined when the lower one exceeds the upper.
    // With minX 0 and maxX -500, a position of -620 becomes -500.
    p.x = std::clamp(p.x, std::min(minX, maxX), std::max(minX, maxX));
    changed = true;
  }
  if (limitY_ && (p.y <= minY || p.y >= maxY)) {
    p.y = std::clamp(p.y, std::min(minY, maxY), std::max(minY, maxY));
    changed = true;
  }
  if (changed) rt->SetAnchoredPosition(p);
}

}  // namespace orvo::train

namespace {
// Shared by the four types below. `limitY_` is not registered as a field, so it comes from the
// class alone.
template <class T>
void ScrollLimitFields(engine::TypeBuilder<T>& t) {
  t.template Base<engine::Behaviour>();
  t.Field("scrollRect", &T::scrollRect);
  t.Field("content", &T::content);
  t.Field("minX", &T::minX);
  t.Field("maxX", &T::maxX);
  t.Field("minY", &T::minY);
  t.Field("maxY", &T::maxY);
}
}  // namespace

ENGINE_REGISTER_TYPE(orvo::train::TdScrollLimit, "TdScrollLimit") { ScrollLimitFields(t); }
ENGINE_REGISTER_TYPE(orvo::train::Chapter5ScrollLimit, "Chapter5ScrollLimit") { ScrollLimitFields(t); }
ENGINE_REGISTER_TYPE(orvo::train::Chapter12ScrollLimit, "Chapter12ScrollLimit") { ScrollLimitFields(t); }
ENGINE_REGISTER_TYPE(orvo::train::Chapter17ScrollLimit, "Chapter17ScrollLimit") { ScrollLimitFields(t); }
