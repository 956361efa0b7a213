#pragma once
// The scene object of a UI group and the sorting order of its canvas.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/ui/forms/UIInterfaces.h"

namespace engine {
class Transform;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace UI::Framework {

class UIGroupHelper : public engine::Behaviour, public IUIGroupHelper {
 public:
  // Makes the group object under `parent`: on the "UI" layer, with a canvas and a rect transform
  // stretched over the parent unless `emptyObject`.
  static UIGroupHelper* AddGroup(engine::Transform& parent, const std::string& uiGroupName, int uiGroupDepth,
                                 bool emptyObject);
  void SetDepth(int depth) override;
  engine::ui::Canvas* canvas() const { return _canvas.get(); }

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
};

}  // namespace UI::Framework
