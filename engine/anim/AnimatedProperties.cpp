/*
 * Carries sampled animation values and events to scene objects. A binding's path is first resolved
 * to an object below the root. The value then goes to a built-in transform or active property, to
 * a setter from the process-wide registry, or to a catalogue field of the component, in that
 * order. A binding that reaches none of these is logged once per binder. Events skip the path and
 * go to the root's own components by method name. The registry is guarded by a mutex, while the
 * path cache and the set of issued warnings belong to each binder and have no lock.
 */
#include "engine/anim/AnimatedProperties.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeCatalogue.h"

namespace engine::anim {

namespace {

// Maps type name to property name to setters. The transparent std::less<> lets Find look up a
// string_view without building a string. Entries are not erased and std::map nodes stay put on
// insertion, so the pointer Find returns outlives its lock.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::map<std::string, AnimatedProperties::Entry, std::less<>>, std::less<>> byType;
};

// Built on first use, so a registration made from another file's static initialiser works whatever
// the initialisation order.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The caller must hold the registry mutex. A missing entry is created empty, and the three
// Register functions each fill one setter of it, so one property can have float, bool and
// reference setters side by side.
AnimatedProperties::Entry& EntryFor(std::string type, std::string property) {
  return TheRegistry().byType[std::move(type)][std::move(property)];
}

enum class TransformProperty { None, Position, Euler, Scale };

// "localPosition.x" -> (Position, 0); anything else -> None.
std::pair<TransformProperty, int> ParseTransformProperty(std::string_view property) {
  // Exactly one character must follow the first dot. In "localPosition.x" the dot is at 13 and the
  // size is 15, so it passes; "color.a" passes too but is turned away below because 'a' is no
  // axis.
  const auto dot = property.find('.');
  if (dot == std::string_view::npos || dot + 2 != property.size()) return {TransformProperty::None, 0};
  const char axisName = property[dot + 1];
  const int axis = axisName == 'x' ? 0 : axisName == 'y' ? 1 : axisName == 'z' ? 2 : -1;
  if (axis < 0) return {TransformProperty::None, 0};
  const std::string_view name = property.substr(0, dot);
  if (name == "localPosition" || name == "m_LocalPosition") return {TransformProperty::Position, axis};
  if (name == "localEulerAngles" || name == "localEulerAnglesRaw" || name == "m_LocalEulerAngles" ||
      name == "localEulerAnglesBaked")
    return {TransformProperty::Euler, axis};
  if (name == "localScale" || name == "m_LocalScale") return {TransformProperty::Scale, axis};
  return {TransformProperty::None, 0};
}

bool IsActiveProperty(std::string_view property) { return property == "m_IsActive" || property == "active"; }

bool IsTransformComponent(std::string_view component) {
  return component.empty() || component == "Transform" || component == "RectTransform";
}

// Fills one catalogue field from a JSON value outside a template load.
class FieldWriteContext : public LoadContext {
 public:
  // There is no template here to resolve a path against, so object paths give null.
  SceneObject* ResolvePath(const std::string&) override { return nullptr; }
  std::shared_ptr<Asset> LoadAsset(const std::string& address) override {
    std::string error;
    return Runtime::Current().assets().Load(address, &error);
  }
  // Must not return, so it throws; WriteField catches the exception and logs it.
  [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }
  void Warn(const std::string&) override {}
};

// Returns false only when the component's type has no such field, which lets the caller report the
// binding as unbound. A field that exists but rejects the value is logged here on each attempt,
// not once.
bool WriteField(Component& component, std::string_view property, const nlohmann::json& value) {
  const TypeInfo* type = component.GetTypeInfo();
  const FieldInfo* field = type ? type->FindField(property) : nullptr;
  if (!field) return false;
  FieldWriteContext context;
  try {
    field->set(component, value, context);
    return true;
  } catch (const std::exception& error) {
    Log::Warning("animation: field '" + std::string(property) + "' of " + component.TypeName() +
                 " not written: " + error.what());
    return true;  // logged; not "unbound"
  }
}

// A float of zero counts as unset. With no string, float 0.5 and int 3 send 0.5, while float 0 and
// int 3 send 3; an event with nothing set sends int 0.
MethodArg EventArgument(const AnimationEvent& event) {
  if (!event.stringParameter.empty()) return event.stringParameter;
  if (event.floatParameter != 0.0f) return event.floatParameter;
  return event.intParameter;
}

}  // namespace

void AnimatedProperties::Register(std::string componentType, std::string property, FloatSetter setter) {
  std::lock_guard lock(TheRegistry().mutex);
  EntryFor(std::move(componentType), std::move(property)).setFloat = std::move(setter);
}

void AnimatedProperties::RegisterBool(std::string componentType, std::string property, BoolSetter setter) {
  std::lock_guard lock(TheRegistry().mutex);
  EntryFor(std::move(componentType), std::move(property)).setBool = std::move(setter);
}

void AnimatedProperties::RegisterReference(std::string componentType, std::string property,
                                           ReferenceSetter setter) {
  std::lock_guard lock(TheRegistry().mutex);
  EntryFor(std::move(componentType), std::move(property)).setReference = std::move(setter);
}

const AnimatedProperties::Entry* AnimatedProperties::Find(const Component& component, std::string_view property) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (registry.byType.empty()) return nullptr;
  // Walks from the component's own type towards its bases, trying the full name before the short
  // one. The nearest entry wins as a whole: its empty setters are not filled in from a base type's
  // entry.
  for (const TypeInfo* type = component.GetTypeInfo(); type; type = type->Base()) {
    for (const std::string* name : {&type->fullName, &type->shortName}) {
      if (name->empty()) continue;
      auto byType = registry.byType.find(*name);
      if (byType == registry.byType.end()) continue;
      auto entry = byType->second.find(property);
      if (entry != byType->second.end()) return &entry->second;
    }
  }
  return nullptr;
}

ObjectAnimationBinder::ObjectAnimationBinder(SceneObject* root) : root_(root) {}

void ObjectAnimationBinder::SetRoot(SceneObject* root) {
  root_ = Ref<SceneObject>(root);
  // Cached paths were resolved below the old root. The issued warnings stay, so the same binding
  // is not reported again for the new root.
  paths_.clear();
}

SceneObject* ObjectAnimationBinder::Resolve(const std::string& path) {
  SceneObject* root = root_.get();
  if (!root) return nullptr;
  if (path.empty()) return root;
  auto it = paths_.find(path);
  if (it != paths_.end()) {
    // A cached object counts only while it is alive and still below the root. Renaming it is not
    // noticed here, so the old path keeps finding it until Rebind.
    if (SceneObject* cached = it->second.get(); cached && cached->IsChildOf(root)) return cached;
  }
  SceneObject* found = root->FindChild(path);
  // A miss is stored as a null handle, which fails the check above, so the search runs again next
  // time and finds an object added later.
  paths_[path] = Ref<SceneObject>(found);
  return found;
}

// Without a component name, the first component with a registry entry for the property is taken. A
// property that exists only as a catalogue field therefore needs its component named in the
// binding.
Component* ObjectAnimationBinder::FindComponent(SceneObject& object, const PropertyBinding& binding) {
  if (!binding.component.empty()) return object.GetComponentByName(binding.component);
  for (const auto& component : object.components())
    if (AnimatedProperties::Find(*component, binding.property)) return component.get();
  return nullptr;
}

void ObjectAnimationBinder::Unbound(const PropertyBinding& binding) {
  const std::string key = binding.path + "|" + binding.component + "|" + binding.property;
  // emplace reports an insertion only for a new key, so a curve sampled each frame warns once. The
  // key joins path, component and property, as in "Door|Light|intensity".
  if (warned_.emplace(key, true).second)
    Log::Warning("animation: nothing to animate for '" + binding.property + "'" +
                 (binding.component.empty() ? std::string() : " of " + binding.component) + " at '" +
                 binding.path + "'");
}

void ObjectAnimationBinder::SetFloat(const PropertyBinding& binding, float value) {
  SceneObject* object = Resolve(binding.path);
  if (!object) return Unbound(binding);
  if (IsTransformComponent(binding.component)) {
    const auto [property, axis] = ParseTransformProperty(binding.property);
    Transform& t = object->transform();
    switch (property) {
      case TransformProperty::Position: {
        // A curve drives a single axis, so the vector is read, changed in one place and written
        // back, leaving the other two axes as they were.
        Vec3 p = t.localPosition();
        p[axis] = value;
        return t.SetLocalPosition(p);
      }
      case TransformProperty::Euler: {
        Vec3 e = t.localEulerAngles();
        e[axis] = value;
        return t.SetLocalEulerAngles(e);
      }
      case TransformProperty::Scale: {
        Vec3 s = t.localScale();
        s[axis] = value;
        return t.SetLocalScale(s);
      }
      case TransformProperty::None:
        // Not a transform property; it may still be the active flag or belong to a component.
        break;
    }
    // Strictly above one half is on: 0.5 deactivates the object, 0.6 activates it.
    if (IsActiveProperty(binding.property)) return object->SetActive(value > 0.5f);
  }
  if (Component* component = FindComponent(*object, binding)) {
    const auto* entry = AnimatedProperties::Find(*component, binding.property);
    // A float setter is preferred; a property with only a bool setter gets the value cut at one
    // half. The catalogue field is the last resort.
    if (entry && entry->setFloat) return entry->setFloat(*component, value);
    if (entry && entry->setBool) return entry->setBool(*component, value > 0.5f);
    if (WriteField(*component, binding.property, value)) return;
  }
  Unbound(binding);
}

void ObjectAnimationBinder::SetBool(const PropertyBinding& binding, bool value) {
  SceneObject* object = Resolve(binding.path);
  if (!object) return Unbound(binding);
  if ((binding.component.empty() || binding.component == "GameObject") && IsActiveProperty(binding.property))
    return object->SetActive(value);
  if (Component* component = FindComponent(*object, binding)) {
    const auto* entry = AnimatedProperties::Find(*component, binding.property);
    if (entry && entry->setBool) return entry->setBool(*component, value);
    // The reverse of the fallback in SetFloat: a property with only a float setter receives 1 or
    // 0.
    if (entry && entry->setFloat) return entry->setFloat(*component, value ? 1.0f : 0.0f);
    if (WriteField(*component, binding.property, value)) return;
  }
  Unbound(binding);
}

void ObjectAnimationBinder::SetReference(const PropertyBinding& binding, const std::string& address) {
  SceneObject* object = Resolve(binding.path);
  // A missing object leaves the component null too, so both cases end in the one Unbound call
  // below.
  Component* component = object ? FindComponent(*object, binding) : nullptr;
  if (component) {
    const auto* entry = AnimatedProperties::Find(*component, binding.property);
    if (entry && entry->setReference) return entry->setReference(*component, address);
    if (WriteField(*component, binding.property, address)) return;
  }
  Unbound(binding);
}

void ObjectAnimationBinder::Fire(const AnimationEvent& event) {
  SceneObject* root = root_.get();
  if (!root || event.functionName.empty()) return;
  bool received = false;
  // By index over a snapshot of handles: a handler may add or destroy components.
  std::vector<Ref<Component>> receivers;
  // Components that a handler adds during the event are not in the snapshot and do not receive it;
  // those it destroys are skipped by the check in the loop.
  for (const auto& component : root->components()) receivers.emplace_back(component.get());
  const MethodArg argument = EventArgument(event);
  for (const Ref<Component>& ref : receivers) {
    Component* component = ref.get();
    if (!component || component->IsDestroyPending()) continue;
    const TypeInfo* type = component->GetTypeInfo();
    const MethodInfo* method = type ? type->FindMethod(event.functionName) : nullptr;
    if (!method) continue;
    // Having the method is enough to count as a receiver, whatever happens in the call.
    received = true;
    Runtime::SafeCall(component, event.functionName.c_str(), [&] {
      // A method without parameters gets an empty argument in place of the event's value.
      method->invoke(*component, method->argCount == 0 ? MethodArg{} : argument);
    });
  }
  if (!received && warned_.emplace("event|" + event.functionName, true).second)
    Log::Warning("animation event '" + event.functionName + "' on '" + root->name() + "' has no receiver");
}

}  // namespace engine::anim
