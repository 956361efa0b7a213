#pragma once
// The developer console: a draggable immediate-mode window with one page per developer tool, drawn on
// the app's ImGui layer, and its control with the "debug" button that opens and closes it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "foundation/runtime/BehaviourSingleton.h"

namespace orvo::services {

class IDebugPage {
 public:
  virtual ~IDebugPage() = default;
  virtual std::string Title() const = 0;
  // Draws the page's content with ImGui calls.
  virtual void Draw() = 0;
};

class DebugApp : public IDebugPage {
 public:
  std::string Title() const override { return "App"; }
  void Draw() override;
  // "Current HostUrlType:<the build's host type>".
  static std::string Label();
};

// Adds and removes a drawer on the current ImGui layer while the component is enabled.
class ImGuiDrawing : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  virtual void OnGUI() = 0;

 private:
  int _drawer = 0;
};

class DevConsole : public ImGuiDrawing {
 public:
  static constexpr const char* kWindowTitle = "Debug Console";
  static constexpr float kTop = 60;
  static constexpr float kTitleHeight = 24;
  static constexpr float kGridSpace = 5;

  void Awake() override;
  void OnGUI() override;

  // Ignored when a page with the same title is there; otherwise appended, and page 0 is selected.
  void AddPage(std::shared_ptr<IDebugPage> page);
  bool ContainPage(const IDebugPage& page) const;
  void InitPage();
  // Selects page `index`, limited to the pages there are.
  void SelectPage(int index);
  // Fills a rectangle of the current window (pixels from its top-left) with a colour; for pages.
  static void GUIDrawRect(const engine::Rect& rect, engine::Color color);

  const std::vector<std::string>& pageTitles() const { return _debugPageDescriptors; }
  int selectedPage() const { return _currentPageSelectedIdx; }
  IDebugPage* currentPage() const { return _currentPageSelected; }
  const engine::Rect& windowRect() const { return _windowRect; }
  float ratio() const { return _ratio; }
  float WIDTH = 0;
  float HEIGHT = 0;

 private:
  // The first pages and the window's place, made once (also before Awake, for an early AddPage).
  void EnsureInit();
  bool _inited = false;
  int _currentPageSelectedIdx = 0;
  std::vector<std::string> _debugPageDescriptors;
  std::vector<std::shared_ptr<IDebugPage>> _debugPages;
  IDebugPage* _currentPageSelected = nullptr;
  engine::Vec2 _scrollDebug{0, 0};
  engine::Rect _windowRect;
  engine::Rect _titleRect;
  float _ratio = 0;
};

class DevConsoleControl : public Dox44::Utils::BehaviourSingleton<DevConsoleControl> {
 public:
  static constexpr const char* kButtonLabel = "                debug";
  static constexpr float kButtonWidth = 250;
  static constexpr float kButtonHeight = 50;

  std::string Skin;  // the look of the developer windows; ImGui's dark style here
  engine::Ref<DevConsole> _devConsole;
  bool _openButton = true;
  float _openTimer = 0;  // not read

  void AddPage(std::shared_ptr<IDebugPage> page);
  // Opens the console when it is closed and closes it when it is open.
  void SwitchDebug();
  void OnGUI();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  int _drawer = 0;
};

// Marks the developer object; no behaviour of its own.
class DebugObjects : public engine::Behaviour {};

}  // namespace orvo::services
