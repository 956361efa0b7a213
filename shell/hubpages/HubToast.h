#pragma once
#include <string>

namespace orvo::shell {

inline constexpr const char* kNoToastPageWarning = "提示无法显示：没有提示页面";

// Shows a toast through the page table's toast page. Without a form manager, or when its page table has
// no toast page, the toast cannot show: the warning kNoToastPageWarning + "：" + text is logged instead
// and false returned. The text may thus reach the log, so it must never hold a secret.
bool ShowHubToast(const std::string& text);

}  // namespace orvo::shell
