#pragma once
// A refresh deadline kept as a persistent timestamp, with the remaining time as a short text.
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "foundation/store/PersistenceData.h"

namespace Dox44::Utils {

class PersistenceRefreshTime {
 public:
  PersistenceRefreshTime(const std::string& key, int afterSecondRefresh);

  int RemainSecond() const;
  bool NeedRefresh() const { return RemainSecond() <= 0; }
  void Reset();
  std::string GetFormatString() const;
  static int32_t ConvertDateTimeToTimeStamp(const engine::DateTime& local);

  PersistenceData<int32_t>& refreshTimePoint() { return *_refreshTimePoint; }

 private:
  int _afterSecondRefresh;
  std::unique_ptr<PersistenceData<int32_t>> _refreshTimePoint;
};

}  // namespace Dox44::Utils
