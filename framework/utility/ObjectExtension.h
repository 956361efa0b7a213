#pragma once
// Object helpers: null tests and checks on pointers, and swapping two variables.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace OrvoFramework {

// A required argument that was missing: the message is " can not be null.", the argument's name apart.
class ArgumentNullException : public std::invalid_argument {
 public:
  ArgumentNullException(std::string paramName, const std::string& message)
      : std::invalid_argument(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

class ObjectExtension {
 public:
  template <class P>
  static bool IsNull(const P& self) {
    return self == nullptr;
  }
  template <class P>
  static bool IsNotNull(const P& self) {
    return self != nullptr;
  }
  template <class P>
  static void CheckNull(const P& self, const std::string& name) {
    if (self == nullptr) throw ArgumentNullException(name, " can not be null.");
  }
};

class ObjectHelper {
 public:
  template <class T>
  static void Swap(T& t1, T& t2) {
    using std::swap;
    swap(t1, t2);
  }
};

namespace Utility {
class Object {
 public:
  template <class T>
  static void Swap(T& t1, T& t2) {
    ObjectHelper::Swap(t1, t2);
  }
};
}  // namespace Utility

}  // namespace OrvoFramework
