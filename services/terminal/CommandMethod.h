#pragma once
// How a terminal command is described to the shell: its function with the types and defaults of its
// parameters, and the registration record that names it. Commands are registered explicitly: a command
// type lists its functions with their records, and the shell reads every type of a module.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Dox44::Terminal {

enum class ParameterType { String, Int32, Int64, Single, Double, Boolean };
using CommandValue = std::variant<std::string, int, long long, float, double, bool>;

// "String", "Int32", "Int64", "Single", "Double", "Boolean": the short type names of the hints and errors.
const char* ParameterTypeName(ParameterType type);
// The argument text as a value of the type; none when it does not convert.
std::optional<CommandValue> ConvertArgument(const std::string& text, ParameterType type);

struct ParameterInfo {
  std::string Name;
  ParameterType Type = ParameterType::String;
  std::optional<CommandValue> DefaultValue;  // present for an optional parameter
  bool IsOptional() const { return DefaultValue.has_value(); }
};

struct MethodInfo {
  std::string Name;
  std::vector<ParameterInfo> Parameters;
  std::function<void(const std::vector<CommandValue>&)> Invoke;
};

// A parameter's name and, for an optional one, its default.
struct ParameterSpec {
  ParameterSpec() = default;
  ParameterSpec(std::string n) : name(std::move(n)) {}
  ParameterSpec(std::string n, CommandValue value) : name(std::move(n)), defaultValue(std::move(value)) {}
  std::string name;
  std::optional<CommandValue> defaultValue;
};

namespace detail {
template <class T>
constexpr ParameterType TypeOf() {
  using U = std::decay_t<T>;
  if constexpr (std::is_same_v<U, std::string>) return ParameterType::String;
  else if constexpr (std::is_same_v<U, int>) return ParameterType::Int32;
  else if constexpr (std::is_same_v<U, long long>) return ParameterType::Int64;
  else if constexpr (std::is_same_v<U, float>) return ParameterType::Single;
  else if constexpr (std::is_same_v<U, double>) return ParameterType::Double;
  else {
    static_assert(std::is_same_v<U, bool>, "a command parameter is a text, a number or a bool");
    return ParameterType::Boolean;
  }
}
}  // namespace detail

// Describes a static function as a command function.
template <class... Args>
MethodInfo Method(std::string name, void (*fn)(Args...), std::array<ParameterSpec, sizeof...(Args)> specs = {}) {
  MethodInfo info;
  info.Name = std::move(name);
  constexpr std::array<ParameterType, sizeof...(Args)> types{detail::TypeOf<Args>()...};
  size_t i = 0;
  for (const auto& spec : specs) info.Parameters.push_back(ParameterInfo{spec.name, types[i++], spec.defaultValue});
  info.Invoke = [fn](const std::vector<CommandValue>& values) {
    [&]<size_t... I>(std::index_sequence<I...>) {
      fn(std::get<std::decay_t<Args>>(values[I])...);
    }(std::index_sequence_for<Args...>{});
  };
  return info;
}

// The record that makes a public static function a command; a null name means the function's name
// without its first "COMMAND".
struct RegisterCommandAttribute {
  std::optional<std::string> Name;
  std::optional<std::string> Help;
  std::optional<std::string> Hint;
};

struct CommandFunction {
  RegisterCommandAttribute Attribute;
  MethodInfo Function;
};

// A type that offers commands, and the module it belongs to.
struct CommandType {
  std::string Module;
  std::string Name;
  std::function<std::vector<CommandFunction>()> Functions;
};

// The command types known to this program, by module, in registration order.
class CommandTypes {
 public:
  static int Register(CommandType type);
  static std::vector<CommandType> InModule(const std::string& module);
  static bool HasModule(const std::string& module);
};

}  // namespace Dox44::Terminal
