/*
 * Copies the named nodes from the KvTemplate beside the page into a map and answers lookups from
 * it. SetVariables has to run first: until then no name is known, and an unknown name gives null,
 * false or no action.
 */
#include "framework/pages/TemplateLogicBase.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/Log.h"

namespace OrvoFramework {

void TemplateLogicBase::SetVariables() {
  auto* found = GetComponent<KvTemplate>();
  if (found == nullptr) {
    Log::Error("Template 请添加KvTemplate");
    return;
  }
  kvTemplate = engine::Ref<KvTemplate>(found);
  // Emptied first so that a repeated call rebuilds the map. Later changes to the list show up only
  // after another call.
  variableDic.clear();
  for (const auto& variable : found->Variables) variableDic.try_emplace(variable.Name, variable.Node);
}

engine::SceneObject* TemplateLogicBase::GetVariable(const std::string& name) const {
  auto it = variableDic.find(name);
  return it == variableDic.end() ? nullptr : it->second.get();
}

void TemplateLogicBase::SetNodeActive(const std::string& name, bool active) const {
  if (engine::SceneObject* node = GetVariable(name)) node->SetActive(active);
}

bool TemplateLogicBase::GetNodeActive(const std::string& name) const {
  engine::SceneObject* node = GetVariable(name);
  // False can therefore mean an inactive node, an unknown name or a node that is gone.
  return node != nullptr && node->activeInHierarchy();
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::KvTemplate, "OrvoFramework.KvTemplate") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<engine::Behaviour>();
  t.Field("Variables", &OrvoFramework::KvTemplate::Variables);
}

ENGINE_REGISTER_TYPE(OrvoFramework::TemplateLogicBase, "OrvoFramework.TemplateLogicBase") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<engine::Behaviour>();
  t.Abstract();
}
