#pragma once
// The framework's text helper: composes into a text buffer that each thread keeps and reuses, so a log
// line costs only its returned copy.
#include <span>
#include <string>

#include "engine/core/Reflected.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {

class DefaultTextHelper : public Utility::Text::ITextHelper, public engine::Reflected {
 public:
  static constexpr size_t kStringBuilderCapacity = 1024;

  std::string Format(FormatString format, std::span<const FormatArg> args) override;
};

}  // namespace OrvoFramework
