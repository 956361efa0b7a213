/*
 * Turns the terminal's drawing calls into Dear ImGui widgets. Controls first go through SameLine
 * or EnsureWindow, so one drawn while no window is open lands in a borderless fallback window that
 * EndFrame closes. Row, window and pending focus or scroll state lives in members between calls,
 * so a pass has to run from BeginFrame to EndFrame with its Begin and End calls paired.
 */
#include "services/terminal/ImGuiTerminalPainter.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace Dox44::Terminal {

void ImGuiTerminalPainter::SameLine() {
  EnsureWindow();
  if (!inRow_) return;
  // The first control of a row starts a new line; ImGui::SameLine before it would attach it to
  // whatever was drawn above.
  if (!firstInRow_) ImGui::SameLine();
  firstInRow_ = false;
}

void ImGuiTerminalPainter::EnsureWindow() {
  if (windows_ > 0 || bareWindow_) return;
  bareWindow_ = true;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowBgAlpha(0.0f);
  ImGui::Begin("##TerminalButtons", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
}

void ImGuiTerminalPainter::BeginFrame() {
  windows_ = 0;
  bareWindow_ = false;
  inRow_ = false;
}

void ImGuiTerminalPainter::EndFrame() {
  if (bareWindow_) ImGui::End();
  bareWindow_ = false;
}

void ImGuiTerminalPainter::BeginWindow(int id, const engine::Rect& rect, const std::string& title) {
  ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
  ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
  // ImGui hides what follows ## but keeps it in the window's identity, so an empty title with id 1
  // gives "##Terminal1".
  const std::string name = title + "##Terminal" + std::to_string(id);
  ImGui::Begin(name.c_str(), nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove);
  ++windows_;
}

void ImGuiTerminalPainter::EndWindow() {
  ImGui::End();
  --windows_;
}

// ImGui keeps the scroll offset itself, so the position comes back unchanged. A height of 0
// becomes -460, which BeginChild takes as reaching to 460 pixels above the bottom edge.
engine::Vec2 ImGuiTerminalPainter::BeginScrollView(const std::string& id, engine::Vec2 position, float height) {
  // Room for the rows below the message list when it fills what is left.
  const float h = height > 0 ? height : -(300.0f + 2 * 80.0f);
  ImGui::BeginChild(id.c_str(), ImVec2(0, h), true);
  scrolling_ = id;
  return position;
}

void ImGuiTerminalPainter::EndScrollView() {
  // Must run before EndChild, while the list is still the current window and the cursor stands
  // below its last item.
  if (scrolling_ == scrollToEnd_) {
    ImGui::SetScrollHereY(1.0f);
    scrollToEnd_.clear();
  }
  ImGui::EndChild();
  scrolling_.clear();
}

void ImGuiTerminalPainter::Space(float pixels) {
  SameLine();
  ImGui::Dummy(inRow_ ? ImVec2(pixels, 1) : ImVec2(1, pixels));
}

void ImGuiTerminalPainter::Label(const std::string& text) {
  EnsureWindow();
  // The fixed format keeps percent signs in a message from being read as format codes.
  ImGui::TextWrapped("%s", text.c_str());
}

bool ImGuiTerminalPainter::LabelButton(const std::string& id, const std::string& text, engine::Color color) {
  EnsureWindow();
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
  const bool pressed = ImGui::Selectable((text + "##" + id).c_str());
  ImGui::PopStyleColor();
  return pressed;
}

bool ImGuiTerminalPainter::Button(const std::string& id, const std::string& image, const std::string& text,
                                  float width, float height) {
  SameLine();
  const std::string label = (text.empty() ? image : text) + "##" + id;
  return ImGui::Button(label.c_str(), ImVec2(width, height));
}

bool ImGuiTerminalPainter::Toggle(const std::string& id, bool value, const std::string& text,
                                  const std::string& image, float width, float height) {
  SameLine();
  const std::string label = image + " " + text + "##" + id;
  if (ImGui::Selectable(label.c_str(), value, 0, ImVec2(width, height))) value = !value;
  return value;
}

std::string ImGuiTerminalPainter::TextField(const std::string& name, const std::string& text, float width,
                                            float /*height*/) {
  SameLine();
  if (focus_ == name) {
    // Focus goes to the next widget submitted, so this has to precede InputText.
    ImGui::SetKeyboardFocusHere();
    focus_.clear();
  }
  std::string edited = text;
  ImGui::SetNextItemWidth(width);
  enter_ = ImGui::InputText(("##" + name).c_str(), &edited, ImGuiInputTextFlags_EnterReturnsTrue);
  return edited;
}

bool ImGuiTerminalPainter::LineFeedPressed() {
  const bool pressed = enter_;
  enter_ = false;
  return pressed;
}

}  // namespace Dox44::Terminal
