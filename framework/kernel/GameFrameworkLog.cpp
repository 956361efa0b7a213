#include "framework/kernel/GameFrameworkLog.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

#include <atomic>
#include <utility>

namespace OrvoFramework {
namespace {

// Messages come from worker threads too; the atomic shared pointer keeps a helper alive for a message
// already under way while the main thread removes it.
std::atomic<std::shared_ptr<GameFrameworkLog::ILogHelper>>& HelperSlot() {
  static std::atomic<std::shared_ptr<GameFrameworkLog::ILogHelper>> slot;
  return slot;
}

}  // namespace

void GameFrameworkLog::SetLogHelper(std::shared_ptr<ILogHelper> logHelper) {
  HelperSlot().store(std::move(logHelper));
}

std::shared_ptr<GameFrameworkLog::ILogHelper> GameFrameworkLog::GetLogHelper() { return HelperSlot().load(); }

bool GameFrameworkLog::HasLogHelper() { return HelperSlot().load() != nullptr; }

void GameFrameworkLog::Write(GameFrameworkLogLevel level, std::string_view message) {
  if (auto helper = HelperSlot().load()) helper->Log(level, message);
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::GameFrameworkLog::ILogHelper, "OrvoFramework.GameFrameworkLog.ILogHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}
