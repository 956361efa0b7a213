/*
 * Logs the toast's text first, then hands it to the current account pages.
 */
#include "shell/activity/ActivityToast.h"

#include "engine/core/Log.h"
#include "shell/account/AccountServices.h"

namespace orvo::shell {

void ShowActivityToast(const std::string& text) {
  engine::Log::Info("[toast] " + text);
  AccountPages::Current().ShowToast(text);
}

}  // namespace orvo::shell
