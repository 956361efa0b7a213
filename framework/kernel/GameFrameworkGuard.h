#pragma once
// Argument guards of the framework: programming errors raised with the argument's name.
#include <stdexcept>
#include <string>
#include <string_view>

namespace OrvoFramework {

class ArgumentException : public std::invalid_argument {
 public:
  ArgumentException(const std::string& message, std::string paramName)
      : std::invalid_argument(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
 public:
  using ArgumentException::ArgumentException;
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  using ArgumentException::ArgumentException;
};

class GameFrameworkGuard {
 public:
  // Null (or an empty handle) raises ArgumentNullException " can not be null." for `name`.
  template <class T>
  static void NotNull(const T& value, std::string_view name) {
    if (!value) ThrowNull(name);
  }
  static void NotNullOrEmpty(std::string_view value, std::string_view name) {
    if (value.empty()) ThrowNull(name);
  }
  // Outside min..max (both included): ArgumentOutOfRangeException "value must between {min} and {max}".
  static void NotRange(int value, int min, int max, std::string_view name);

 private:
  [[noreturn]] static void ThrowNull(std::string_view name);
};

}  // namespace OrvoFramework
