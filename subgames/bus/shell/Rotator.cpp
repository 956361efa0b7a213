/*
 * Handles one drag step of the minute hand: ClockHandStep gives the new rotation, the hand takes
 * it, and the hour hand is moved by the difference between old and new.
 */
#include "subgames/bus/shell/Rotator.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "subgames/bus/shell/ClockHandStep.h"

namespace orvo::bus {

std::optional<engine::Vec3> Rotator::CalculateWorldToScreenPos(const engine::Vec3& world) const {
  return ClockHandStep::ScreenPoint(m_Canvas.get(), world);
}

void Rotator::OnDrag(engine::ui::PointerEventData& eventData) {
  // Read before SetRotation, or the step could no longer be measured.
  const engine::Quat before = transform().rotation();
  const auto after = ClockHandStep::FingerRotation(m_Canvas.get(), transform(), eventData);
  if (!after) return;
  transform().SetRotation(*after);
  if (auto* hour = shizhen.get()) {
    engine::Vec3 angles = hour->localEulerAngles();
    // A step of 30 degrees clockwise adds 30 · -1 / 12 = -2.5 degrees.
    angles.z += ClockHandStep::HourHandChange(ClockHandStep::Between(before, *after));
    hour->SetLocalEulerAngles(angles);
  }
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Rotator, "Rotator") {
  t.Base<engine::Behaviour>();
  t.Field("m_Canvas", &orvo::bus::Rotator::m_Canvas);
  t.Field("shizhen", &orvo::bus::Rotator::shizhen);
}
