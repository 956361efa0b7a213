#pragma once
// Base of page classes: the named nodes of the page's template, looked up by name.
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/pages/KvTemplate.h"

namespace OrvoFramework {

class TemplateLogicBase : public engine::Behaviour {
 public:
  // Fills the named-node map from the template's KvTemplate list; the first entry of a name wins.
  void SetVariables();

  engine::SceneObject* GetVariable(const std::string& name) const;
  template <class M>
  M* GetVariableComponent(const std::string& name) const {
    engine::SceneObject* node = GetVariable(name);
    return node != nullptr ? node->GetComponent<M>() : nullptr;
  }
  template <class M>
  M* GetOrAddVariableComponent(const std::string& name) const {
    engine::SceneObject* node = GetVariable(name);
    return node != nullptr ? node->GetOrAddComponent<M>() : nullptr;
  }
  void SetNodeActive(const std::string& name, bool active) const;
  // Active in the scene: its own flag and all its parents'.
  bool GetNodeActive(const std::string& name) const;

 protected:
  engine::Ref<KvTemplate> kvTemplate;
  std::unordered_map<std::string, engine::Ref<engine::SceneObject>> variableDic;
};

}  // namespace OrvoFramework
