#pragma once
// Screen position of a named node, for InputInjector::TapNode and `tap @path` in scripts: the centre of
// a rect transform seen through its canvas, or the position of a world object (its sprite bounds'
// centre when it has one) through the camera that frames it on the screen (the one drawn last first; the
// main camera when none does). Installed when this library loads.
#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace engine::ui {

std::optional<Vec2> LocateNodeOnScreen(const std::string& path);

}  // namespace engine::ui
