#pragma once
// Keyframed property curves and timed events. A clip knows nothing of scene objects: sampling writes values
// through IPropertySink, events go out through IEventSink, and the owning component maps both to objects.
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace engine::anim {

// What a curve drives: an object by path below the animated root ("" is the root itself, "a/b" a
// descendant), an optional component type name, and a property such as "localPosition.x", "color.a",
// "m_IsActive", "sprite" or a float field name.
struct PropertyBinding {
  std::string path;
  std::string component;
  std::string property;
  bool operator==(const PropertyBinding&) const = default;
};

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0;
};

class IPropertySink {
 public:
  virtual ~IPropertySink() = default;
  virtual void SetFloat(const PropertyBinding& binding, float value) = 0;
  virtual void SetBool(const PropertyBinding& binding, bool value) = 0;
  // Object-reference keys (sprite swaps): the referenced asset's address.
  virtual void SetReference(const PropertyBinding& binding, const std::string& address) = 0;
};

class IEventSink {
 public:
  virtual ~IEventSink() = default;
  // Called by method name; the receiver dispatches to the bindable method of that name.
  virtual void Fire(const AnimationEvent& event) = 0;
};

// Once stops at the end (and ends legacy playback); ClampForever holds the last frame and keeps playing.
enum class ClipWrapMode { Once, Loop, PingPong, ClampForever };

struct FloatCurveBinding {
  PropertyBinding binding;
  AnimationCurve curve;
  bool isBool = false;  // true: written with SetBool, value > 0.5 is true
};

struct ReferenceKey {
  float time = 0;
  std::string address;
};

// Step curve of object references: each key holds until the next one.
struct ReferenceCurveBinding {
  PropertyBinding binding;
  std::vector<ReferenceKey> keys;  // sorted by time
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;  // seconds
  float frameRate = 60;
  ClipWrapMode wrapMode = ClipWrapMode::Once;
  bool IsLooping() const { return wrapMode == ClipWrapMode::Loop || wrapMode == ClipWrapMode::PingPong; }

  void AddCurve(PropertyBinding binding, AnimationCurve curve);
  void AddBoolCurve(PropertyBinding binding, AnimationCurve curve);
  void AddReferenceCurve(PropertyBinding binding, std::vector<ReferenceKey> keys);
  // Events are kept sorted by time (stable for equal times).
  void AddEvent(AnimationEvent event);

  const std::vector<FloatCurveBinding>& curves() const { return curves_; }
  const std::vector<ReferenceCurveBinding>& referenceCurves() const { return referenceCurves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }
  // Latest key or event time: a length for clips that do not state one.
  float LastKeyTime() const;

  // Clip-local time of a play time under the wrap mode.
  float LocalTime(float time) const;
  // Writes every curve's value at the (wrapped) time.
  void Sample(float time, IPropertySink& sink) const;
  // Fires, in time order, each event whose play time lies in (from, to] ([from, to] when includeFrom).
  // Looping clips repeat their events every length (ping-pong clips too, in forward order); other clips
  // fire each event at most once. Play time going backwards fires nothing.
  void FireEvents(float from, float to, IEventSink& sink, bool includeFrom = false) const;

 private:
  std::vector<FloatCurveBinding> curves_;
  std::vector<ReferenceCurveBinding> referenceCurves_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine::anim
