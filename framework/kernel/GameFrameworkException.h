#pragma once
// The framework's exception for programming errors: a short English message and, optionally, the error
// that caused it.
#include <exception>
#include <stdexcept>
#include <string>

namespace OrvoFramework {

class GameFrameworkException : public std::runtime_error {
 public:
  GameFrameworkException();
  explicit GameFrameworkException(const std::string& message);
  GameFrameworkException(const std::string& message, std::exception_ptr innerException);

  // The caught error this one wraps, or null.
  const std::exception_ptr& InnerException() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

}  // namespace OrvoFramework
