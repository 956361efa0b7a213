#pragma once
// Act 7's page: its three scenes one after the other, then the act is recorded and the next one opens.
#include "subgames/bus/act7/Task7Items.h"

namespace orvo::bus {

class Task7Page : public ClockActPage<Act7Clock> {};

}  // namespace orvo::bus
