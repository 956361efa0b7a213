#pragma once
// The kinds of activity the hub's activity centre can show.
#include <array>
#include <string>

namespace orvo::shell {

enum class ActivityType { Signin = 3 };

// Every kind in declaration order (the activity centre's tab indexes).
inline constexpr std::array<ActivityType, 1> kActivityTypes{ActivityType::Signin};

// The member's name, which is how the poster configuration's own kinds are matched to these.
std::string ActivityTypeName(ActivityType type);

}  // namespace orvo::shell
