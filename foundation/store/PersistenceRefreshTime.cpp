/*
 * Counts down to a stored deadline; the remaining seconds are worked out from the wall clock at
 * each call, so time keeps running while the app is closed.
 */
#include "foundation/store/PersistenceRefreshTime.h"

#include "foundation/store/DataFormater.h"

namespace Dox44::Utils {

// The new deadline is only the default: one already stored under the key wins.
PersistenceRefreshTime::PersistenceRefreshTime(const std::string& key, int afterSecondRefresh)
    : _afterSecondRefresh(afterSecondRefresh),
      _refreshTimePoint(std::make_unique<PersistenceData<int32_t>>(key, DataFormater::NowTimeStamp() + afterSecondRefresh)) {}

int PersistenceRefreshTime::RemainSecond() const { return _refreshTimePoint->Value() - DataFormater::NowTimeStamp(); }

// Counts from now, not from the old deadline.
void PersistenceRefreshTime::Reset() { _refreshTimePoint->SetValue(DataFormater::NowTimeStamp() + _afterSecondRefresh); }

int32_t PersistenceRefreshTime::ConvertDateTimeToTimeStamp(const engine::DateTime& local) {
  return DataFormater::ConvertDateTimeToTimeStamp(local);
}

std::string PersistenceRefreshTime::GetFormatString() const {
  using detail::Digits;
  const int remain = RemainSecond();
  if (remain <= 0) return "0M0S";
  const auto s = detail::Span::Of(remain);
  // At most two units are shown: 93784 seconds is 1 day, 2 hours, 3 minutes and 4 seconds, giving
  // "1D02H".
  if (s.days > 0) return Digits(s.days, s.days >= 10 ? 2 : 1) + "D" + Digits(s.hours, 2) + "H";
  if (s.hours > 0) return Digits(s.hours, s.hours >= 10 ? 2 : 1) + "H" + Digits(s.minutes, 2) + "M";
  if (s.minutes > 0) return Digits(s.minutes, s.minutes >= 10 ? 2 : 1) + "M" + Digits(s.seconds, 2) + "S";
  return Digits(s.seconds, 2) + "S";
}

}  // namespace Dox44::Utils
