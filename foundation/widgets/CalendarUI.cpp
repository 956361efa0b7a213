/*
 * Lays a month out over a list of strips. InitAllStrips gathers them and must run before Set or
 * strips(); Set then finds the month's length and first column, numbers the strips inside that
 * range and hides the rest.
 */
#include "foundation/widgets/CalendarUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace Dox44::Utils {

void CalendarStrip::SetVisible(bool visible) {
  if (auto* o = _visibleObj.get()) o->SetActive(visible);
}

int CalendarUI::DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month < 1 || month > 12) return 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int CalendarUI::FirstColumn(int year, int month) {
  // Sakamoto's rule: 0 Sunday .. 6 Saturday for day 1, then shifted to a Monday start.
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the previous year, because the leap day comes after them. The
  // month must be 1 to 12, as it indexes the table unchecked.
  int y = month < 3 ? year - 1 : year;
  const int sundayBased = (y + y / 4 - y / 100 + y / 400 + t[month - 1] + 1) % 7;
  // For 1 January 2024 the sum is 2514, which leaves 1 (Monday), shifted here to column 0.
  return (sundayBased + 6) % 7;
}

void CalendarUI::InitAllStrips() {
  if (_allStrips) return;
  // Created before the content check, so missing content leaves an empty list and later calls do
  // not search again.
  _allStrips.emplace();
  auto* content = _dateContent.get();
  if (!content) return;
  for (size_t i = 0; i < content->childCount(); ++i)
    if (auto* strip = content->GetChild(i)->sceneObject()->GetComponent<CalendarStrip>()) _allStrips->emplace_back(strip);
}

void CalendarUI::Set(const engine::DateTime& date) {
  if (!_allStrips) {
    engine::Log::Error("CalendarUI.Set before InitAllStrips");
    return;
  }
  if (date.month < 1 || date.month > 12) {
    engine::Log::Error("CalendarUI.Set: month " + std::to_string(date.month) + " is not a month");
    return;
  }
  const int days = DaysInMonth(date.year, date.month);
  const int first = FirstColumn(date.year, date.month);
  for (size_t i = 0; i < _allStrips->size(); ++i) {
    auto* strip = (*_allStrips)[i].get();
    if (!strip) continue;
    const int index = static_cast<int>(i);
    // February 2024 starts in column 3 and has 29 days, so strips 3 to 31 show 1 to 29. A late
    // start needs up to 6 + 31 = 37 strips.
    const bool shown = first <= index && index < first + days;
    strip->SetVisible(shown);
    if (shown) strip->SetNumber(index - first + 1);
  }
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::CalendarStrip, "Dox44.Utils.CalendarStrip") {
  t.Base<engine::Behaviour>();
  t.Field("_visibleObj", &Dox44::Utils::CalendarStrip::_visibleObj);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::CalendarUI, "Dox44.Utils.CalendarUI") {
  t.Base<engine::Behaviour>();
  t.Field("_dateContent", &Dox44::Utils::CalendarUI::_dateContent);
}
