/*
 * Passes each message to std::runtime_error, which stores it; only the constructor that takes an
 * inner error sets inner_, which is otherwise null.
 */
#include "framework/kernel/GameFrameworkException.h"

#include <utility>

namespace OrvoFramework {

GameFrameworkException::GameFrameworkException() : std::runtime_error("") {}

GameFrameworkException::GameFrameworkException(const std::string& message) : std::runtime_error(message) {}

GameFrameworkException::GameFrameworkException(const std::string& message, std::exception_ptr innerException)
    : std::runtime_error(message), inner_(std::move(innerException)) {}

}  // namespace OrvoFramework
