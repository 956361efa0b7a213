/*
 * Renders a byte count as a whole number with its unit.
 */
#include "framework/utility/UtilityFile.h"

namespace OrvoFramework::Utility {

std::string File::GetBytesSize(int64_t size) {
  static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB"};
  constexpr size_t kLast = sizeof(kUnits) / sizeof(kUnits[0]) - 1;
  size_t unit = 0;
  while (size > 1024 && unit < kLast) {
    // Each shift drops the remainder: 1049600 becomes 1025, then 1, giving "1MB".
    size >>= 10;
    ++unit;
  }
  return std::to_string(size) + kUnits[unit];
}

}  // namespace OrvoFramework::Utility
