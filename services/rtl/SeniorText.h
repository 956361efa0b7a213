#pragma once
// A UI text that shows right-to-left text in the left-to-right renderer: a text holding Arabic letters is
// shaped, wrapped by the engine's text measurement at the component's size (or a given one), and each
// line rearranged by ArabicTextTool. Text without Arabic letters is shown unchanged.
#include <optional>
#include <string>

#include "engine/ui/Text.h"

namespace ArabicTool {

class SeniorText : public engine::ui::Text {
 public:
  // The shown text (the base class's text field).
  const std::string& shownText() const { return text; }
  // The text setter: stores and lays out a new text; the same text again does nothing.
  void SetText(const std::optional<std::string>& str) { SetText(str, 0, 0); }
  void SetText(const std::optional<std::string>& str, float width, float height);
  const std::string& GetOrignalText() const { return m_orgText; }

  void SetArabText(const std::string& str, float width, float height);
  void DoSetArabText(const std::string& orgStr, float width, float height);
  void SetRawText(const std::optional<std::string>& str) { text = str.value_or(""); }

 private:
  std::string m_orgText;
};

}  // namespace ArabicTool
