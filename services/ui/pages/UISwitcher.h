#pragma once
// Shows exactly one child of its object: the one at `activeIndex` (none when the index is outside).
#include "engine/core/Component.h"

namespace UI::Framework {

class UISwitcher : public engine::Behaviour {
 public:
  int activeIndex = 0;

  void Awake() override { Refresh(); }
  void Refresh();
  void SetActiveIndex(int index);
};

}  // namespace UI::Framework
