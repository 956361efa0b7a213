#pragma once
// Makes the size fitter on the same object lay out one axis every frame, for content whose size
// changes without the layout noticing.
#include "engine/core/Component.h"
#include "engine/ui/LayoutGroup.h"
#include "foundation/runtime/DelayGetComponent.h"

namespace Dox44::Utils {

class ContentSizeFitterUpdater : public engine::Behaviour {
 public:
  bool IsVertical = true;
  void Update() override;

 private:
  DelayGetComponent<engine::ui::ContentSizeFitter> _fitter;
};

}  // namespace Dox44::Utils
