#pragma once
// The framework's log helper: "[Engine]:[HH:mm:ss.fff]:" + message on the engine log, Debug and Info on
// the normal channel, Warning on the warning channel, Error and Fatal on the error channel. Fatal is only
// a level: nothing stops.
#include <functional>
#include <string_view>

#include "engine/core/Reflected.h"
#include "framework/kernel/DateTime.h"
#include "framework/kernel/GameFrameworkLog.h"

namespace OrvoFramework {

class DefaultLogHelper : public GameFrameworkLog::ILogHelper, public engine::Reflected {
 public:
  // Where the prefix's local time comes from; the system's local time unless a test or the runtime
  // passes its own.
  using Clock = std::function<DateTime()>;

  DefaultLogHelper();
  explicit DefaultLogHelper(Clock clock);

  void Log(GameFrameworkLogLevel level, std::string_view message) override;

 private:
  Clock clock_;
};

}  // namespace OrvoFramework
