/*
 * Holds the chosen index and keeps the caption and the open list in step with it. Value changes by
 * index go through Set, which clamps, updates the caption and then notifies. A click toggles
 * between Show and Hide, and expanded_ guards both against running twice; Choose works only while
 * the list is open.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void Dropdown::Set(int v, bool notify) {
  // With three options, 7 becomes 2 and -1 becomes 0; an empty list gives 0.
  const int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  const bool changed = clamped != value_;
  value_ = clamped;
  // Comes before the listeners, so they already see the new caption.
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}
void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t, nullptr});
  // The value stays, but an index that had no option before may have one now.
  RefreshShownValue();
}
void Dropdown::ClearOptions() {
  options.clear();
  // Reset directly, so listeners are not told.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const DropdownOption* o = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
  if (Text* t = captionText.get()) t->text = o ? o->text : std::string();
  if (Image* i = captionImage.get()) {
    i->sprite = o ? o->image : nullptr;
    // Without a sprite the image is switched off rather than left on with nothing to show.
    i->SetEnabled(i->sprite != nullptr);
  }
}

void Dropdown::Show() {
  if (!IsInteractable() || expanded_) return;
  expanded_ = true;
  if (SceneObject* list = listTemplate.get()) list->SetActive(true);
}
void Dropdown::Hide() {
  if (!expanded_) return;
  expanded_ = false;
  if (SceneObject* list = listTemplate.get()) list->SetActive(false);
}
void Dropdown::Choose(int index) {
  if (!expanded_) return;
  // Closing first means listeners run with the list already hidden and may open it again.
  Hide();
  SetValue(index);
}

void Dropdown::Start() {
  if (SceneObject* list = listTemplate.get()) list->SetActive(false);
  RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (expanded_) Hide();
  else Show();
}

ENGINE_REGISTER_TYPE(Dropdown, "Dropdown") {
  t.Base<Selectable>();
  t.Field("options", &Dropdown::options);
  t.Field("captionText", &Dropdown::captionText);
  t.Field("captionImage", &Dropdown::captionImage);
  t.Field("template", &Dropdown::listTemplate);
  t.Field("onValueChanged", &Dropdown::onValueChanged);
  // Goes through the silent setter, so writing this field runs no listeners; the index is clamped
  // to the options present at that moment.
  t.FieldAccessor("value", [](Dropdown& d, int v) { d.SetValueWithoutNotify(v); }, [](const Dropdown& d) { return d.value(); });
  t.Method("SetValue", &Dropdown::SetValue);
  t.Method("Show", &Dropdown::Show);
  t.Method("Hide", &Dropdown::Hide);
}

}  // namespace engine::ui
