#pragma once
// The settings module as the component and the facade see it: the helper's operations, checked first.
#include <memory>

#include "framework/settings/ISettingHelper.h"

namespace OrvoFramework {

class ISettingManager : public ISettingHelper {
 public:
  // Null raises GameFrameworkException "Setting helper is invalid.".
  virtual void SetSettingHelper(ISettingHelper* settingHelper) = 0;
};

}  // namespace OrvoFramework
