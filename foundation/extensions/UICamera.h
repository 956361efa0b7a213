#pragma once
// The scene's UI camera as a singleton, and the canvas component that takes it on first enable.
#include "engine/core/Component.h"
#include "foundation/runtime/BehaviourSingleton.h"

namespace engine {
class Camera;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace Dox44::Utils {

class UICamera : public BehaviourSingleton<UICamera> {
 public:
  engine::Ref<engine::Camera> Camera;
};

class UICameraCanvas : public engine::Behaviour {
 public:
  void OnEnable() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  bool _fetched = false;
};

}  // namespace Dox44::Utils
