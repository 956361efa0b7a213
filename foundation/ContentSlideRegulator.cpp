/*
 * Turns a classified drag into the page to settle on, at most one step away.
 */
#include "foundation/ContentSlideRegulator.h"

namespace Dox44::Utils {

int ContentSlideRegulator::DecidePage(int currentPage, int pageCount, bool isSlideLeft, bool isDragLong,
                                      bool isFast) {
  // With 3 pages, even a counting left slide stays on page 2, as 2 + 1 is not below 3.
  const bool counts = isFast || isDragLong;
  if (isSlideLeft && counts && currentPage + 1 < pageCount) return currentPage + 1;
  if (!isSlideLeft && counts && currentPage != 0) return currentPage - 1;
  return currentPage;
}

}  // namespace Dox44::Utils
