/*
 * Converts between byte arrays and Base64 text by adapting types for the engine's codec, and turns
 * a failed decode into an exception.
 */
#include "framework/security/Bytes.h"

#include "engine/core/Base64.h"

namespace OrvoFramework::Utility {

std::string Base64::Encode(const std::uint8_t* data, std::size_t size) {
  return engine::Base64::Encode(std::string_view(reinterpret_cast<const char*>(data), size));
}

ByteArray Base64::Decode(std::string_view text) {
  std::string symbols;
  symbols.reserve(text.size());
  for (char c : text) {
    // Only these four characters are dropped; others stay in for the codec to judge.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    symbols.push_back(c);
  }
  const auto bytes = engine::Base64::Decode(symbols);
  if (!bytes) throw FormatException("The input is not a valid Base-64 string.");
  return BytesOf(*bytes);
}

}  // namespace OrvoFramework::Utility
