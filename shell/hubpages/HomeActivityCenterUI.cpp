#include "shell/hubpages/HomeActivityCenterUI.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "shell/hubpages/HomeUI.h"

ENGINE_REGISTER_TYPE(orvo::shell::HomeActivityCenterUI, "HomeActivityCenterUI") {
  using orvo::shell::HomeActivityCenterUI;
  t.Base<engine::Behaviour>();
  t.Field("CloseBtn", &HomeActivityCenterUI::CloseBtn);
  t.Field("homeUI", &HomeActivityCenterUI::homeUI);
}
