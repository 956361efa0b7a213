#include "services/ui/pages/UISwitcher.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace UI::Framework {

void UISwitcher::Refresh() {
  engine::Transform& self = transform();
  for (size_t i = 0; i < self.childCount(); ++i)
    self.GetChild(i)->object().SetActive(static_cast<int>(i) == activeIndex);
}

void UISwitcher::SetActiveIndex(int index) {
  activeIndex = index;
  Refresh();
}

}  // namespace UI::Framework

ENGINE_REGISTER_TYPE(UI::Framework::UISwitcher, "UI.Framework.UISwitcher") {
  t.Base<engine::Behaviour>();
  t.Field("activeIndex", &UI::Framework::UISwitcher::activeIndex);
}
