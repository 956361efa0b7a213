#pragma once
// Composite formatting with numbered items: "{index[,width][:format]}", "{{" and "}}" for braces.
// Widths pad with spaces (negative widths align left); item formats are the argument's own text conversion:
// D, X/x, F, N, E, G, P with an optional precision, custom numeric patterns ("0.00", "#,##0") and date
// patterns ("HH:mm:ss.fff", "yyyy-MM-dd"). Stateless and safe from any thread.
#include <span>
#include <string>
#include <string_view>

#include "framework/kernel/FormatArg.h"

namespace OrvoFramework {

class CompositeFormatter {
 public:
  // Appends the composed text to out. A malformed item or an index past the arguments raises
  // GameFrameworkException; out may then hold part of the text.
  static void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args);

  // Appends one argument's text form under an item format (empty for the default form).
  static void AppendValue(std::string& out, const FormatArg& arg, std::string_view itemFormat);
};

}  // namespace OrvoFramework
