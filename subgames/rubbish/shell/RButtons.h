#pragma once
// Connecting a play part's handlers to its buttons, and taking them off again when the part goes.
#include <initializer_list>
#include <utility>

#include "engine/ui/Button.h"

namespace orvo::rubbish {

template <class T>
using RButtonHandler = std::pair<engine::ui::Button*, void (T::*)()>;

// Adds (or removes) each handler of `self` on its button; a button that is not there is passed over.
template <class T>
void BindClicks(T* self, std::initializer_list<RButtonHandler<T>> buttons, bool add) {
  for (const auto& [button, handler] : buttons) {
    if (button == nullptr) continue;
    auto listener = engine::ListenerEvent<>::Handler::Bind(self, handler);
    if (add) {
      button->onClick.AddListener(listener);
    } else {
      button->onClick.RemoveListener(listener);
    }
  }
}

}  // namespace orvo::rubbish
