#include "framework/utility/StringExtension.h"

namespace OrvoFramework {

bool StringExtension::EndsWithFast(std::string_view self, std::string_view target) {
  if (target.size() > self.size()) return false;
  // Compared from the end: URLs and file names usually differ in their last characters.
  for (size_t i = 0; i < target.size(); ++i) {
    if (self[self.size() - 1 - i] != target[target.size() - 1 - i]) return false;
  }
  return true;
}

}  // namespace OrvoFramework
