#pragma once
// The guided cab chapters' controls: one button per step, only the current step's shown.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace orvo::train {

// Gives button i the action `press(i)`; `owner` guards the action once the chapter is gone.
template <class Owner>
void BindGuideButtons(const std::vector<engine::Ref<engine::ui::Button>>& buttons, Owner* owner, void (Owner::*press)(int)) {
  engine::Ref<Owner> self(owner);
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* button = buttons[i].get();
    if (button == nullptr) continue;
    const int index = static_cast<int>(i);
    button->onClick.AddListener([self, press, index] {
      if (auto* o = self.get()) (o->*press)(index);
    });
  }
}

// Shows button `index` alone; -1 hides them all.
inline void ShowOnlyGuideButton(const std::vector<engine::Ref<engine::ui::Button>>& buttons, int index) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (auto* button = buttons[i].get()) button->sceneObject()->SetActive(static_cast<int>(i) == index);
  }
}

}  // namespace orvo::train
