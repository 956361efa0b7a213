#pragma once
// The module name under which the kit registers its catalogue types.
#include <string_view>

namespace orvo::kit {

inline constexpr std::string_view kKitModule = "SubgamesKit";

}  // namespace orvo::kit
