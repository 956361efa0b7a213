#pragma once
// Text helpers of the framework's utility library.
#include <string_view>

namespace OrvoFramework {

class StringExtension {
 public:
  // True when self ends with target; an empty target gives true, a longer one false.
  static bool EndsWithFast(std::string_view self, std::string_view target);
};

}  // namespace OrvoFramework
