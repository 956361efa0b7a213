/*
 * Connects the button on the same object to ClosePage, which finds the enclosing form at the
 * moment of the click and has the UI manager close it.
 */
#include "shell/hubpages/ClosePageButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"

namespace orvo::shell {

void ClosePageButton::Awake() {
  if (auto* button = GetComponent<engine::ui::Button>())
    button->onClick.AddListener(engine::Delegate<void()>::Bind(this, &ClosePageButton::ClosePage));
}

void ClosePageButton::ClosePage() {
  auto* form = GetComponentInParent<UI::Framework::UIForm>(true);
  auto* pages = UI::Framework::UIManager::IsInited() ? UI::Framework::UIManager::Instance() : nullptr;
  // A missing form, a missing manager and a form the manager does not accept as valid all end in
  // the same warning, with nothing closed.
  if (!form || !pages || !pages->IsValidUIForm(form)) {
    engine::Log::Warning("ClosePageButton: " + objectName() + " is not on an open page");
    return;
  }
  pages->CloseUIForm(form, std::any{});
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::ClosePageButton, "ClosePageButton") { t.Base<engine::Behaviour>(); }
