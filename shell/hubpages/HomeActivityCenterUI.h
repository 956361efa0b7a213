#pragma once
// The activity-centre panel inside the hub page: one tab per open activity with the activity's panel
// under it; only a signed-in user keeps it open (signed out, the sign-in page opens and a successful
// sign-in shows the centre again with the activity last chosen).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "shell/activity/ActivityType.h"

namespace engine {
template <class T>
class StructSchema;
namespace ui {
class Button;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace orvo::shell {

class HomeUI;

struct ActivityUIItem {
  ActivityType activityType = ActivityType::Signin;
  engine::Ref<engine::ui::Toggle> toggle;  // the tab
  engine::Ref<engine::SceneObject> panel;  // the activity's panel
  static void Describe(engine::StructSchema<ActivityUIItem>& s);
};

class HomeActivityCenterUI : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> CloseBtn;
  std::vector<ActivityUIItem> activityItems;
  engine::Color selectedColor{1, 1, 1, 1};
  engine::Color unselectedColor{0.5f, 0.5f, 0.5f, 1};
  engine::Ref<HomeUI> homeUI;  // found among the panel's parents when unset

  void OnEnable() override;
  void Start() override;

  void InitUI();
  // Kinds in declaration order; an index outside them is logged.
  void OpenActivityByIndex(int index);
  void OpenActivity(ActivityType type);
  void OnToggleChanged(ActivityUIItem& item, bool isOn);
  // Stores the kind as the hub page's remembered activity (by its index among the kinds).
  void UpdateActivityIndex(ActivityType type);

 private:
  HomeUI* Hub();
  void ColourLabel(const ActivityUIItem& item);
};

}  // namespace orvo::shell
