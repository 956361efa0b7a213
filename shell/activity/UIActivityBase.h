#pragma once
// The base of an activity's panel in the activity centre. The centre calls OnInit() each time the
// panel's tab turns on.
#include <any>

#include "engine/core/Component.h"
#include "shell/activity/ActivityType.h"

namespace orvo::shell {

class UIActivityBase : public engine::Behaviour {
 public:
  ActivityType activityType = ActivityType::Signin;

  virtual void OnInit(const std::any& userData);
  virtual void OnInit();
};

}  // namespace orvo::shell
