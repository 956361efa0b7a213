/*
 * Drives a hub-return button that survives scene loads. Each frame Update works out from the game
 * box and the hub's pages whether it may be seen, and a click asks the game box to go back.
 */
#include "shell/home/FastEntry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"

namespace orvo::shell {

void FastEntry::HandleAwake() { engine::Object::DontDestroyOnLoad(&object()); }

void FastEntry::OnEnable() {
  if (!btnClick) return;
  // Kept in a member so that OnDisable can remove the same delegate; otherwise each enable would
  // add another listener.
  onClick_ = engine::Delegate<void()>::Bind(this, &FastEntry::ClickFastEntry);
  btnClick->onClick.AddListener(onClick_);
}

void FastEntry::OnDisable() {
  if (btnClick) btnClick->onClick.RemoveListener(onClick_);
}

void FastEntry::Update() {
  auto* group = GetComponent<engine::ui::CanvasGroup>();
  if (!group) return;
  // The visit overlay carries its own home button; two of them side by side would only puzzle a child.
  const HubActions& hub = HubActions::Current();
  // An unset isPageOpen hook counts as no overlay.
  const bool shown = GameBox::Instance().BoxLevelModel.IsInSubLevel() &&
                     !(hub.isPageOpen && hub.isPageOpen("subTaskMain"));
  group->alpha = shown ? 1.0f : 0.0f;
  group->blocksRaycasts = shown;
  group->interactable = shown;
}

void FastEntry::ClickFastEntry() {
  GameBox& box = GameBox::Instance();
  // Checked again because the state may have changed since the last Update.
  if (box.BoxLevelModel.IsInSubLevel()) box.BackHome();
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::FastEntry, "FastEntry") {
  t.Base<engine::Behaviour>();
  t.Field("btnClick", &orvo::shell::FastEntry::btnClick);
}
