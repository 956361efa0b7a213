/*
 * Records a frame instead of drawing it. Each control appends an item to current_ and answers from
 * the input queued before the pass; EndFrame publishes the items as last_, which the lookups read,
 * and drops leftover input. A request to scroll to the end is kept until its view is drawn.
 */
#include "services/terminal/TerminalPainter.h"

namespace Dox44::Terminal {

std::vector<PaintedItem> RecordingPainter::ItemsOfKind(const std::string& kind) const {
  std::vector<PaintedItem> out;
  for (const auto& item : last_)
    if (item.kind == kind) out.push_back(item);
  return out;
}

// Gives the first match, and ids can repeat: "log" names both the message list and a toggle, and
// the list is drawn first. The pointer is good only until the next EndFrame replaces last_.
const PaintedItem* RecordingPainter::Find(const std::string& id) const {
  for (const auto& item : last_)
    if (item.id == id) return &item;
  return nullptr;
}

void RecordingPainter::BeginFrame() { current_.clear(); }

void RecordingPainter::EndFrame() {
  last_ = std::move(current_);
  current_.clear();
  // Input not taken by this pass is dropped, as a press on nothing would be.
  presses_.clear();
  typed_.clear();
  lineFeed_ = false;
}

// Erasing uses the press up, so a second control with the same id in this pass does not see it.
bool RecordingPainter::Take(const std::string& id) { return presses_.erase(id) > 0; }

void RecordingPainter::BeginWindow(int id, const engine::Rect& rect, const std::string& title) {
  current_.push_back({"window", std::to_string(id), title, {}, rect.width, rect.height, false});
}

engine::Vec2 RecordingPainter::BeginScrollView(const std::string& id, engine::Vec2 position, float height) {
  const bool toEnd = scrollToEnd_.erase(id) > 0;
  current_.push_back({"scroll", id, toEnd ? "end" : "", {}, 0, height, toEnd});
  return toEnd ? engine::Vec2{position.x, 1e9f} : position;
}

void RecordingPainter::Space(float pixels) { current_.push_back({"space", "", "", {}, 0, pixels, false}); }

void RecordingPainter::Label(const std::string& text) { current_.push_back({"label", "", text, {}, 0, 0, false}); }

bool RecordingPainter::LabelButton(const std::string& id, const std::string& text, engine::Color color) {
  current_.push_back({"item", id, text, color, 0, 0, false});
  return Take(id);
}

bool RecordingPainter::Button(const std::string& id, const std::string& image, const std::string& text, float width,
                              float height) {
  current_.push_back({"button", id, text.empty() ? image : text, {}, width, height, false});
  return Take(id);
}

bool RecordingPainter::Toggle(const std::string& id, bool value, const std::string& text, const std::string& image,
                              float width, float height) {
  // Flipped before recording, so the item shows the state after the press.
  if (Take(id)) value = !value;
  current_.push_back({"toggle", id, text + (image.empty() ? "" : " " + image), {}, width, height, value});
  return value;
}

std::string RecordingPainter::TextField(const std::string& name, const std::string& text, float width, float height) {
  std::string shown = text;
  // Typed text replaces the whole field and stays queued until EndFrame.
  if (auto it = typed_.find(name); it != typed_.end()) shown = it->second;
  current_.push_back({"field", name, shown, {}, width, height, false});
  return shown;
}

bool RecordingPainter::LineFeedPressed() {
  const bool pressed = lineFeed_;
  lineFeed_ = false;
  return pressed;
}

}  // namespace Dox44::Terminal
