/*
 * Compares integer lists by sorting copies, so repeats count: {1, 2, 2} equals {2, 1, 2} but not
 * {1, 1, 2}.
 */
#include "subgames/kit/glue/Utility.h"

#include <algorithm>

namespace orvo::kit {

bool Utility::AreListsEqualIgnoreOrder(const std::vector<int>& list1, const std::vector<int>& list2) {
  if (list1.size() != list2.size()) return false;
  std::vector<int> a = list1, b = list2;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

}  // namespace orvo::kit
