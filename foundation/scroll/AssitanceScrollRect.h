#pragma once
// A horizontal scroll view that classifies every finished drag (direction, long or short, fast or slow)
// and reports it, so a pager can decide whether the swipe turns a page.
#include "engine/core/Delegate.h"
#include "engine/ui/ScrollRect.h"

namespace Dox44::Utils {

class AssitanceScrollRect : public engine::ui::ScrollRect {
 public:
  engine::MulticastDelegate<void(bool isSlideLeft, bool isDragLong, bool isFast)> OnSlideEnd;
  engine::MulticastDelegate<void()> OnTouch;
  bool IsDragging = false;

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;

  // The content is not pulled past either end.
  bool CanDrag() const;
  bool CheckDragLong() const;
  bool CheckSlideDirctionIsLeft() const { return _endDragX - _startDragX < 0; }
  bool IsFast() const;
  float viewportWidth() const;

  float _startDragX = 0;
  float _endDragX = 0;
  float _holdTime = 0;
};

}  // namespace Dox44::Utils
