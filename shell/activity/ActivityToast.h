#pragma once
#include <string>

namespace orvo::shell {

// Shows an activity's toast through the shell's pages and logs its text.
void ShowActivityToast(const std::string& text);

}  // namespace orvo::shell
