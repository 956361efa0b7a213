/*
 * Turns a loaded template into a page: the manager first asks for an instance, then for the form
 * component on it, and later has the instance destroyed. The helper keeps no state of its own.
 */
#include "services/ui/manager/UIFormHelper.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/forms/UIGroupHelper.h"

namespace UI::Framework {

engine::SceneObject* UIFormHelper::InstantiateUIForm(const std::shared_ptr<engine::Asset>& uiFormAsset) {
  // The cast gives null for a null asset or one of another type, which the manager reports as a
  // failed open.
  auto templateAsset = std::dynamic_pointer_cast<engine::TemplateAsset>(uiFormAsset);
  if (!templateAsset) return nullptr;
  return engine::Instantiate(*templateAsset);
}

IUIForm* UIFormHelper::CreateUIForm(engine::SceneObject* uiFormInstance, IUIGroup* uiGroup, const std::any&) {
  if (!uiFormInstance) {
    engine::Log::Error("UI form instance is invalid.");
    return nullptr;
  }
  if (uiGroup)
    if (auto* helper = dynamic_cast<UIGroupHelper*>(uiGroup->Helper()))
      uiFormInstance->transform().SetParent(&helper->transform(), false);
  uiFormInstance->transform().SetLocalScale({1, 1, 1});
  // A pooled instance comes through here again on reopening, so its existing component is reused
  // instead of adding a second.
  if (auto* form = uiFormInstance->GetComponent<UIForm>()) return form;
  return uiFormInstance->AddComponent<UIForm>();
}

void UIFormHelper::ReleaseUIForm(const std::shared_ptr<engine::Asset>&, engine::SceneObject* uiFormInstance) {
  if (uiFormInstance) engine::Object::Destroy(uiFormInstance);
}

}  // namespace UI::Framework

ENGINE_REGISTER_TYPE(UI::Framework::UIFormHelper, "UI.Framework.UIFormHelper") { t.Base<engine::Behaviour>(); }
