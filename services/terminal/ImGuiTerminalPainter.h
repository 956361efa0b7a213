#pragma once
// The terminal window drawn with Dear ImGui on the app's developer-window layer. Buttons show the name of
// their image (the images are scene data the layer cannot show yet).
#include <string>

#include "services/terminal/TerminalPainter.h"

namespace Dox44::Terminal {

class ImGuiTerminalPainter : public TerminalPainter {
 public:
  void BeginWindow(int id, const engine::Rect& rect, const std::string& title) override;
  void EndWindow() override;
  engine::Vec2 BeginScrollView(const std::string& id, engine::Vec2 position, float height) override;
  void EndScrollView() override;
  void ScrollToEnd(const std::string& id) override { scrollToEnd_ = id; }
  void BeginFrame() override;
  void EndFrame() override;
  void BeginRow() override {
    inRow_ = true;
    firstInRow_ = true;
  }
  void EndRow() override { inRow_ = false; }
  void Space(float pixels) override;
  void Label(const std::string& text) override;
  bool LabelButton(const std::string& id, const std::string& text, engine::Color color) override;
  bool Button(const std::string& id, const std::string& image, const std::string& text, float width,
              float height) override;
  bool Toggle(const std::string& id, bool value, const std::string& text, const std::string& image, float width,
              float height) override;
  std::string TextField(const std::string& name, const std::string& text, float width, float height) override;
  void FocusControl(const std::string& name) override { focus_ = name; }
  bool LineFeedPressed() override;

 private:
  void SameLine();
  // Controls drawn outside the terminal window (the reopen button) go to a bare window of their own.
  void EnsureWindow();
  std::string scrollToEnd_;
  std::string scrolling_;
  std::string focus_;
  bool inRow_ = false;
  bool firstInRow_ = false;
  int windows_ = 0;
  bool bareWindow_ = false;
  bool enter_ = false;
};

}  // namespace Dox44::Terminal
