#pragma once
// A button that closes the page it sits in (the nearest form among its parents), for page templates whose
// own code never closes them.
#include "engine/core/Component.h"

namespace orvo::shell {

class ClosePageButton : public engine::Behaviour {
 public:
  void Awake() override;
  void ClosePage();
};

}  // namespace orvo::shell
