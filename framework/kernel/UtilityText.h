#pragma once
// Utility::Text: the framework's one entry point for composite formatting ("{0}", "{1,-5}", "{0:x2}").
// Composition can be handed to an installed text helper; without one the text is composed directly, with
// the same result. Callable from any thread.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/kernel/FormatArg.h"

namespace OrvoFramework::Utility {

class Text {
 public:
  static constexpr size_t kMaxTypedArguments = 16;

  class ITextHelper {
   public:
    virtual ~ITextHelper() = default;
    // Every arity arrives here as one list of typed arguments.
    virtual std::string Format(FormatString format, std::span<const FormatArg> args) = 0;
  };

  // Installs the helper for every later call from every thread; null uninstalls. Main thread only.
  static void SetTextHelper(std::shared_ptr<ITextHelper> textHelper);
  static std::shared_ptr<ITextHelper> GetTextHelper();

  // The argument-list form. Raises GameFrameworkException "Format is invalid." for an absent format,
  // before any helper is asked.
  static std::string Format(FormatString format, std::span<const FormatArg> args);

  // The typed forms: 1 to 16 arguments, each keeping its own kind until composition.
  template <class... Args>
  requires(sizeof...(Args) >= 1 && sizeof...(Args) <= kMaxTypedArguments &&
           !(sizeof...(Args) == 1 &&
             (std::is_convertible_v<const Args&, std::span<const FormatArg>> && ...))) static std::string
      Format(FormatString format, const Args&... args) {
    // The texts made for some arguments live until the end of this statement, past the composition.
    return Compose(format, Hold(args)...);
  }

 private:
  template <class T>
  static decltype(auto) Hold(const T& arg) {
    if constexpr (MadeFormatText<T>)
      return FormatArgText(arg);
    else
      return (arg);
  }
  template <class... Held>
  static std::string Compose(FormatString format, const Held&... held) {
    const FormatArg list[] = {FormatArg(held)...};
    return Format(format, std::span<const FormatArg>(list, sizeof...(Held)));
  }
};

}  // namespace OrvoFramework::Utility
