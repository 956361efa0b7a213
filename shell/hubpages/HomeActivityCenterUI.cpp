/*
 * Decides on enabling whether the activity centre may stay visible, wires a tab for each open
 * activity and shows the chosen activity's panel. Tab clicks, the first tab's preselection and
 * opening by index all end in OnToggleChanged, which shows or hides the panel, recolours the label
 * and, when switching on, initialises the panel and stores the choice in the hub page. That choice
 * is a position in kActivityTypes, not in activityItems, whose order may differ.
 */
#include "shell/hubpages/HomeActivityCenterUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/activity/ActivityManager.h"
#include "shell/activity/UIActivityBase.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/hubpages/HomeUI.h"
#include "shell/login/LoginManager.h"

namespace orvo::shell {

namespace {

ActivityManager* Activities() {
  return OrvoGameManager::Held(&OrvoGameManager::activityManager);
}

bool IsOpen(ActivityType type) {
  ActivityManager* activities = Activities();
  return activities && activities->IsActivityOpen(type);
}

// The kind's position among the kinds, which is what the hub page remembers.
int IndexOf(ActivityType type) {
  // A kind that is not in the list gives the list's size, which OpenActivityByIndex rejects as out
  // of range.
  auto it = std::find(kActivityTypes.begin(), kActivityTypes.end(), type);
  return static_cast<int>(it - kActivityTypes.begin());
}

}  // namespace

void ActivityUIItem::Describe(engine::StructSchema<ActivityUIItem>& s) {
  s.Field("activityType", &ActivityUIItem::activityType);
  s.Field("toggle", &ActivityUIItem::toggle);
  s.Field("panel", &ActivityUIItem::panel);
}

HomeUI* HomeActivityCenterUI::Hub() {
  if (!homeUI) homeUI = GetComponentInParent<HomeUI>();
  return homeUI.get();
}

void HomeActivityCenterUI::OnEnable() {
  LoginManager* login = LoginManager::Instance();
  // While a sign-in is still running the panel just hides, without asking for a second one.
  if (login && login->IsLoging) {
    object().SetActive(false);
    return;
  }
  if (login && login->IsLogin) {
    HomeUI* hub = Hub();
    OpenActivityByIndex(hub ? hub->GetCurActivityIndex() : 0);
    return;
  }
  // The callback holds the hub page, not this panel, and checks that it still exists when the
  // sign-in ends. It activates the centre again instead of opening an activity itself. With no
  // login manager the panel only hides.
  engine::Ref<HomeUI> hub(Hub());
  if (login) login->OpenLoginUI([hub] {
    if (hub) hub->openActivityUI();
  });
  object().SetActive(false);
}

void HomeActivityCenterUI::Start() {
  engine::Ref<HomeActivityCenterUI> self(this);
  if (CloseBtn) CloseBtn->onClick.AddListener(engine::Delegate<void()>([self] {
    if (self) self->object().SetActive(false);
  }));
  InitUI();
}

// Running this again drops the current choice: the panels are hidden, and the first open activity
// with a tab is selected and stored in the hub page.
void HomeActivityCenterUI::InitUI() {
  bool first = true;
  engine::Ref<HomeActivityCenterUI> self(this);
  for (size_t i = 0; i < activityItems.size(); ++i) {
    ActivityUIItem& item = activityItems[i];
    const bool open = IsOpen(item.activityType);
    if (item.toggle) {
      item.toggle->object().SetActive(open);
      // Clearing first keeps a repeated run from leaving two listeners on a tab.
      item.toggle->onValueChanged.RemoveAllListeners();
    }
    if (item.panel) item.panel->SetActive(false);
    if (!open || !item.toggle) continue;
    // Captures the index, not the item's address, which would dangle if the vector reallocated;
    // the size check covers a list that has shrunk since.
    item.toggle->onValueChanged.AddListener(engine::Delegate<void(bool)>([self, i](bool isOn) {
      if (self && i < self->activityItems.size()) self->OnToggleChanged(self->activityItems[i], isOn);
    }));
    if (first) {
      first = false;
      // The toggle is set silently and the handler called by hand, so it runs once whether or not
      // the toggle was already on.
      item.toggle->SetIsOnWithoutNotify(true);
      OnToggleChanged(item, true);
    }
  }
}

void HomeActivityCenterUI::OpenActivityByIndex(int index) {
  // The range comes from the kinds, not the tabs: with three kinds, 0 to 2 pass. A kind in range
  // can still lack an item or be closed, which OpenActivity reports.
  const int count = static_cast<int>(kActivityTypes.size());
  if (index < 0 || index >= count) {
    engine::Log::Error("索引 " + std::to_string(index) + " 超出范围！有效范围：0 ~ " + std::to_string(count - 1));
    return;
  }
  OpenActivity(kActivityTypes[static_cast<size_t>(index)]);
}

void HomeActivityCenterUI::OpenActivity(ActivityType type) {
  auto it = std::find_if(activityItems.begin(), activityItems.end(),
                         [type](const ActivityUIItem& item) { return item.activityType == type; });
  if (it == activityItems.end()) {
    engine::Log::Error("未找到 " + ActivityTypeName(type) + " 对应的 UI 配置！");
    return;
  }
  if (!IsOpen(type)) {
    engine::Log::Warning("活动 " + ActivityTypeName(type) + " 未开启！");
    return;
  }
  if (it->toggle) it->toggle->SetIsOnWithoutNotify(true);
  OnToggleChanged(*it, true);
}

void HomeActivityCenterUI::OnToggleChanged(ActivityUIItem& item, bool isOn) {
  if (item.panel) item.panel->SetActive(isOn);
  // Reads the toggle's own state, so callers must set the toggle before calling this method.
  ColourLabel(item);
  // A tab switching off stops here, so it cannot overwrite the index stored by the tab that
  // switches on.
  if (!isOn) return;
  if (item.panel)
    if (auto* panel = item.panel->GetComponent<UIActivityBase>()) panel->OnInit();
  UpdateActivityIndex(item.activityType);
}

void HomeActivityCenterUI::UpdateActivityIndex(ActivityType type) {
  if (HomeUI* hub = Hub()) hub->setActivityIndex(IndexOf(type));
}

void HomeActivityCenterUI::ColourLabel(const ActivityUIItem& item) {
  if (!item.toggle) return;
  if (auto* label = item.toggle->GetComponentInChildren<engine::ui::Text>(true))
    label->color = item.toggle->isOn() ? selectedColor : unselectedColor;
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::HomeActivityCenterUI, "HomeActivityCenterUI") {
  using orvo::shell::HomeActivityCenterUI;
  t.Base<engine::Behaviour>();
  t.Field("CloseBtn", &HomeActivityCenterUI::CloseBtn);
  t.Field("activityItems", &HomeActivityCenterUI::activityItems);
  t.Field("selectedColor", &HomeActivityCenterUI::selectedColor);
  t.Field("unselectedColor", &HomeActivityCenterUI::unselectedColor);
  t.Field("homeUI", &HomeActivityCenterUI::homeUI);
}
