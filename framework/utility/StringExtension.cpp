/*
 * Compares, cleans, splits and parses text, and creates folder chains. The integer splitters build
 * on Split and ParseInt, with the two-level form handing each row to the one-level form. Text is
 * handled as bytes, so only TrimZhCn decodes multi-byte characters. Bad hex input throws, whereas
 * an unreadable integer becomes 0.
 */
#include "framework/utility/StringExtension.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

namespace OrvoFramework {

bool StringExtension::EqualsFast(std::optional<std::string_view> self,
                                 std::optional<std::string_view> target) {
  // An absent text equals only another absent one, not an empty one.
  if (!self && !target) return true;
  if (!self || !target) return false;
  if (self->size() != target->size()) return false;
  // The test runs before the decrement, so the unsigned index ends at 0 without wrapping. The
  // equal sizes checked above keep both accesses in range.
  for (size_t i = self->size(); i-- > 0;) {
    if ((*self)[i] != (*target)[i]) return false;
  }
  return true;
}

bool StringExtension::EndsWithFast(std::string_view self, std::string_view target) {
  if (target.size() > self.size()) return false;
  // Compared from the end: URLs and file names usually differ in their last characters.
  for (size_t i = 0; i < target.size(); ++i) {
    if (self[self.size() - 1 - i] != target[target.size() - 1 - i]) return false;
  }
  return true;
}

bool StringExtension::StartsWithFast(std::string_view self, std::string_view target) {
  if (target.size() > self.size()) return false;
  for (size_t i = 0; i < target.size(); ++i) {
    if (self[i] != target[i]) return false;
  }
  return true;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument(std::string("Could not find any recognizable digits in '") + c + "'.");
}

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Gives 0 unless the whole part parses as an int: " 42 " gives 42, while "4x", an empty part and a
// number beyond int's range give 0.
int ParseInt(std::string_view part) {
  while (!part.empty() && IsWhiteSpace(part.front())) part.remove_prefix(1);
  while (!part.empty() && IsWhiteSpace(part.back())) part.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus, so the plus is removed first.
  if (!part.empty() && part.front() == '+') part.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size() || part.empty()) return 0;
  return value;
}

std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Runs one step past the end so that the last part is pushed too: "1,,2" gives "1", "" and "2".
  // The parts are views into text, which must outlive them.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == sep) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

std::vector<uint8_t> StringExtension::HexToBytes(std::string_view hexString) {
  if (hexString.size() % 2 != 0) {
    throw std::invalid_argument(Utility::Text::Format(
        "The binary key cannot have an odd number of digits: {0}", std::string(hexString)));
  }
  std::vector<uint8_t> bytes(hexString.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Two digits make one byte, high digit first: "2F" gives 2 * 16 + 15 = 47. HexDigit throws on
    // any other character, so no partial result is returned.
    bytes[i] = static_cast<uint8_t>(HexDigit(hexString[2 * i]) * 16 + HexDigit(hexString[2 * i + 1]));
  }
  return bytes;
}

bool StringExtension::IsNullOrWhiteSpace(std::optional<std::string_view> self) {
  // The literal text "null" counts as blank as well, in lower case only.
  if (!self || *self == "null") return true;
  for (char c : *self)
    if (!IsWhiteSpace(c)) return false;
  return true;
}

// Removes these four characters everywhere, not just at the ends: "a b " becomes "ab".
std::string StringExtension::TrimEmpty(std::string_view self) {
  std::string out;
  for (char c : self)
    if (c != '\n' && c != ' ' && c != '\t' && c != '\r') out += c;
  return out;
}

std::string StringExtension::TrimZhCn(std::string_view self) {
  std::string out;
  for (size_t i = 0; i < self.size();) {
    const auto lead = static_cast<uint8_t>(self[i]);
    // U+4E00..U+9FA5 are the three-byte sequences E4 B8 80 .. E9 BE A5.
    if ((lead & 0xF0) == 0xE0 && i + 2 < self.size()) {
      // Joins the payload bits of the three bytes: E4 B8 80 gives 0x4000 + 0xE00 + 0 = 0x4E00.
      const uint32_t cp = (lead & 0x0Fu) << 12 | (static_cast<uint8_t>(self[i + 1]) & 0x3Fu) << 6 |
                          (static_cast<uint8_t>(self[i + 2]) & 0x3Fu);
      if (cp >= 0x4E00 && cp <= 0x9FA5) {
        i += 3;
        continue;
      }
    }
    // Copying one byte at a time still keeps other characters whole, because continuation bytes
    // never match the lead-byte test.
    out += self[i];
    ++i;
  }
  return out;
}

std::vector<int> StringExtension::SplitToIntArray(std::optional<std::string_view> str, char sep) {
  std::vector<int> numbers;
  if (IsNullOrEmpty(str)) return numbers;
  // An unreadable part still takes its place, so positions hold: "1,x,3" gives 1, 0, 3.
  for (std::string_view part : Split(*str, sep)) numbers.push_back(ParseInt(part));
  return numbers;
}

std::vector<std::vector<int>> StringExtension::SplitTo2IntArray(std::optional<std::string_view> str,
                                                                char sep1, char sep2) {
  std::vector<std::vector<int>> rows;
  if (IsNullOrEmpty(str)) return rows;
  for (std::string_view part : Split(*str, sep1)) rows.push_back(SplitToIntArray(part, sep2));
  return rows;
}

void StringExtension::CreateAsDirectory(const std::string& path, bool isFile) {
  namespace fs = std::filesystem;
  const fs::path folder = isFile ? fs::path(path).parent_path() : fs::path(path);
  if (folder.empty() || fs::exists(folder)) return;
  // create_directory makes a single level, so parents come first. Passing true makes the call work
  // on this folder's parent, and the recursion stops at an existing or empty path.
  CreateAsDirectory(folder.string(), true);
  fs::create_directory(folder);
}

// Returns the next non-empty line and moves position past its break, which may be \r, \n or \r\n.
// For "a\r\n\nb" from 0, the first call gives "a" and position 3, the second "b" and position 5,
// and the third nothing.
std::optional<std::string> StringExtension::ReadLine(std::string_view rawString, int& position) {
  if (position < 0 || static_cast<size_t>(position) >= rawString.size()) return std::nullopt;
  size_t start = static_cast<size_t>(position);
  for (size_t i = start; i < rawString.size(); ++i) {
    const char c = rawString[i];
    if (c != '\r' && c != '\n') continue;
    size_t next = i + 1;
    if (c == '\r' && next < rawString.size() && rawString[next] == '\n') ++next;
    if (i > start) {
      position = static_cast<int>(next);
      return std::string(rawString.substr(start, i - start));
    }
    // An empty line: skip its break and go on.
    start = i + 1;
    position = static_cast<int>(start);
  }
  if (start < rawString.size()) {
    position = static_cast<int>(rawString.size());
    return std::string(rawString.substr(start));
  }
  // Only line breaks were left, and position has already moved past them.
  return std::nullopt;
}

}  // namespace OrvoFramework
