/*
 * Stores the injection marks and the registry of live elements, and connects the two. Registering
 * an element enters it by ID and by exact type, then fills its marked members through Resolve,
 * then calls Init. The registry holds handles rather than owning elements, so lookups skip those
 * whose element is gone.
 */
#include "foundation/elements/SceneElementManager.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/TypeCatalogue.h"
#include "foundation/elements/InjectElement.h"

namespace Dox44::SElement {

namespace {
std::mutex& MarksMutex() {
  static std::mutex m;
  return m;
}
std::unordered_map<std::type_index, std::vector<InjectElementAttribute>>& Marks() {
  // Allocated once and never deleted, so the marks stay usable while other statics are being
  // destroyed.
  static auto* marks = new std::unordered_map<std::type_index, std::vector<InjectElementAttribute>>();
  return *marks;
}
}  // namespace

void InjectionMarks::Add(std::type_index owner, InjectElementAttribute mark) {
  std::lock_guard lock(MarksMutex());
  Marks()[owner].push_back(std::move(mark));
}

// The lock covers only the lookup. The pointer survives marks added for other types, since
// unordered_map keeps its elements in place on rehash, but adding to the same type may invalidate
// an iteration over the list.
const std::vector<InjectElementAttribute>* InjectionMarks::Find(std::type_index owner) {
  std::lock_guard lock(MarksMutex());
  auto it = Marks().find(owner);
  return it == Marks().end() ? nullptr : &it->second;
}

void SceneElementManager::RegisterElement(SceneElement* element, std::any data) {
  // A refused ID ends the call here, with neither injection nor Init.
  if (!element || !TryAddElementToDictioinary(element)) return;
  InjectDependencies(element);
  element->Init(std::move(data));
}

bool SceneElementManager::TryAddElementToDictioinary(SceneElement* element) {
  if (!element) return false;
  // Only a live holder blocks an ID; the entry of a destroyed element is overwritten below. An
  // empty ID is treated like any other, so only one live element can have it.
  if (LiveById(element->ID)) {
    engine::Log::Error("An element with the same id [" + element->ID + "] already exists.");
    return false;
  }
  _typeToElements[typeid(*element)].emplace_back(element);
  _idToElement[element->ID] = element;
  return true;
}

void SceneElementManager::InjectDependencies(SceneElement* element) {
  if (!element || element->IsDestroyPending()) return;
  // Marks are stored per declaring type, so the exact type and each base are looked up in turn,
  // the most derived first.
  std::vector<std::type_index> chain{typeid(*element)};
  if (const auto* info = element->GetTypeInfo())
    for (const auto* base = info->Base(); base; base = base->Base()) chain.push_back(base->type);
  for (const auto& type : chain) {
    const auto* marks = InjectionMarks::Find(type);
    if (!marks) continue;
    // Assign runs even when Resolve finds nothing, which sets the member to null.
    for (const auto& mark : *marks) mark.Assign(*element, Resolve(mark.Type, mark.Name));
  }
}

void SceneElementManager::UnregisterElement(SceneElement* element) {
  if (!element) return;
  if (!LiveById(element->ID)) {
    engine::Log::Error("Element manager doesn't contain an element with ID [" + element->ID + "]");
    return;
  }
  // Free runs while the entries still exist, so the element can still be resolved during its own
  // cleanup.
  element->Free();
  _idToElement.erase(element->ID);
  auto it = _typeToElements.find(typeid(*element));
  if (it == _typeToElements.end()) return;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return !r || r.get() == element; }),
             list.end());
  if (list.empty()) _typeToElements.erase(it);
}

bool SceneElementManager::ForgetDestroyedElement(SceneElement& element) {
  auto id = _idToElement.find(element.ID);
  // A live entry under the ID is another element; a dead one is this element, which is being destroyed.
  if (id == _idToElement.end() || id->second || !id->second.WasSet()) return false;
  _idToElement.erase(id);
  auto it = _typeToElements.find(typeid(element));
  if (it != _typeToElements.end()) {
    auto& list = it->second;
    // The dying element's handle already tests false and can't be matched by address, so all dead
    // handles in the list are swept.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
    if (list.empty()) _typeToElements.erase(it);
  }
  return true;
}

bool SceneElementManager::ContainsElement(const SceneElement* element) const {
  return element && LiveById(element->ID) != nullptr;
}

SceneElement* SceneElementManager::Resolve(std::type_index type, const std::string& id) const {
  const auto elements = LiveOfType(type);
  if (elements.empty()) return nullptr;
  // A sole element of the type is returned even if its ID differs from the one asked for. With
  // two, an empty ID gives the first registered, and any other must match exactly.
  if (elements.size() == 1 || id.empty()) return elements.front();
  SceneElement* byId = LiveById(id);
  return byId && std::type_index(typeid(*byId)) == type ? byId : nullptr;
}

// Drops the entries only; Free is not called on the elements.
void SceneElementManager::ClearElements() {
  _typeToElements.clear();
  _idToElement.clear();
}

std::vector<SceneElement*> SceneElementManager::LiveOfType(std::type_index type) const {
  std::vector<SceneElement*> out;
  auto it = _typeToElements.find(type);
  if (it == _typeToElements.end()) return out;
  for (const auto& r : it->second)
    if (auto* e = r.get()) out.push_back(e);
  return out;
}

SceneElement* SceneElementManager::LiveById(const std::string& id) const {
  auto it = _idToElement.find(id);
  return it == _idToElement.end() ? nullptr : it->second.get();
}

}  // namespace Dox44::SElement
