/*
 * Holds the registry of command types and turns argument text into typed values. Types add
 * themselves through Register, and a shell later reads them by module with InModule.
 * ConvertArgument yields the variant alternative that matches the parameter type, which the
 * std::get calls in MethodInfo::Invoke rely on. The registry is guarded by one mutex.
 */
#include "services/terminal/CommandMethod.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>

namespace Dox44::Terminal {

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<CommandType> types;
};

// A function-local static is built on first use, so static initialisers in other source files can
// register whatever order they run in.
Registry& Types() {
  static Registry registry;
  return registry;
}

template <class T>
std::optional<CommandValue> Integer(const std::string& text) {
  T value{};
  const char* begin = text.data();
  // std::from_chars does not accept a leading plus, so it is stepped over here and "+5" reads as
  // 5.
  if (!text.empty() && text[0] == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  // The whole text must be used and the value must fit: "12a" gives none, and so does "2147483648"
  // for a 32-bit int.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return CommandValue(value);
}

std::optional<double> Real(const std::string& text) {
  // strtod would skip a leading blank, so it is refused beforehand.
  if (text.empty() || text[0] == ' ') return std::nullopt;
  // strtod leaves errno alone on success, so an old ERANGE would otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
  return value;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both must end together, so "tru" and "truer" do not match "true".
  return i == a.size() && !b[i];
}

}  // namespace

const char* ParameterTypeName(ParameterType type) {
  switch (type) {
    case ParameterType::String: return "String";
    case ParameterType::Int32: return "Int32";
    case ParameterType::Int64: return "Int64";
    case ParameterType::Single: return "Single";
    case ParameterType::Double: return "Double";
    case ParameterType::Boolean: return "Boolean";
  }
  return "Object";
}

std::optional<CommandValue> ConvertArgument(const std::string& text, ParameterType type) {
  switch (type) {
    case ParameterType::String: return CommandValue(text);
    case ParameterType::Int32: return Integer<int>(text);
    case ParameterType::Int64: return Integer<long long>(text);
    case ParameterType::Single:
      if (auto v = Real(text)) return CommandValue(static_cast<float>(*v));
      return std::nullopt;
    case ParameterType::Double:
      if (auto v = Real(text)) return CommandValue(*v);
      return std::nullopt;
    // Only the two words count, in any case: "TRUE" converts, "1" does not.
    case ParameterType::Boolean:
      if (EqualsIgnoringCase(text, "true")) return CommandValue(true);
      if (EqualsIgnoringCase(text, "false")) return CommandValue(false);
      return std::nullopt;
  }
  return std::nullopt;
}

int CommandTypes::Register(CommandType type) {
  std::lock_guard lock(Types().mutex);
  Types().types.push_back(std::move(type));
  // The count lets a registration be written as the initialiser of a constant.
  return static_cast<int>(Types().types.size());
}

// Returns copies, so the caller can run each type's Functions after the lock is released, even if
// that registers another type.
std::vector<CommandType> CommandTypes::InModule(const std::string& module) {
  std::lock_guard lock(Types().mutex);
  std::vector<CommandType> out;
  for (const auto& t : Types().types)
    if (t.Module == module) out.push_back(t);
  return out;
}

bool CommandTypes::HasModule(const std::string& module) { return !InModule(module).empty(); }

}  // namespace Dox44::Terminal
