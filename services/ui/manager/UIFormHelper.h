#pragma once
// The form factory: instantiates page templates, attaches instances to their group and destroys them.
#include "engine/core/Component.h"
#include "services/ui/forms/UIInterfaces.h"

namespace UI::Framework {

class UIFormHelper : public engine::Behaviour, public IUIFormHelper {
 public:
  engine::SceneObject* InstantiateUIForm(const std::shared_ptr<engine::Asset>& uiFormAsset) override;
  IUIForm* CreateUIForm(engine::SceneObject* uiFormInstance, IUIGroup* uiGroup, const std::any& userData) override;
  void ReleaseUIForm(const std::shared_ptr<engine::Asset>& uiFormAsset, engine::SceneObject* uiFormInstance) override;
};

}  // namespace UI::Framework
