/*
 * Makes the core handler list available under the video namespace.
 */
#pragma once
#include "engine/core/HandlerList.h"

namespace engine::video {

template <class... Args>
using HandlerList = engine::HandlerList<Args...>;

}  // namespace engine::video
