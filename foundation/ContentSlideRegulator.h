#pragma once
// The page decision of a swipe pager: a swipe counts when it is fast or long; it never leaves the pages.
namespace Dox44::Utils {

class ContentSlideRegulator {
 public:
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
};

}  // namespace Dox44::Utils
