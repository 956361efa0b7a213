/*
 * Reads single typed values out of a JSON row and turns a missing key, a wrong kind or an
 * out-of-range number into a TableError that names the key.
 */
#include "shell/config/tables/DataTable.h"

namespace cfg::detail {

namespace {
const JSONNode& Field(const JSONNode& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end()) throw TableError(std::string("a row has no '") + key + "'");
  return *it;
}
}  // namespace

int32_t ReadInt(const JSONNode& row, const char* key) {
  const JSONNode& value = Field(row, key);
  if (!value.is_number_integer()) throw TableError(std::string("'") + key + "' must be an integer");
  // Read as 64 bits so that the range is checked before narrowing: 3000000000 is refused here and
  // not wrapped to a negative id.
  const int64_t number = value.get<int64_t>();
  if (number < INT32_MIN || number > INT32_MAX) throw TableError(std::string("'") + key + "' is out of range");
  return static_cast<int32_t>(number);
}

std::string ReadText(const JSONNode& row, const char* key) {
  const JSONNode& value = Field(row, key);
  if (!value.is_string()) throw TableError(std::string("'") + key + "' must be a string");
  return value.get<std::string>();
}

}  // namespace cfg::detail
