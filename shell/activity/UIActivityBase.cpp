/*
 * Names the activity kinds and supplies empty OnInit bodies, so a panel overrides just the form it
 * needs.
 */
#include "shell/activity/UIActivityBase.h"

#include "engine/core/TypeBuilder.h"

namespace orvo::shell {

std::string ActivityTypeName(ActivityType type) {
  switch (type) {
    case ActivityType::Signin: return "Signin";
  }
  // Reached for a value that names no enum member.
  return "";
}

void UIActivityBase::OnInit(const std::any&) {}
void UIActivityBase::OnInit() {}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::UIActivityBase, "UIActivityBase") {
  t.Base<engine::Behaviour>();
  t.Field("activityType", &orvo::shell::UIActivityBase::activityType);
}
