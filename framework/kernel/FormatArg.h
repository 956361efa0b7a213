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
#include <variant>

#include "framework/kernel/DateTime.h"

namespace OrvoFramework {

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
  using Value = std::variant<Null, bool, Signed, Unsigned, float, double, char, std::string_view, DateTime>;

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
