/*
 * Hands the singleton's camera to the canvas on the same object, once per component.
 */
#include "foundation/extensions/UICamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace Dox44::Utils {

void UICameraCanvas::OnEnable() {
  if (_fetched) return;
  // Set before the lookup, so an object without a canvas is not searched again on later enables.
  _fetched = true;
  _canvas = GetComponent<engine::ui::Canvas>();
  auto* canvas = _canvas.get();
  if (!canvas) return;
  auto* ui = UICamera::Instance();
  // With no singleton present the canvas gets an empty camera reference.
  canvas->worldCamera = ui ? ui->Camera : engine::Ref<engine::Camera>();
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::UICamera, "Dox44.Utils.UICamera") {
  t.Base<engine::Behaviour>();
  t.Field("Camera", &Dox44::Utils::UICamera::Camera);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::UICameraCanvas, "Dox44.Utils.UICameraCanvas") { t.Base<engine::Behaviour>(); }
