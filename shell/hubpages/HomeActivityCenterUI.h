#pragma once
// The activity-centre panel inside the hub page: one tab per open activity with the activity's panel
// under it; only a signed-in user keeps it open.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

namespace orvo::shell {

class HomeUI;

class HomeActivityCenterUI : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> CloseBtn;
  engine::Ref<HomeUI> homeUI;  // found among the panel's parents when unset
};

}  // namespace orvo::shell
