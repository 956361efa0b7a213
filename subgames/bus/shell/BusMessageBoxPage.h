#pragma once
// The sub-game's message box, above every other page: the framework's box (a title, a message, a sure
// button, a cancel button in style 0, "mBtnClose" as cancel; a press runs its action once and closes the
// box into the page cache) on the sub-game's own template.
#include "framework/pages/MessageBoxPage.h"

namespace orvo::bus {

class BusMessageBoxPage : public OrvoFramework::MessageBoxPage {};

}  // namespace orvo::bus
