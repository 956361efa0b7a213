/*
 * Draws the developer console and its button as ImGui windows. Enabling a component adds a drawer
 * to the current layer, that drawer calls the component's OnGUI, and disabling removes it again.
 * The button switches the console by toggling its enabled state, so a closed console has no
 * drawer. DevConsole shows its page titles in a row and hands drawing to the selected page. Its
 * setup runs once, from whichever of Awake, AddPage or OnGUI comes first.
 */
#include "services/devconsole/DevConsole.h"

#include <imgui.h>

#include <algorithm>

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/imgui/ImGuiLayer.h"
#include "services/config/BaseConfigToolRes.h"

namespace orvo::services {

namespace {
const char* HostTypeName(HostUrlType type) {
  switch (type) {
    case HostUrlType::Offline: return "Offline";
    case HostUrlType::Local: return "Local";
    case HostUrlType::Release: return "Release";
    case HostUrlType::OnLineDev: return "OnLineDev";
  }
  return "Offline";
}

// Yields 0 when there is no layer; the callers read 0 as no drawer, so a later OnEnable can try
// again.
int AddDrawerFor(std::function<void()> drawer) {
  engine::render::ImGuiLayer* layer = engine::render::ImGuiLayer::Current();
  return layer ? layer->AddDrawer(std::move(drawer)) : 0;
}

// Clears the caller's id, so when OnDestroy calls OnDisable once more it finds 0 and does nothing.
void RemoveDrawer(int& id) {
  if (id == 0) return;
  if (engine::render::ImGuiLayer* layer = engine::render::ImGuiLayer::Current()) layer->RemoveDrawer(id);
  id = 0;
}
}  // namespace

// ---- pages ----

std::string DebugApp::Label() {
  const BaseConfigToolRes* config = BaseConfigToolRes::Instance();
  return std::string("Current HostUrlType:") + HostTypeName(config ? config->UrlType : HostUrlType::Offline);
}

void DebugApp::Draw() { ImGui::TextUnformatted(Label().c_str()); }

// ---- drawing on the layer ----

void ImGuiDrawing::OnEnable() {
  if (_drawer != 0) return;
  _drawer = AddDrawerFor([self = engine::Ref<ImGuiDrawing>(this)] {
    // The reference is resolved at each draw, so a drawer whose component is gone does nothing.
    if (ImGuiDrawing* drawing = self.get()) drawing->OnGUI();
  });
}

void ImGuiDrawing::OnDisable() { RemoveDrawer(_drawer); }

// ---- console ----

void DevConsole::Awake() { EnsureInit(); }

void DevConsole::EnsureInit() {
  if (_inited) return;
  // Set before AddPage, which calls EnsureInit itself and would otherwise recurse without end.
  _inited = true;
  WIDTH = static_cast<float>(engine::Screen::width()) / 2;
  HEIGHT = static_cast<float>(engine::Screen::height()) / 2;
  AddPage(std::make_shared<DebugApp>());
  InitPage();
  _windowRect = engine::Rect(0, kTop, WIDTH, HEIGHT - kTop);
  _titleRect = engine::Rect(0, 0, _windowRect.width, kTitleHeight);
}

void DevConsole::InitPage() {
  _debugPageDescriptors.clear();
  for (const auto& page : _debugPages) _debugPageDescriptors.push_back(page->Title());
  // The rebuild goes back to the first page, so adding a page while another is open changes what
  // is shown.
  SelectPage(0);
}

void DevConsole::SelectPage(int index) {
  // An empty list must leave here, since the clamp below would get an upper bound of -1. With
  // three pages, index 7 becomes 2 and -1 becomes 0.
  if (_debugPages.empty()) {
    _currentPageSelectedIdx = 0;
    _currentPageSelected = nullptr;
    return;
  }
  _currentPageSelectedIdx = std::clamp(index, 0, static_cast<int>(_debugPages.size()) - 1);
  _currentPageSelected = _debugPages[static_cast<size_t>(_currentPageSelectedIdx)].get();
}

bool DevConsole::ContainPage(const IDebugPage& page) const {
  const std::string title = page.Title();
  return std::any_of(_debugPages.begin(), _debugPages.end(),
                     [&](const std::shared_ptr<IDebugPage>& p) { return p->Title() == title; });
}

void DevConsole::AddPage(std::shared_ptr<IDebugPage> page) {
  EnsureInit();
  if (!page || ContainPage(*page)) return;
  _debugPages.push_back(std::move(page));
  InitPage();
}

void DevConsole::GUIDrawRect(const engine::Rect& rect, engine::Color color) {
  // The draw list works in screen coordinates, hence the window's origin is added: in a window at
  // (100, 50), a rectangle at (10, 20) starts at (110, 70).
  const ImVec2 origin = ImGui::GetWindowPos();
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(origin.x + rect.x, origin.y + rect.y),
                                            ImVec2(origin.x + rect.xMax(), origin.y + rect.yMax()),
                                            ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a)));
}

void DevConsole::OnGUI() {
  EnsureInit();
  // The console is laid out for half the screen and scaled up to what the display has.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The smaller ratio keeps the whole layout on the display: 960 by 540 on 1920 by 720 gives
  // min(2, 1.33) = 1.33.
  const float ratio = std::min(display.x / WIDTH, display.y / HEIGHT);
  if (ratio != _ratio) _ratio = ratio;
  // Applied only in the frame where the window appears, so dragging isn't undone; reopening
  // restores the stored rectangle.
  ImGui::SetNextWindowPos(ImVec2(_windowRect.x * _ratio, _windowRect.y * _ratio), ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(_windowRect.width * _ratio, _windowRect.height * _ratio), ImGuiCond_Appearing);
  // Only the title strip drags the window.
  ImGui::GetIO().ConfigWindowsMoveFromTitleBarOnly = true;
  if (ImGui::Begin(kWindowTitle, nullptr, ImGuiWindowFlags_NoCollapse)) {
    ImGui::SetWindowFontScale(_ratio);
    for (size_t i = 0; i < _debugPageDescriptors.size(); ++i) {
      if (i > 0) ImGui::SameLine();
      // The text's own width is given because a width of 0 would take the rest of the row and
      // leave no space for the next title.
      if (ImGui::Selectable(_debugPageDescriptors[i].c_str(), static_cast<int>(i) == _currentPageSelectedIdx, 0,
                            ImVec2(ImGui::CalcTextSize(_debugPageDescriptors[i].c_str()).x, 0)))
        SelectPage(static_cast<int>(i));
    }
    ImGui::Dummy(ImVec2(0, kGridSpace * _ratio));
    ImGui::BeginChild("scroll");
    ImGui::SetScrollX(_scrollDebug.x);
    ImGui::SetScrollY(_scrollDebug.y);
    if (_currentPageSelected) _currentPageSelected->Draw();
    _scrollDebug = engine::Vec2(ImGui::GetScrollX(), ImGui::GetScrollY());
    ImGui::EndChild();
  }
  // Where the user dragged it to, in the console's own units.
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  // A ratio of 0, as from a display of zero size, would divide by zero; the last rectangle is then
  // kept. At ratio 2, a window at x 100 is stored as 50.
  if (_ratio > 0) {
    _windowRect = engine::Rect(pos.x / _ratio, pos.y / _ratio, size.x / _ratio, size.y / _ratio);
    _titleRect.width = _windowRect.width;
  }
  // ImGui wants End after every Begin, even one that returned false.
  ImGui::End();
}

// ---- control ----

void DevConsoleControl::AddPage(std::shared_ptr<IDebugPage> page) {
  if (_devConsole) _devConsole->AddPage(std::move(page));
}

void DevConsoleControl::SwitchDebug() {
  if (!_devConsole) return;
  _devConsole->SetEnabled(!_devConsole->enabled());
}

void DevConsoleControl::OnEnable() {
  if (_drawer != 0) return;
  _drawer = AddDrawerFor([self = engine::Ref<DevConsoleControl>(this)] {
    if (DevConsoleControl* control = self.get()) control->OnGUI();
  });
}

void DevConsoleControl::OnDisable() { RemoveDrawer(_drawer); }

void DevConsoleControl::OnGUI() {
  // Leaves before the style push, so push and pop stay paired.
  if (!_openButton) return;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowBgAlpha(0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin("##debug button", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoFocusOnAppearing);
  if (ImGui::Button(kButtonLabel, ImVec2(kButtonWidth, kButtonHeight))) SwitchDebug();
  ImGui::End();
  ImGui::PopStyleVar();
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::ImGuiDrawing, "ImGuiDrawing") {
  t.Base<engine::Behaviour>();
  t.Abstract();
}
ENGINE_REGISTER_TYPE(orvo::services::DevConsole, "DevConsole") { t.Base<orvo::services::ImGuiDrawing>(); }
ENGINE_REGISTER_TYPE(orvo::services::DevConsoleControl, "DevConsoleControl") {
  using orvo::services::DevConsoleControl;
  t.Base<engine::Behaviour>();
  // The drawer id is not registered: it is runtime state that OnEnable obtains afresh.
  t.Field("Skin", &DevConsoleControl::Skin);
  t.Field("_devConsole", &DevConsoleControl::_devConsole);
  t.Field("_openButton", &DevConsoleControl::_openButton);
}
ENGINE_REGISTER_TYPE(orvo::services::DebugObjects, "DebugObjects") { t.Base<engine::Behaviour>(); }
