#include "framework/kernel/UtilityText.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

#include <atomic>
#include <utility>

#include "framework/kernel/CompositeFormatter.h"
#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework::Utility {
namespace {

// Worker threads read the helper while the main thread may replace it; the atomic shared pointer keeps a
// helper alive for a call already under way.
std::atomic<std::shared_ptr<Text::ITextHelper>>& HelperSlot() {
  static std::atomic<std::shared_ptr<Text::ITextHelper>> slot;
  return slot;
}

}  // namespace

void Text::SetTextHelper(std::shared_ptr<ITextHelper> textHelper) {
  HelperSlot().store(std::move(textHelper));
}

std::shared_ptr<Text::ITextHelper> Text::GetTextHelper() { return HelperSlot().load(); }

std::string Text::Format(FormatString format, std::span<const FormatArg> args) {
  if (!format.IsPresent()) throw GameFrameworkException("Format is invalid.");
  if (auto helper = HelperSlot().load()) return helper->Format(format, args);
  std::string text;
  CompositeFormatter::AppendFormat(text, format.Text(), args);
  return text;
}

}  // namespace OrvoFramework::Utility

ENGINE_REGISTER_TYPE(OrvoFramework::Utility::Text::ITextHelper, "OrvoFramework.Utility.Text.ITextHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}
