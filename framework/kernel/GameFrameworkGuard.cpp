/*
 * Throws the guards' exceptions: for the range 1 to 5, NotRange lets 1 and 5 pass and throws on 6,
 * while ThrowNull serves the inline null and empty checks.
 */
#include "framework/kernel/GameFrameworkGuard.h"

namespace OrvoFramework {

void GameFrameworkGuard::NotRange(int value, int min, int max, std::string_view name) {
  if (value < min || value > max) {
    throw ArgumentOutOfRangeException("value must between " + std::to_string(min) + " and " + std::to_string(max),
                                      std::string(name));
  }
}

void GameFrameworkGuard::ThrowNull(std::string_view name) {
  throw ArgumentNullException(" can not be null.", std::string(name));
}

}  // namespace OrvoFramework
