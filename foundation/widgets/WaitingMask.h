#pragma once
// A full-screen page that blocks input while something loads.
#include "engine/core/SceneObject.h"
#include "foundation/runtime/BehaviourSingleton.h"

namespace engine::ui {
class RectTransform;
}

namespace Dox44::Utils {

class WaitingMask : public BehaviourSingleton<WaitingMask> {
 public:
  engine::Ref<engine::ui::RectTransform> _rectPage;
  engine::Ref<engine::ui::RectTransform> _waitingImage;  // kept for scenes that set it; not read

  void Show();
  void Hide();
  void Rotating(bool rotating) { (void)rotating; }
};

}  // namespace Dox44::Utils
