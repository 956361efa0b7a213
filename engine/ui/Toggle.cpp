/*
 * Keeps a toggle's on state, its check graphic and its listeners in step, and lets a group hold
 * its toggles to one on at a time. The public setters and clicks pass through Set, which asks the
 * group before turning off and tells it after turning on. The group then writes its other members'
 * state directly instead of going back through Set.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

Toggle::~Toggle() = default;

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  if (!on && g && g->isActiveAndEnabled() && !g->allowSwitchOff) {
    // The last toggle on in a group that needs one stays on.
    bool otherOn = false;
    for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
    if (!otherOn) return;
  }
  // The state changes before any listener runs, so a listener that sets the same value again
  // returns at the top of Set.
  isOn_ = on;
  if (Graphic* check = graphic.get()) check->SetEnabled(on);
  if (on && g) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_.get() == group) return;
  if (group_) group_->UnregisterToggle(this);
  group_ = group;
  if (group) {
    group->RegisterToggle(this);
    // A toggle that joins while on wins: members already on are turned off, with their events.
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::Awake() {
  Selectable::Awake();
  if (group_) group_->RegisterToggle(this);
  if (Graphic* check = graphic.get()) check->SetEnabled(isOn_);
}

void Toggle::OnDestroy() {
  if (group_) group_->UnregisterToggle(this);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}
void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Entries whose toggle no longer exists are dropped along the way.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return !r || r.get() == t; }),
                 toggles_.end());
}
void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  // Iterates over a copy, because a listener may add or remove toggles of this group.
  const auto list = toggles_;
  for (auto& r : list) {
    Toggle* t = r.get();
    if (!t || t == on || !t->isOn_) continue;
    t->isOn_ = false;
    if (Graphic* check = t->graphic.get()) check->SetEnabled(false);
    if (sendCallback) t->onValueChanged.Invoke(false);
  }
}
bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }
// Active means on here; whether the toggle's object is enabled is not checked.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r && r->isOn()) out.push_back(r.get());
  return out;
}
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  for (Toggle* t : ActiveToggles()) {
    // Written directly, since Set would refuse to turn off the last one while allowSwitchOff is
    // false.
    t->isOn_ = false;
    if (Graphic* check = t->graphic.get()) check->SetEnabled(false);
    if (sendCallback) t->onValueChanged.Invoke(false);
  }
}

ENGINE_REGISTER_TYPE(Toggle, "Toggle") {
  t.Base<Selectable>();
  t.Field("graphic", &Toggle::graphic);
  t.Field("onValueChanged", &Toggle::onValueChanged);
  t.FieldAccessor("isOn", [](Toggle& x, bool v) { x.SetIsOnWithoutNotify(v); }, [](const Toggle& x) { return x.isOn(); });
  t.FieldAccessor("group", [](Toggle& x, Ref<ToggleGroup> g) { x.SetGroup(g.get()); },
                  [](const Toggle& x) { return Ref<ToggleGroup>(x.group()); });
  t.Method("SetIsOn", &Toggle::SetIsOn);
}

ENGINE_REGISTER_TYPE(ToggleGroup, "ToggleGroup") {
  t.Base<Behaviour>();
  t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace engine::ui
