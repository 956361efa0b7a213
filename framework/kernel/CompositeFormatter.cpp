/*
 * Expands templates such as "{0,8:F2}" into text appended to the caller's string. AppendFormat
 * scans the template, parses each item and passes its argument to AppendValue, which picks the
 * floating, integer or date writer by the argument's type. Numeric writers read an item format as
 * a letter with optional digits when it has that shape and as a custom pattern otherwise. Width is
 * applied last, to the text the item has just produced. Malformed input raises an exception, and
 * whatever was appended before it remains in the output.
 */
#include "framework/kernel/CompositeFormatter.h"

#include "engine/math/Math.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {
namespace {

// Limits the argument index as well as the width. ParseNumber rejects a value equal to the limit,
// so 999999 is the largest accepted.
constexpr int kMaxWidth = 1000000;
// A larger precision is lowered to this value, not rejected.
constexpr int kMaxPrecision = 100;

[[noreturn]] void ThrowMalformed() {
  throw GameFrameworkException("Input string was not in a correct format.");
}

[[noreturn]] void ThrowBadFormat(std::string_view itemFormat) {
  throw GameFrameworkException("Item format '" + std::string(itemFormat) + "' is invalid.");
}

// A plain range test depends on no locale and accepts any char, including the bytes of UTF-8 text
// that are negative where char is signed.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Characters, not bytes: a UTF-8 continuation byte does not count.
size_t CharCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) {
    // Continuation bytes have the bit form 10xxxxxx, so a two-byte letter counts once, by its lead
    // byte.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

void AppendUnsigned(std::string& out, uint64_t value, int base = 10, bool upper = false) {
  // Holds the 20 decimal or 16 hexadecimal digits a 64-bit value can need. Base 2 would need 64
  // and would not fit.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, base);
  if (upper) {
    for (char* p = buffer; p != result.ptr; ++p) {
      if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
    }
  }
  out.append(buffer, result.ptr);
}

// The minus sign does not count towards `digits`: -5 with 3 digits gives -005. A longer value is
// written whole, so 2024 with 1 digit stays 2024.
void AppendPadded(std::string& out, int value, int digits) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value < 0 ? -value : value);
  const int length = static_cast<int>(result.ptr - buffer);
  if (value < 0) out.push_back('-');
  for (int i = length; i < digits; ++i) out.push_back('0');
  out.append(buffer, result.ptr);
}

// Inserts group separators into a run of decimal digits that starts at `from`.
void GroupDigits(std::string& out, size_t from) {
  // The run must reach the end of `out`, since everything from `from` onwards is counted as
  // digits. For 1234567 the length is 7, so commas go in before positions 1 and 4, giving
  // 1,234,567.
  const size_t length = out.size() - from;
  if (length <= 3) return;
  std::string grouped;
  grouped.reserve(length + length / 3);
  for (size_t i = 0; i < length; ++i) {
    if (i != 0 && (length - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(out[from + i]);
  }
  out.replace(from, length, grouped);
}

// A standard item format is one letter and an optional precision of digits ("x2", "F", "N0").
struct StandardFormat {
  char letter = 0;
  // -1 means that no precision was written, which callers tell apart from an explicit 0.
  int precision = -1;
};

// False sends the numeric callers on to the custom pattern. "F2" parses as letter F with precision
// 2, while "0.00" and "F2x" do not parse. `parsed` is changed only on success.
bool ParseStandard(std::string_view itemFormat, StandardFormat& parsed) {
  if (itemFormat.empty()) return false;
  const char letter = itemFormat[0];
  if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) return false;
  if (itemFormat.size() > 1) {
    int precision = 0;
    for (size_t i = 1; i < itemFormat.size(); ++i) {
      if (!IsDigit(itemFormat[i])) return false;
      precision = precision * 10 + (itemFormat[i] - '0');
      // Clamping after every digit keeps the int from overflowing, however many digits follow.
      if (precision > kMaxPrecision) precision = kMaxPrecision;
    }
    parsed.precision = precision;
  }
  parsed.letter = letter;
  return true;
}

template <class F>
void AppendChars(std::string& out, F value, std::chars_format format, int precision) {
  char buffer[512];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, format, precision);
  if (result.ec != std::errc()) {
    // Only very large fixed-point values overflow the buffer; fall back to scientific form.
    result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, precision);
  }
  out.append(buffer, result.ptr);
}

// Writes the fewest digits that read back as the same value of type F. The type matters: 0.1 held
// as a float prints as 0.1, but would show extra digits if widened to double first.
template <class F>
void AppendShortest(std::string& out, F value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  for (char* p = buffer; p != result.ptr; ++p) {
    if (*p == 'e') *p = 'E';
  }
  out.append(buffer, result.ptr);
}

// Fixed decimals of the value's exact binary expansion, a midpoint rounded away from zero (2.5 gives 3,
// 0.125 gives 0.13). A result of all zeros carries no minus sign.
void AppendFixedRounded(std::string& out, double value, int decimals) { out += engine::FixedDecimals(value, decimals); }

// Fixed decimals with grouping of the integer part ("N" item formats and custom patterns with a comma).
template <class F>
void AppendFixed(std::string& out, F value, int decimals, bool group) {
  const size_t start = out.size();
  AppendFixedRounded(out, static_cast<double>(value), decimals);
  if (!group) return;
  // GroupDigits works up to the end of the string, so the minus sign is stepped over and the
  // fraction cut off meanwhile. For -1234.50 the tail ".50" is set aside, "1234" becomes "1,234"
  // and the tail is put back.
  size_t digitsFrom = start;
  if (digitsFrom < out.size() && out[digitsFrom] == '-') ++digitsFrom;
  size_t digitsTo = out.find('.', digitsFrom);
  if (digitsTo == std::string::npos) digitsTo = out.size();
  std::string tail = out.substr(digitsTo);
  out.resize(digitsTo);
  GroupDigits(out, digitsFrom);
  out += tail;
}

// Scientific form with at least three exponent digits: 1.234560E+003.
template <class F>
void AppendScientific(std::string& out, F value, int decimals, bool upper) {
  std::string text;
  AppendChars(text, value, std::chars_format::scientific, decimals);
  const size_t e = text.find('e');
  if (e == std::string::npos) {
    out += text;
    return;
  }
  out.append(text, 0, e);
  out.push_back(upper ? 'E' : 'e');
  const char sign = text[e + 1];
  out.push_back(sign == '-' ? '-' : '+');
  std::string_view exponent(text.data() + e + 2, text.size() - e - 2);
  // std::to_chars writes at least two exponent digits, so 03 becomes 003, while an exponent such
  // as 100 is left as it is.
  for (size_t i = exponent.size(); i < 3; ++i) out.push_back('0');
  out.append(exponent);
}

// Custom numeric pattern: literals around one number made of '0' (digit always shown), '#' (digit when
// significant), '.' (decimal point) and ',' (grouping); '%' multiplies by 100; quotes and '\' make literals.
void AppendCustomNumber(std::string& out, double value, std::string_view pattern) {
  std::string prefix;
  std::string suffix;
  int minInteger = 0;
  int minFraction = 0;
  int maxFraction = 0;
  bool group = false;
  // Decides where a literal goes: before the first placeholder into the prefix, after it into the
  // suffix. Literals between digits therefore move behind the number: 12 with "0-0" gives "12-".
  bool seenPlaceholder = false;
  bool inFraction = false;
  bool percent = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    std::string& literal = seenPlaceholder ? suffix : prefix;
    if (c == '0' || c == '#') {
      seenPlaceholder = true;
      if (inFraction) {
        ++maxFraction;
        // A '0' also makes the '#' places before it mandatory: "0.#0" always shows two decimals.
        if (c == '0') minFraction = maxFraction;
      } else if (c == '0') {
        ++minInteger;
      }
    } else if (c == '.') {
      if (inFraction) {
        literal.push_back(c);
      } else {
        inFraction = true;
        seenPlaceholder = true;
      }
    } else if (c == ',') {
      // Only the presence of a comma counts, not its place; one after the decimal point is
      // dropped.
      if (!inFraction) group = true;
    } else if (c == '%') {
      percent = true;
      literal.push_back('%');
    } else if (c == '\\') {
      if (i + 1 < pattern.size()) literal.push_back(pattern[++i]);
    } else if (c == '\'' || c == '"') {
      const size_t close = pattern.find(c, i + 1);
      // An unclosed quote takes the rest of the pattern as its literal.
      const size_t end = close == std::string_view::npos ? pattern.size() : close;
      literal.append(pattern.substr(i + 1, end - i - 1));
      i = end;
    } else {
      literal.push_back(c);
    }
  }
  if (percent) value *= 100.0;
  std::string number;
  // The absolute value is formatted so that the sign can be placed ahead of the prefix later.
  // Rounding to the most decimals comes first, and the optional zeros are cut afterwards: 1.5 with
  // "0.00#" becomes 1.500, then 1.50.
  AppendFixedRounded(number, std::fabs(value), maxFraction);
  // Trim optional fraction digits.
  size_t point = number.find('.');
  if (point != std::string::npos) {
    size_t keep = number.size();
    while (keep > point + 1 + static_cast<size_t>(minFraction) && number[keep - 1] == '0') --keep;
    // With no decimals left the point goes too: 5 with "0.##" passes from 5.00 to 5.
    if (keep == point + 1) keep = point;
    number.resize(keep);
  }
  point = number.find('.');
  std::string integer = number.substr(0, point == std::string::npos ? number.size() : point);
  const std::string fraction = point == std::string::npos ? std::string() : number.substr(point);
  // Without a '0' in the integer part a lone zero is left out, so 0.5 with "#.##" gives .5 and 0
  // with "#" gives no digits.
  if (integer == "0" && minInteger == 0) integer.clear();
  while (static_cast<int>(integer.size()) < minInteger) integer.insert(integer.begin(), '0');
  // The sign is judged on the rounded digits: -0.001 with "0.00" gives 0.00 without a minus.
  const bool negative = value < 0 && (integer.find_first_not_of('0') != std::string::npos ||
                                      fraction.find_first_not_of(".0") != std::string::npos);
  if (negative) out.push_back('-');
  out += prefix;
  const size_t digitsFrom = out.size();
  out += integer;
  // Grouping follows the zero padding, so the added zeros are grouped as well: 12 with "0,000"
  // gives 0,012. It must precede the fraction, whose digits would otherwise be counted.
  if (group) GroupDigits(out, digitsFrom);
  out += fraction;
  out += suffix;
}

template <class F>
void AppendFloating(std::string& out, F value, std::string_view itemFormat) {
  // NaN and the infinities are written before the item format is looked at, so no format changes
  // them or is rejected for them.
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  StandardFormat standard;
  if (itemFormat.empty()) {
    AppendShortest(out, value);
    return;
  }
  if (!ParseStandard(itemFormat, standard)) {
    AppendCustomNumber(out, static_cast<double>(value), itemFormat);
    return;
  }
  const bool upper = standard.letter >= 'A' && standard.letter <= 'Z';
  switch (ToLower(standard.letter)) {
    case 'g':
    case 'r':
      // Precision 0 is treated like none, so "G0" gives the shortest form, as "G" does.
      if (standard.precision > 0) {
        const size_t start = out.size();
        AppendChars(out, value, std::chars_format::general, standard.precision);
        // Starts at this value's own text, so an 'e' in text already in the output is left alone.
        for (size_t i = start; i < out.size(); ++i) {
          if (out[i] == 'e') out[i] = upper ? 'E' : 'e';
        }
      } else {
        AppendShortest(out, value);
      }
      return;
    case 'f':
      AppendFixed(out, value, standard.precision < 0 ? 2 : standard.precision, false);
      return;
    case 'n':
      AppendFixed(out, value, standard.precision < 0 ? 2 : standard.precision, true);
      return;
    case 'e':
      AppendScientific(out, value, standard.precision < 0 ? 6 : standard.precision, upper);
      return;
    case 'p':
      // The value is widened before it is multiplied, so a float is scaled in double precision.
      // 0.1234 with "P" gives 12.34 %.
      AppendFixed(out, static_cast<double>(value) * 100.0, standard.precision < 0 ? 2 : standard.precision,
                  true);
      out += " %";
      return;
    default:
      ThrowBadFormat(itemFormat);
  }
}

// Decimal forms use the sign and magnitude, hexadecimal uses the two's complement bits. A 32-bit
// -1 arrives with magnitude 1 and bits 0xFFFFFFFF, so "x" gives ffffffff.
void AppendInteger(std::string& out, bool negative, uint64_t magnitude, uint64_t twosComplement,
                   std::string_view itemFormat) {
  if (itemFormat.empty()) {
    if (negative) out.push_back('-');
    AppendUnsigned(out, magnitude);
    return;
  }
  StandardFormat standard;
  // Used by custom patterns and by 'e' and 'p'. A double is exact for integers up to 2 to the
  // power of 53; beyond that the low digits may change.
  const double asDouble = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
  if (!ParseStandard(itemFormat, standard)) {
    AppendCustomNumber(out, asDouble, itemFormat);
    return;
  }
  const bool upper = standard.letter >= 'A' && standard.letter <= 'Z';
  const int precision = standard.precision;
  switch (ToLower(standard.letter)) {
    case 'd': {
      if (negative) out.push_back('-');
      std::string digits;
      AppendUnsigned(digits, magnitude);
      for (int i = static_cast<int>(digits.size()); i < precision; ++i) out.push_back('0');
      out += digits;
      return;
    }
    case 'x': {
      std::string digits;
      AppendUnsigned(digits, twosComplement, 16, upper);
      // The precision is a minimum number of digits: 10 with "X4" gives 000A.
      for (int i = static_cast<int>(digits.size()); i < precision; ++i) out.push_back('0');
      out += digits;
      return;
    }
    // These three write the integer digits directly, without a double, so all 64 bits stay exact.
    // 'g' ignores its precision, while 'f' and 'n' add a fraction of zeros: 1234 with "N" gives
    // 1,234.00.
    case 'g':
    case 'f':
    case 'n': {
      if (negative) out.push_back('-');
      const size_t digitsFrom = out.size();
      AppendUnsigned(out, magnitude);
      const char kind = ToLower(standard.letter);
      if (kind == 'g') return;
      if (kind == 'n') GroupDigits(out, digitsFrom);
      const int decimals = precision < 0 ? 2 : precision;
      if (decimals > 0) {
        out.push_back('.');
        out.append(static_cast<size_t>(decimals), '0');
      }
      return;
    }
    case 'e':
    case 'p':
      AppendFloating(out, asDouble, itemFormat);
      return;
    default:
      ThrowBadFormat(itemFormat);
  }
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Indexed by DayOfWeek(), so the order must start at its value 0. Names of days and months are
// shortened by taking their first three letters.
const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

void AppendDatePattern(std::string& out, const DateTime& date, std::string_view pattern) {
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // The length of a run of equal characters selects the form: "M" gives 3, "MM" gives 03, "MMM"
    // gives Mar and "MMMM" gives March.
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    const int n = static_cast<int>(run);
    switch (c) {
      case 'y':
        if (n <= 2) {
          AppendPadded(out, date.Year % 100, n);
        } else {
          AppendPadded(out, date.Year, n);
        }
        break;
      case 'M':
        if (n <= 2) {
          AppendPadded(out, date.Month, n);
        } else {
          // Maps month 1 to index 0 and month 12 to index 11; the remainder keeps other
          // non-negative months inside the table.
          const char* name = kMonthNames[(date.Month + 11) % 12];
          out.append(name, n == 3 ? 3 : std::strlen(name));
        }
        break;
      case 'd':
        if (n <= 2) {
          AppendPadded(out, date.Day, n);
        } else {
          const char* name = kDayNames[date.DayOfWeek()];
          out.append(name, n == 3 ? 3 : std::strlen(name));
        }
        break;
      case 'H':
        AppendPadded(out, date.Hour, n >= 2 ? 2 : 1);
        break;
      case 'h':
        // On the twelve-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
        AppendPadded(out, date.Hour % 12 == 0 ? 12 : date.Hour % 12, n >= 2 ? 2 : 1);
        break;
      case 'm':
        AppendPadded(out, date.Minute, n >= 2 ? 2 : 1);
        break;
      case 's':
        AppendPadded(out, date.Second, n >= 2 ? 2 : 1);
        break;
      case 'f':
      case 'F': {
        // Three digits of milliseconds and four zeros make seven, the most that can be shown.
        // Shorter runs cut and do not round: 45 ms is 0450000, so "ff" gives 04.
        if (n > 7) ThrowBadFormat(pattern);
        std::string fraction;
        AppendPadded(fraction, date.Millisecond, 3);
        fraction.append(4, '0');
        fraction.resize(static_cast<size_t>(n));
        if (c == 'F') {
          while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
          // When no digit is left the point already written is taken back, so "ss.FFF" at 5
          // seconds and 0 ms gives 05.
          if (fraction.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += fraction;
        break;
      }
      case 't':
        if (n == 1) {
          out.push_back(date.Hour < 12 ? 'A' : 'P');
        } else {
          out += date.Hour < 12 ? "AM" : "PM";
        }
        break;
      case '\'':
      case '"': {
        const size_t close = pattern.find(c, i + 1);
        const size_t end = close == std::string_view::npos ? pattern.size() : close;
        out.append(pattern.substr(i + 1, end - i - 1));
        // Moves past the closing quote and bypasses the run length, because two equal quotes in a
        // row are an opening and a closing one.
        i = end + 1;
        continue;
      }
      case '\\':
        if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
        i += 2;
        continue;
      case '%':
        // "%d" is the one-letter custom pattern "d", not the standard short date.
        i += 1;
        continue;
      default:
        // Other characters, such as separators and unlisted letters, are copied as they stand.
        out.append(run, c);
        break;
    }
    i += run;
  }
}

void AppendDate(std::string& out, const DateTime& date, std::string_view itemFormat) {
  if (itemFormat.empty()) {
    AppendDatePattern(out, date, "yyyy-MM-dd HH:mm:ss");
    return;
  }
  // A single character must name a standard format or it raises. To get one pattern letter alone
  // it needs a percent sign, as in "%M".
  if (itemFormat.size() == 1) {
    switch (itemFormat[0]) {
      case 'd':
        AppendDatePattern(out, date, "MM/dd/yyyy");
        return;
      case 'D':
        AppendDatePattern(out, date, "dddd, dd MMMM yyyy");
        return;
      case 't':
        AppendDatePattern(out, date, "HH:mm");
        return;
      case 'T':
        AppendDatePattern(out, date, "HH:mm:ss");
        return;
      case 'g':
        AppendDatePattern(out, date, "MM/dd/yyyy HH:mm");
        return;
      case 'G':
        AppendDatePattern(out, date, "MM/dd/yyyy HH:mm:ss");
        return;
      case 's':
        AppendDatePattern(out, date, "yyyy-MM-dd'T'HH:mm:ss");
        return;
      case 'u':
        // The 'Z' is a quoted literal; the fields are written as they are, with no time zone
        // conversion.
        AppendDatePattern(out, date, "yyyy-MM-dd HH:mm:ss'Z'");
        return;
      case 'o':
      case 'O':
        AppendDatePattern(out, date, "yyyy-MM-dd'T'HH:mm:ss.fffffff");
        return;
      default:
        ThrowBadFormat(itemFormat);
    }
  }
  AppendDatePattern(out, date, itemFormat);
}

// Needs at least one digit at `i` and leaves `i` behind the last one. Testing the limit after each
// digit stops a long number before it can overflow.
int ParseNumber(std::string_view format, size_t& i, int limit) {
  if (i >= format.size() || !IsDigit(format[i])) ThrowMalformed();
  int value = 0;
  while (i < format.size() && IsDigit(format[i])) {
    value = value * 10 + (format[i] - '0');
    if (value >= limit) ThrowMalformed();
    ++i;
  }
  return value;
}

void SkipSpaces(std::string_view format, size_t& i) {
  while (i < format.size() && format[i] == ' ') ++i;
}

}  // namespace

void CompositeFormatter::AppendValue(std::string& out, const FormatArg& arg, std::string_view itemFormat) {
  struct Visitor {
    std::string& out;
    std::string_view itemFormat;
    // Null adds no text, though a width still pads it. The bool, char and text overloads below
    // ignore the item format.
    void operator()(FormatArg::Null) const {}
    void operator()(bool value) const { out += value ? "True" : "False"; }
    void operator()(char value) const { out.push_back(value); }
    void operator()(std::string_view value) const { out.append(value); }
    void operator()(float value) const { AppendFloating(out, value, itemFormat); }
    void operator()(double value) const { AppendFloating(out, value, itemFormat); }
    void operator()(const DateTime& value) const { AppendDate(out, value, itemFormat); }
    // The item format applies to each component: 1 and 2 with "F1" give (1.0, 2.0).
    void operator()(const FormatArg::Vector& value) const {
      out.push_back('(');
      for (int k = 0; k < value.size; ++k) {
        if (k > 0) out.append(", ");
        AppendFloating(out, value.v[k], itemFormat);
      }
      out.push_back(')');
    }
    void operator()(FormatArg::Signed value) const {
      const bool negative = value.value < 0;
      // Adding 1 before negating avoids overflow for the smallest 64-bit value, which has no
      // positive counterpart. For -128 this is 127, plus 1.
      const uint64_t magnitude =
          negative ? static_cast<uint64_t>(-(value.value + 1)) + 1 : static_cast<uint64_t>(value.value);
      uint64_t bits = static_cast<uint64_t>(value.value);
      // Removes the sign extension above the argument's own width, so an 8-bit -1 keeps 0xFF. The
      // full width is left out because shifting a 64-bit value by 64 is undefined.
      if (value.bits < 64) bits &= (uint64_t{1} << value.bits) - 1;
      AppendInteger(out, negative, magnitude, bits, itemFormat);
    }
    void operator()(FormatArg::Unsigned value) const {
      AppendInteger(out, false, value.value, value.value, itemFormat);
    }
  };
  std::visit(Visitor{out, itemFormat}, arg.Get());
}

void CompositeFormatter::AppendFormat(std::string& out, std::string_view format,
                                      std::span<const FormatArg> args) {
  size_t i = 0;
  const size_t n = format.size();
  while (i < n) {
    // Copy the run of plain text up to the next brace in one go.
    size_t brace = format.find_first_of("{}", i);
    if (brace == std::string_view::npos) brace = n;
    out.append(format.data() + i, brace - i);
    i = brace;
    if (i >= n) break;
    const char c = format[i];
    // A doubled brace stands for one literal brace. This test must precede the two below, which
    // take a single '{' as the start of an item and a single '}' as an error.
    if (i + 1 < n && format[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c == '}') ThrowMalformed();

    ++i;
    // The index must follow the brace at once: "{0 }" is accepted, "{ 0}" is not.
    const int index = ParseNumber(format, i, kMaxWidth);
    SkipSpaces(format, i);
    int width = 0;
    bool alignLeft = false;
    if (i < n && format[i] == ',') {
      ++i;
      SkipSpaces(format, i);
      if (i < n && format[i] == '-') {
        alignLeft = true;
        ++i;
      }
      width = ParseNumber(format, i, kMaxWidth);
      SkipSpaces(format, i);
    }
    std::string_view itemFormat;
    if (i < n && format[i] == ':') {
      const size_t start = ++i;
      // The item format ends at the first '}', so it cannot contain a brace, not even a doubled or
      // quoted one.
      while (i < n && format[i] != '}') {
        if (format[i] == '{') ThrowMalformed();
        ++i;
      }
      itemFormat = format.substr(start, i - start);
    }
    if (i >= n || format[i] != '}') ThrowMalformed();
    ++i;
    // Surplus arguments are allowed; an item that refers past the last one raises.
    if (index >= static_cast<int>(args.size())) {
      throw GameFrameworkException(
          "Index (zero based) must be greater than or equal to zero and less than the "
          "size of the argument list.");
    }

    const size_t start = out.size();
    AppendValue(out, args[static_cast<size_t>(index)], itemFormat);
    if (width > 0) {
      // The width is a minimum, so longer text is not cut. 42 with "{0,5}" gets three spaces in
      // front, and with "{0,-5}" three behind.
      const size_t length = CharCount(std::string_view(out).substr(start));
      if (length < static_cast<size_t>(width)) {
        const size_t pad = static_cast<size_t>(width) - length;
        if (alignLeft) {
          out.append(pad, ' ');
        } else {
          out.insert(start, pad, ' ');
        }
      }
    }
  }
}

}  // namespace OrvoFramework
