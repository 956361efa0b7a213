#include "shell/hubpages/HubToast.h"

#include "engine/core/Log.h"
#include "services/ui/manager/UIManager.h"

namespace orvo::shell {

bool ShowHubToast(const std::string& text) {
  using UI::Framework::UIManager;
  // A toast is no reason to make a form manager where the hub has none.
  auto* ui = UIManager::IsInited() ? UIManager::Instance() : nullptr;
  const auto* table = ui ? UIManager::UIAsset() : nullptr;
  if (!table || !table->toast.asset || table->toast.Path.empty()) {
    engine::Log::Warning(std::string(kNoToastPageWarning) + "：" + text);
    return false;
  }
  ui->ShowToast(text);
  return true;
}

}  // namespace orvo::shell
