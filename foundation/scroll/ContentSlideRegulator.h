#pragma once
// Turns an assisting scroll view into a pager: one page per accepted swipe (fast or long), the content
// gliding to the page's position and never leaving the pages. One child of the content per page.
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace Dox44::Utils {

class AssitanceScrollRect;

class ContentSlideRegulator : public engine::Behaviour {
 public:
  engine::MulticastDelegate<void(int)> OnPageChange;
  engine::Ref<AssitanceScrollRect> _assistanceScroll;
  float _sliderSpeed = 10.0f;

  int CurrentPageIndex() const { return _currentPageIndex; }
  // Sets the page without an event.
  void InitIndex(int index) { _currentPageIndex = index; }
  void ChangePage(int index);
  // The content's anchored x that shows page `index`.
  float GetContentPosition(int index) const;
  void UpdateContentPositionX();
  bool IsDisplayFirstPage() const { return _currentPageIndex == 0; }
  bool IsDisplayLastPage() const;
  void OnSlideEnd(bool isSlideLeft, bool isDragLong, bool isFast);
  void OnTouch() {}

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // The page after a finished drag (pageCount = the content's child count, one child per page).
  static int DecidePage(int currentPage, int pageCount, bool isSlideLeft, bool isDragLong, bool isFast);
  // Classification of one drag, as the assisting scroll view reports it.
  static bool IsFast(float startX, float endX, float holdTime) {
    const float d = endX - startX;
    return holdTime < 0.1f && (d < 0 ? -d : d) >= 50.0f;
  }
  static bool IsDragLong(float startX, float endX, float viewportWidth) {
    const float d = endX - startX;
    return (d < 0 ? -d : d) > viewportWidth * 0.5f;
  }
  static float GetContentPosition(int index, float viewportWidth) {
    return -(static_cast<float>(index) + 0.5f) * viewportWidth;
  }

 private:
  int pageCount() const;
  int _currentPageIndex = 0;
  float _contentTargetPositionX = 0;
};

}  // namespace Dox44::Utils
