#pragma once
// One argument of a composite format: a small tagged value that keeps the argument's own kind (integer of
// a given width, float, double, text, date, ...) until the composition reads it. Texts are borrowed: an
// argument list lives only for the one call that composes it.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "framework/kernel/DateTime.h"

namespace engine {
struct TypeInfo;
}

namespace OrvoFramework {

class TypeNamePair;

class FormatArg {
 public:
  struct Null {};
  struct Signed {
    int64_t value;
    int bits;  // width of the original type, for hexadecimal of negative numbers
  };
  struct Unsigned {
    uint64_t value;
    int bits;
  };
  // A 2D or 3D vector: "(x, y)" or "(x, y, z)", the item's format applied to each component.
  struct Vector {
    float v[3];
    int size;
  };
  using Value =
      std::variant<Null, bool, Signed, Unsigned, float, double, char, std::string_view, DateTime, Vector>;

  FormatArg() = default;
  FormatArg(std::nullptr_t) {}
  FormatArg(bool value) : value_(value) {}
  FormatArg(char value) : value_(value) {}
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  FormatArg(const char* text) {
    if (text != nullptr) value_ = std::string_view(text);
  }
  FormatArg(char* text) : FormatArg(static_cast<const char*>(text)) {}
  FormatArg(std::string_view text) : value_(text) {}
  FormatArg(const std::string& text) : value_(std::string_view(text)) {}
  FormatArg(const DateTime& date) : value_(date) {}
  FormatArg(const glm::vec2& v) : value_(Vector{{v.x, v.y, 0.0f}, 2}) {}
  FormatArg(const glm::vec3& v) : value_(Vector{{v.x, v.y, v.z}, 3}) {}

  template <std::signed_integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool>) FormatArg(T value)
      : value_(Signed{static_cast<int64_t>(value), static_cast<int>(sizeof(T) * 8)}) {}

  template <std::unsigned_integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool>) FormatArg(T value)
      : value_(Unsigned{static_cast<uint64_t>(value), static_cast<int>(sizeof(T) * 8)}) {}

  // Enumerations read as their number.
  template <class E>
  requires std::is_enum_v<E> FormatArg(E value) : FormatArg(static_cast<std::underlying_type_t<E>>(value)) {}

  // Other pointers have no text form here; refuse them rather than let them read as a boolean.
  template <class T>
  FormatArg(T*) = delete;

  const Value& Get() const { return value_; }
  bool IsNull() const { return std::holds_alternative<Null>(value_); }

 private:
  Value value_;
};

// Arguments whose text form is made for the call (a text borrowed by FormatArg must outlive the call, so
// the typed Format forms hold these texts while they compose): name pairs ("{full name}.{name}"), classes
// (their full name), scene objects and components ("name (full class name)"; a null or destroyed one is
// empty).
std::string FormatArgText(const TypeNamePair& pair);
std::string FormatArgText(std::type_index type);
std::string FormatArgText(const engine::TypeInfo* type);
std::string FormatArgText(const engine::Object* object);
template <class T>
requires std::is_base_of_v<engine::Object, T> std::string FormatArgText(T* object) {
  return FormatArgText(static_cast<const engine::Object*>(object));
}
template <class T>
std::string FormatArgText(const engine::Ref<T>& object) {
  return FormatArgText(static_cast<const engine::Object*>(object.get()));
}

template <class T>
concept MadeFormatText = requires(const T& arg) {
  { FormatArgText(arg) } -> std::same_as<std::string>;
};

// The format text of a composition. Unlike a string_view it can be absent (a null pointer), which the
// formatter reports as "Format is invalid.".
class FormatString {
 public:
  FormatString(std::nullptr_t) {}
  FormatString(const char* text) : present_(text != nullptr), text_(text != nullptr ? text : "") {}
  FormatString(std::string_view text) : present_(true), text_(text) {}
  FormatString(const std::string& text) : present_(true), text_(text) {}

  bool IsPresent() const { return present_; }
  std::string_view Text() const { return text_; }

 private:
  bool present_ = false;
  std::string_view text_;
};

}  // namespace OrvoFramework
