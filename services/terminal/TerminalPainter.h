#pragma once
// The immediate-mode calls the terminal window is drawn with, and the headless painter that records what
// a frame would draw. Tests (and scripts) queue presses, typed text and the line-feed key for the next
// pass; the recorded items say what a person would have seen.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Dox44::Terminal {

class TerminalPainter {
 public:
  virtual ~TerminalPainter() = default;
  virtual void BeginFrame() {}
  virtual void EndFrame() {}
  virtual void BeginWindow(int id, const engine::Rect& rect, const std::string& title) = 0;
  virtual void EndWindow() = 0;
  // A boxed scroll view; height 0 fills what is left. Returns the scroll offset after this pass.
  virtual engine::Vec2 BeginScrollView(const std::string& id, engine::Vec2 position, float height) = 0;
  virtual void EndScrollView() = 0;
  // Moves a scroll view to its end on its next pass.
  virtual void ScrollToEnd(const std::string& id) = 0;
  virtual void BeginRow() = 0;
  virtual void EndRow() = 0;
  virtual void Space(float pixels) = 0;
  virtual void Label(const std::string& text) = 0;
  // A text shown as a pressable label in a colour (font size, wrapping and width from the label style).
  virtual bool LabelButton(const std::string& id, const std::string& text, engine::Color color) = 0;
  // A button showing an image (or text when the image is empty); a size of 0 is the natural one.
  virtual bool Button(const std::string& id, const std::string& image, const std::string& text, float width,
                      float height) = 0;
  virtual bool Toggle(const std::string& id, bool value, const std::string& text, const std::string& image,
                      float width, float height) = 0;
  virtual std::string TextField(const std::string& name, const std::string& text, float width, float height) = 0;
  virtual void FocusControl(const std::string& name) = 0;
  // A key-down event carrying a line feed in this pass.
  virtual bool LineFeedPressed() = 0;
};

struct PaintedItem {
  std::string kind;  // "window", "scroll", "label", "item", "button", "toggle", "field", "space"
  std::string id;
  std::string text;
  engine::Color color;
  float width = 0, height = 0;
  bool value = false;
};

class RecordingPainter : public TerminalPainter {
 public:
  // What the last pass drew, in order.
  const std::vector<PaintedItem>& items() const { return last_; }
  std::vector<PaintedItem> ItemsOfKind(const std::string& kind) const;
  const PaintedItem* Find(const std::string& id) const;
  bool focused(const std::string& name) const { return focus_ == name; }
  // Input for the next pass.
  void Press(const std::string& id) { presses_.insert(id); }
  void Type(const std::string& field, const std::string& text) { typed_[field] = text; }
  void PressLineFeed() { lineFeed_ = true; }

  void BeginFrame() override;
  void EndFrame() override;
  void BeginWindow(int id, const engine::Rect& rect, const std::string& title) override;
  void EndWindow() override {}
  engine::Vec2 BeginScrollView(const std::string& id, engine::Vec2 position, float height) override;
  void EndScrollView() override {}
  void ScrollToEnd(const std::string& id) override { scrollToEnd_.insert(id); }
  void BeginRow() override {}
  void EndRow() override {}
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
  bool Take(const std::string& id);
  std::vector<PaintedItem> current_, last_;
  std::set<std::string> presses_, scrollToEnd_;
  std::map<std::string, std::string> typed_;
  std::string focus_;
  bool lineFeed_ = false;
};

}  // namespace Dox44::Terminal
