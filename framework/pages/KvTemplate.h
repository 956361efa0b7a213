#pragma once
// The named-node list that a page template's author puts on the template's root.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace OrvoFramework {

class KvTemplate : public engine::Behaviour {
 public:
  struct TemplateVar {
    std::string Name;
    engine::Ref<engine::SceneObject> Node;
    static void Describe(engine::StructSchema<TemplateVar>& s) {
      s.Field("Name", &TemplateVar::Name);
      s.Field("Node", &TemplateVar::Node);
    }
  };
  std::vector<TemplateVar> Variables;
};

}  // namespace OrvoFramework
