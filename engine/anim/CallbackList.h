/*
 * Names engine::HandlerList inside the anim namespace, passing its arguments through.
 */
#pragma once
#include "engine/core/HandlerList.h"

namespace engine::anim {

template <typename... Args>
using CallbackList = engine::HandlerList<Args...>;

}  // namespace engine::anim
