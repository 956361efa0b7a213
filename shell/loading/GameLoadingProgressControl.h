#pragma once
// Turns the progress model into targets for the loading bar, every frame while enabled. A target never
// moves down, so the bar never runs backwards.
#include "foundation/elements/ElementParts.h"
#include "shell/loading/GameLoadingProcess.h"

namespace orvo::shell {

class GameLoadingProgressControl : public Dox44::SElement::ElementBehavior<GameLoadingProcess> {
 public:
  void HandleUpdate() override;
  // Progress 0 at speed Middle, and the view's bar back to 0.
  void Test();
};

}  // namespace orvo::shell
