#pragma once
// A shape the child taps on a chapter page: a plain look ("graphBtn") and a lit one ("highLight") among
// its children, and the button on its object that reports the tap to the item's OnClickItem.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace orvo::shapes {

class ShapeToggle {
 public:
  engine::Ref<engine::SceneObject> unSelected;
  engine::Ref<engine::SceneObject> selected;
  bool isSelected = false;

  // Shows the look that matches `isSelected`.
  void SetHighLight();
  void SetShowHighLight();

 protected:
  // Finds both looks under `item` and shows the plain one.
  void FindLooks(engine::Transform& item);

  template <class Item>
  static void ListenToButton(Item* item, bool listen) {
    auto* button = item->sceneObject()->template GetComponent<engine::ui::Button>();
    if (button == nullptr) return;
    auto handler = engine::ListenerEvent<>::Handler::Bind(item, &Item::OnClickItem);
    if (listen) button->onClick.AddListener(handler);
    else button->onClick.RemoveListener(handler);
  }
};

}  // namespace orvo::shapes
