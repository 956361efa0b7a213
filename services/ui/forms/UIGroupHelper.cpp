/*
 * Builds the scene object that holds a group's forms and turns the group's depth into a canvas
 * sorting order. AddGroup sets up the canvas before applying the depth, because SetDepth has no
 * effect without one.
 */
#include "services/ui/forms/UIGroupHelper.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace UI::Framework {

UIGroupHelper* UIGroupHelper::AddGroup(engine::Transform& parent, const std::string& uiGroupName, int uiGroupDepth,
                                       bool emptyObject) {
  engine::SceneObject* group = engine::SceneObject::Create(uiGroupName, &parent.object());
  const int uiLayer = engine::Layers::NameToLayer("UI");
  // A negative result means the layer was not found, and the object then keeps the layer it has.
  if (uiLayer >= 0) group->SetLayer(uiLayer);
  auto* helper = group->AddComponent<UIGroupHelper>();
  if (!emptyObject) {
    group->ReplaceTransform(std::make_unique<engine::ui::RectTransform>());
    helper->_canvas = engine::Ref<engine::ui::Canvas>(group->AddComponent<engine::ui::Canvas>());
    // Read after the replacement, so the cast sees the new rect transform.
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(&group->transform());
    if (rect) {
      rect->SetAnchors({0, 0}, {1, 1});
      rect->SetOffsetMin({0, 0});
      rect->SetOffsetMax({0, 0});
    }
  }
  helper->SetDepth(uiGroupDepth);
  return helper;
}

void UIGroupHelper::SetDepth(int depth) {
  engine::ui::Canvas* canvas = _canvas.get();
  if (!canvas) return;
  // A positive depth makes the canvas sort on its own instead of following its parent; zero or
  // less leaves that switch as it is.
  if (depth > 0) canvas->overrideSorting = true;
  canvas->sortingOrder = depth;
}

}  // namespace UI::Framework

ENGINE_REGISTER_TYPE(UI::Framework::UIGroupHelper, "UI.Framework.UIGroupHelper") { t.Base<engine::Behaviour>(); }
