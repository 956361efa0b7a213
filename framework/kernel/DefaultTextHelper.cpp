/*
 * Composes formatted text in a per-thread buffer and returns a copy, so the buffer's capacity
 * survives from one call to the next.
 */
#include "framework/kernel/DefaultTextHelper.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

#include "framework/kernel/CompositeFormatter.h"
#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {
namespace {

// The initialiser runs once per thread, on first use; later calls get the same string with its
// reserved space.
std::string& CachedStringBuilder() {
  thread_local std::string builder = [] {
    std::string b;
    b.reserve(DefaultTextHelper::kStringBuilderCapacity);
    return b;
  }();
  return builder;
}

}  // namespace

std::string DefaultTextHelper::Format(FormatString format, std::span<const FormatArg> args) {
  // Only an absent format is refused; an empty text is present and goes on to the formatter.
  if (!format.IsPresent()) throw GameFrameworkException("Format is invalid.");
  std::string& builder = CachedStringBuilder();
  // Emptied first, so a composition that failed half way leaves nothing behind for this one.
  builder.clear();
  CompositeFormatter::AppendFormat(builder, format.Text(), args);
  return builder;
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::DefaultTextHelper, "OrvoFramework.DefaultTextHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Interface<OrvoFramework::Utility::Text::ITextHelper>();
}
