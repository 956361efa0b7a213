#pragma once
// A month grid: strips in rows of seven, weeks starting on Monday.
#include <optional>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace Dox44::Utils {

class CalendarStrip : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> _visibleObj;
  void SetVisible(bool visible);
  // Shows the day number; the base shows nothing.
  virtual void SetNumber(int number) { (void)number; }
};

class CalendarUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _dateContent;

  // Collects the strips of the content's children once, in child order.
  void InitAllStrips();
  void Set(const engine::DateTime& date);
  const std::vector<engine::Ref<CalendarStrip>>& strips() const { return *_allStrips; }

  static int DaysInMonth(int year, int month);
  // Column of the month's first day: Monday 0 ... Sunday 6.
  static int FirstColumn(int year, int month);

 private:
  std::optional<std::vector<engine::Ref<CalendarStrip>>> _allStrips;
};

}  // namespace Dox44::Utils
