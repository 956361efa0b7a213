#pragma once
// Where sampled animation values land on scene objects. AnimatedProperties is the registry of animatable
// component properties beyond the built-in ones; ObjectAnimationBinder is the sink that a playing
// component hands to clips: it resolves binding paths below its root object and dispatches animation
// events to the root's components by bindable method name (the type catalogue's methods).
//
// Built in: Transform "localPosition.x|y|z", "localEulerAngles.x|y|z" (also "localEulerAnglesRaw"),
// "localScale.x|y|z" (the "m_LocalPosition" spellings too), and the object's "m_IsActive". Other
// properties come from the registry (by component type name, bases included) and, for float and bool
// values, from a catalogue field of that name on the component.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace engine::anim {

class AnimatedProperties {
 public:
  using FloatSetter = std::function<void(Component&, float)>;
  using BoolSetter = std::function<void(Component&, bool)>;
  using ReferenceSetter = std::function<void(Component&, const std::string& address)>;

  // `componentType` is a catalogue name (short or full); `property` as clips write it ("color.a").
  // A later registration of the same pair replaces the earlier one.
  static void Register(std::string componentType, std::string property, FloatSetter setter);
  static void RegisterBool(std::string componentType, std::string property, BoolSetter setter);
  static void RegisterReference(std::string componentType, std::string property, ReferenceSetter setter);

  struct Entry {
    FloatSetter setFloat;
    BoolSetter setBool;
    ReferenceSetter setReference;
  };
  // The entry for the component's type or its nearest registered base; null when none.
  static const Entry* Find(const Component& component, std::string_view property);
};

class ObjectAnimationBinder : public IPropertySink, public IEventSink {
 public:
  explicit ObjectAnimationBinder(SceneObject* root = nullptr);
  void SetRoot(SceneObject* root);
  SceneObject* root() const { return root_.get(); }
  // Forgets resolved paths (after the hierarchy changed).
  void Rebind() { paths_.clear(); }

  void SetFloat(const PropertyBinding& binding, float value) override;
  void SetBool(const PropertyBinding& binding, bool value) override;
  void SetReference(const PropertyBinding& binding, const std::string& address) override;
  // Calls the event's method on every component of the root that has it; one argument methods get the
  // string parameter when set, else the float when non-zero, else the int. An event nobody receives is
  // logged once per name.
  void Fire(const AnimationEvent& event) override;

 private:
  SceneObject* Resolve(const std::string& path);
  Component* FindComponent(SceneObject& object, const PropertyBinding& binding);
  void Unbound(const PropertyBinding& binding);

  Ref<SceneObject> root_;
  std::unordered_map<std::string, Ref<SceneObject>> paths_;
  std::unordered_map<std::string, bool> warned_;
};

}  // namespace engine::anim
