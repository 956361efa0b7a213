#pragma once
// Injectable members of elements. An element type marks members in its catalogue registration block:
//
//   ENGINE_REGISTER_TYPE(HubElement, "Orvoland.HubElement") {
//     t.Base<engine::Behaviour>();
//     Dox44::SElement::InjectElement(t, "loading", &HubElement::loading);          // engine::Ref<LoadingElement>
//     Dox44::SElement::InjectElement(t, "side", &HubElement::side, "SidePanel");   // pick by ID
//   }
//
// The member also becomes a reference field of the type's schema. Marks of base types count too.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "foundation/elements/SceneElement.h"

namespace Dox44::SElement {

struct InjectElementAttribute {
  std::string Member;  // the member's name
  std::string Name;    // optional ID to pick among several elements of the member's type
  std::type_index Type = typeid(void);  // the member's declared element type
  std::function<void(SceneElement& owner, SceneElement* value)> Assign;
};

class InjectionMarks {
 public:
  static void Add(std::type_index owner, InjectElementAttribute mark);
  // Marks declared on exactly this type (null when none).
  static const std::vector<InjectElementAttribute>* Find(std::type_index owner);
};

template <class E, class M>
void InjectElement(engine::TypeBuilder<E>& t, const std::string& member, engine::Ref<M> E::*field, std::string name = "") {
  t.Field(member, field);
  InjectionMarks::Add(typeid(E), {member, std::move(name), typeid(M), [field](SceneElement& owner, SceneElement* value) {
                                    dynamic_cast<E&>(owner).*field = dynamic_cast<M*>(value);
                                  }});
}

// A marked property: `setter(E&, M*)` receives the resolved element (or null).
template <class M, class E, class F>
void InjectElementProperty(engine::TypeBuilder<E>&, const std::string& member, F setter, std::string name = "") {
  InjectionMarks::Add(typeid(E), {member, std::move(name), typeid(M), [setter](SceneElement& owner, SceneElement* value) {
                                    setter(dynamic_cast<E&>(owner), dynamic_cast<M*>(value));
                                  }});
}

}  // namespace Dox44::SElement
