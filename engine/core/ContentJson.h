#pragma once
// Parsing of content JSON (templates, scenes, configuration assets) with a bound on nesting, so that a
// damaged or hostile file cannot exhaust the stack of the code that walks the document afterwards.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deepest nesting of arrays and objects a content file may use.
inline constexpr int kMaxContentJsonDepth = 512;

// Parses `text`; on failure returns nullopt and sets `error` to a message naming `file` and, for too
// deep nesting, the JSON path where the limit was passed.
std::optional<nlohmann::json> ParseContentJson(std::string_view text, const std::string& file, std::string& error);

// Shortens a long path ("a/b/c/...") to its first and last segments, for error messages.
std::string ElidePath(const std::string& path, char separator);

}  // namespace engine
