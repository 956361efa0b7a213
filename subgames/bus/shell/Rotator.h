#pragma once
// A clock's minute hand the child turns by dragging it around its pivot; the hour hand follows at a
// twelfth of each step. It acts on its own drag events only, wherever a template places it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {
class Canvas;
}  // namespace engine::ui

namespace orvo::bus {

class Rotator : public engine::Behaviour, public engine::ui::IDragHandler {
 public:
  engine::Ref<engine::ui::Canvas> m_Canvas;
  engine::Ref<engine::Transform> shizhen;

  void OnDrag(engine::ui::PointerEventData& eventData) override;
  std::optional<engine::Vec3> CalculateWorldToScreenPos(const engine::Vec3& world) const;
};

}  // namespace orvo::bus
