#pragma once
// The process-wide element registry: elements by exact runtime type (in registration order) and by ID,
// injection of marked members, and lookup by type and optional ID.
#include <any>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/elements/SceneElement.h"

namespace Dox44::SElement {

class SceneElementManager : public Singleton<SceneElementManager> {
 public:
  void Init() {}
  void RegisterElement(SceneElement* element) { RegisterElement(element, std::any()); }
  void RegisterElement(SceneElement* element, std::any data);
  bool TryAddElementToDictioinary(SceneElement* element);
  void InjectDependencies(SceneElement* element);
  void UnregisterElement(SceneElement* element);
  // For an element in the middle of its destroy: drops its entries when its ID is still registered to it
  // (handles to it already test false) and says whether it was.
  bool ForgetDestroyedElement(SceneElement& element);
  bool ContainsElement(const SceneElement* element) const;
  SceneElement* Resolve(std::type_index type, const std::string& id = "") const;
  template <class M>
  M* Resolve() const {
    return dynamic_cast<M*>(Resolve(typeid(M)));
  }
  template <class M>
  M* Resolve(const std::string& id) const {
    return dynamic_cast<M*>(Resolve(typeid(M), id));
  }
  void ClearElements();

 private:
  friend class Utils::Singleton<SceneElementManager>;
  SceneElementManager() = default;
  // Elements destroyed without being unregistered count as absent.
  std::vector<SceneElement*> LiveOfType(std::type_index type) const;
  SceneElement* LiveById(const std::string& id) const;

  std::map<std::type_index, std::vector<engine::Ref<SceneElement>>> _typeToElements;
  std::map<std::string, engine::Ref<SceneElement>> _idToElement;
};

}  // namespace Dox44::SElement
