/*
 * Holds a page index that finished drags change, while LateUpdate moves the content towards that
 * page frame by frame. OnEnable hooks the scroll view's events and OnDisable unhooks them;
 * OnSlideEnd asks DecidePage for the next index, and ChangePage stores and announces it. The glide
 * only reads the index, so it also follows a page set by InitIndex.
 */
#include "foundation/scroll/ContentSlideRegulator.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scroll/AssitanceScrollRect.h"

namespace Dox44::Utils {

// Moves by one page at most: with 3 pages counted from 0, a fast left swipe on page 1 gives 2, and
// another one stays at 2 because 3 < 3 fails.
int ContentSlideRegulator::DecidePage(int currentPage, int pageCount, bool isSlideLeft, bool isDragLong,
                                      bool isFast) {
  const bool counts = isFast || isDragLong;
  if (isSlideLeft && counts && currentPage + 1 < pageCount) return currentPage + 1;
  if (!isSlideLeft && counts && currentPage != 0) return currentPage - 1;
  return currentPage;
}

// The index is stored first, so listeners already read the new CurrentPageIndex. It is not checked
// against the page count.
void ContentSlideRegulator::ChangePage(int index) {
  _currentPageIndex = index;
  OnPageChange.Invoke(index);
}

float ContentSlideRegulator::GetContentPosition(int index) const {
  auto* scroll = _assistanceScroll.get();
  return GetContentPosition(index, scroll ? scroll->viewportWidth() : 0.0f);
}

// 0 without a scroll view or content, which rules out a forward turn.
int ContentSlideRegulator::pageCount() const {
  auto* scroll = _assistanceScroll.get();
  auto* content = scroll ? scroll->content.get() : nullptr;
  return content ? static_cast<int>(content->object().children().size()) : 0;
}

bool ContentSlideRegulator::IsDisplayLastPage() const { return _currentPageIndex + 1 == pageCount(); }

void ContentSlideRegulator::UpdateContentPositionX() {
  auto* scroll = _assistanceScroll.get();
  auto* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return;
  _contentTargetPositionX = GetContentPosition(_currentPageIndex);
  // Each frame covers a share of the remaining way: speed 10 and 0.02 s give 0.2, so a glide from
  // 0 to -600 reaches -120, then -216. The limit of 1 keeps a long frame from overshooting.
  const float f = std::clamp(_sliderSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  engine::Vec2 pos = content->anchoredPosition();
  pos.x += (_contentTargetPositionX - pos.x) * f;
  content->SetAnchoredPosition(pos);
}

void ContentSlideRegulator::OnSlideEnd(bool isSlideLeft, bool isDragLong, bool isFast) {
  const int next = DecidePage(_currentPageIndex, pageCount(), isSlideLeft, isDragLong, isFast);
  // An unchanged page needs nothing here: LateUpdate glides the content back to it.
  if (next != _currentPageIndex) ChangePage(next);
}

void ContentSlideRegulator::OnEnable() {
  if (auto* scroll = _assistanceScroll.get()) {
    scroll->OnTouch.Add(engine::Delegate<void()>::Bind(this, &ContentSlideRegulator::OnTouch));
    scroll->OnSlideEnd.Add(engine::Delegate<void(bool, bool, bool)>::Bind(this, &ContentSlideRegulator::OnSlideEnd));
  }
}

void ContentSlideRegulator::OnDisable() {
  if (auto* scroll = _assistanceScroll.get()) {
    scroll->OnTouch.Remove(engine::Delegate<void()>::Bind(this, &ContentSlideRegulator::OnTouch));
    scroll->OnSlideEnd.Remove(
        engine::Delegate<void(bool, bool, bool)>::Bind(this, &ContentSlideRegulator::OnSlideEnd));
  }
}

void ContentSlideRegulator::LateUpdate() {
  auto* scroll = _assistanceScroll.get();
  if (!scroll) return;
  if (!scroll->IsDragging) UpdateContentPositionX();
  // Read after the glide, so its result is clamped too. Back within 0 to 1, CanDrag lets drags
  // move the content again.
  const float x = scroll->horizontalNormalizedPosition();
  if (x < 0.0f || x > 1.0f) scroll->SetHorizontalNormalizedPosition(std::clamp(x, 0.0f, 1.0f));
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::ContentSlideRegulator, "Dox44.Utils.ContentSlideRegulator") {
  t.Base<engine::Behaviour>();
  t.Field("_assistanceScroll", &Dox44::Utils::ContentSlideRegulator::_assistanceScroll);
  t.Field("_sliderSpeed", &Dox44::Utils::ContentSlideRegulator::_sliderSpeed);
  t.Method("InitIndex", &Dox44::Utils::ContentSlideRegulator::InitIndex);
  t.Method("ChangePage", &Dox44::Utils::ContentSlideRegulator::ChangePage);
}
