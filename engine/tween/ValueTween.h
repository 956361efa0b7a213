#pragma once
// Tweens of one value reached through a getter and a setter: floats, vectors, colours, rotations.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// How a value type interpolates, offsets (relative and incremental tweens) and snaps.
template <class T>
struct TweenValue {
  static T Lerp(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }
  static T Add(const T& a, const T& b) { return a + b; }
  static T Sub(const T& a, const T& b) { return a - b; }
  static T Scale(const T& a, float k) { return a * k; }
  static T Snap(const T& a) { return glm::round(a); }
};

template <>
struct TweenValue<float> {
  // Written so that t = 0 and t = 1 give exactly a and b.
  static float Lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float Scale(float a, float k) { return a * k; }
  static float Snap(float a) { return std::round(a); }
};

template <>
struct TweenValue<Color> {
  static Color Lerp(const Color& a, const Color& b, float t) {
    const float s = 1.0f - t;
    return {a.r * s + b.r * t, a.g * s + b.g * t, a.b * s + b.b * t, a.a * s + b.a * t};
  }
  static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Scale(const Color& a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
  static Color Snap(const Color& a) { return a; }
};

// Rotations slerp (always the short way); relative means "rotate further by".
template <>
struct TweenValue<Quat> {
  static Quat Lerp(const Quat& a, const Quat& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return glm::slerp(a, b, t);
  }
  static Quat Add(const Quat& a, const Quat& b) { return a * b; }
  // The rotation that takes b to a.
  static Quat Sub(const Quat& a, const Quat& b) { return glm::inverse(b) * a; }
  // Only whole turns are asked for (incremental loops).
  static Quat Scale(const Quat& a, float k) {
    Quat result(1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < static_cast<int>(k); ++i) result = result * a;
    return result;
  }
  static Quat Snap(const Quat& a) { return a; }
};

template <class T>
class ValueTween : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter getter, Setter setter, T end, double duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end), start_(end) {}

  Tween& From(bool relative = false) override {
    const T current = getter_();
    start_ = relative || IsRelative() ? TweenValue<T>::Add(current, end_) : end_;
    end_ = current;
    resolved_ = true;
    setter_(start_);
    return *this;
  }

  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  void OnStartup() override {
    if (resolved_) return;
    resolved_ = true;
    start_ = getter_();
    if (IsRelative()) end_ = TweenValue<T>::Add(start_, end_);
    AdjustEnds(start_, end_);
  }

  // Hook for rotations that pick their way round.
  virtual void AdjustEnds(T&, T&) {}

  void Apply(float eased, int increments) override {
    T value;
    if (increments == 0) {
      value = TweenValue<T>::Lerp(start_, end_, eased);
    } else {
      const T step = TweenValue<T>::Scale(TweenValue<T>::Sub(end_, start_), static_cast<float>(increments));
      value = TweenValue<T>::Lerp(TweenValue<T>::Add(start_, step), TweenValue<T>::Add(end_, step), eased);
    }
    if (IsSnapping()) value = TweenValue<T>::Snap(value);
    setter_(value);
  }

 private:
  Getter getter_;
  Setter setter_;
  T end_;
  T start_;
  bool resolved_ = false;
};

enum class RotateMode {
  Fast,           // the shortest way round; never more than 180 degrees per axis
  FastBeyond360,  // straight to the given angles, several turns if they say so
};

// Angles in degrees (one angle or Euler angles).
template <class T>
class RotationTween : public ValueTween<T> {
 public:
  RotationTween(typename ValueTween<T>::Getter getter, typename ValueTween<T>::Setter setter, T end,
                double duration, RotateMode mode)
      : ValueTween<T>(std::move(getter), std::move(setter), end, duration), mode_(mode) {}

 protected:
  void AdjustEnds(T& start, T& end) override {
    if (mode_ != RotateMode::Fast || this->IsRelative()) return;
    if constexpr (std::is_same_v<T, float>) {
      end = Nearest(start, end);
    } else {
      for (int i = 0; i < T::length(); ++i) end[i] = Nearest(start[i], end[i]);
    }
  }

 private:
  // The angle equal to `end` modulo 360 that lies closest to `start`; `end` itself when it already does.
  static float Nearest(float start, float end) {
    const float turns = std::round((end - start) / 360.0f);
    return turns == 0.0f ? end : end - turns * 360.0f;
  }

  RotateMode mode_;
};

}  // namespace engine::tween
