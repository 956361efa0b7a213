#pragma once
// A settings helper lives on a scene object, so a scene can carry a custom one.
#include "engine/core/Component.h"
#include "framework/settings/ISettingHelper.h"

namespace OrvoFramework {

class SettingHelperBase : public engine::Behaviour, public ISettingHelper {};

}  // namespace OrvoFramework
