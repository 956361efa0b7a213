#pragma once
// The developer terminal: a window over the game listing every engine log message with counters and
// filters, the stack trace of a chosen message (copied to the clipboard), and a command line run by the
// shell. It stays closed until the unlock grid opens it. The window is drawn once a frame: with Dear ImGui
// on the app's developer-window layer when there is one, otherwise through the painter in the late
// update (a recording painter unless another is set).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "services/terminal/CommandHistory.h"
#include "services/terminal/CommandLog.h"
#include "services/terminal/CommandShell.h"
#include "services/terminal/TerminalPainter.h"
#include "services/terminal/TerminalTypes.h"

namespace Dox44::Terminal {

class TerminalModule : public engine::Behaviour {
 public:
  static constexpr const char* kCommandField = "CommandTextFiled";
  static constexpr const char* kLogScroll = "log";
  static constexpr const char* kStackScroll = "stack";

  // The terminal of the loaded scenes; none (and an error) when there is none. Never made on demand.
  static TerminalModule* Instance();
  static bool IsInited() { return static_cast<bool>(_instance); }
  static inline bool IsQuiting = false;

  std::unique_ptr<CommandLog> Buffer;
  std::unique_ptr<CommandShell> Shell;
  std::unique_ptr<CommandHistory> History;
  TerminalState terminalState = TerminalState::Close;

  // Scene data.
  float _flexibleSpeed = 20;
  int _logMaxNumber = 500;
  std::string _nextTexture = "next", _previousTexture = "previous", _hideTexture = "hide", _quitTexture = "quit",
              _flexibleTexture = "flexible", _clearTexture = "clear", _logTexture = "log", _warnTexture = "warn",
              _errorTexture = "error";

  // A line of the shell's kind, or of the given kind, with "{0}"... filled.
  template <class... A>
  static void Log(const char* format, const A&... message) {
    Log(TerminalLogType::ShellMessage, format, message...);
  }
  template <class... A>
  static void Log(TerminalLogType type, const char* format, const A&... message);
  bool IssuedError() const { return Shell && Shell->IssuedErrorMessage.has_value(); }

  void ExecuteCommand(std::string line);
  // One pass of the window through the painter.
  void DrawInterface(TerminalPainter& painter);
  void SetPainter(std::shared_ptr<TerminalPainter> painter) { painter_ = std::move(painter); }
  // The painter of the next pass: the ImGui one while the terminal draws on the layer.
  TerminalPainter& painter() { return guiDrawer_ ? *guiPainter_ : *painter_; }
  bool drawsWithImGui() const { return guiDrawer_ != 0; }
  RecordingPainter* recorder() { return dynamic_cast<RecordingPainter*>(painter_.get()); }

  int terminalHeight() const { return _terminalHeight; }
  const engine::Rect& window() const { return _window; }
  const std::optional<LogItem>& selectedLog() const { return _selectLog; }
  const std::string& commandText() const { return _commandText; }
  // "<color=#rrggbbaa><b>message</b></color>" of a chosen line.
  static std::string SelectedLabel(const LogItem& item);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void HandleLog(const std::string& message, TerminalLogType type, const std::string& stackTrace);
  void DrawOpen(TerminalPainter& painter);

  static inline engine::Ref<TerminalModule> _instance;
  engine::Rect _window;
  bool _isInitialOpen = true;
  std::string _commandText;
  engine::Vec2 _scrollPosition{0, 0}, _stackScrollRect{0, 0};
  int _terminalHeight = 0;
  int _terminalShort = 0;
  bool _isLog = true, _isWarn = true, _isError = true;
  std::optional<LogItem> _selectLog;
  std::shared_ptr<TerminalPainter> painter_ = std::make_shared<RecordingPainter>();
  std::shared_ptr<TerminalPainter> guiPainter_;
  int guiDrawer_ = 0;
  int listener_ = 0;
};

}  // namespace Dox44::Terminal

#include "services/terminal/CommandHelper.h"

namespace Dox44::Terminal {

template <class... A>
void TerminalModule::Log(TerminalLogType type, const char* format, const A&... message) {
  TerminalModule* terminal = Instance();
  if (!terminal || !terminal->Buffer) return;
  terminal->Buffer->HandleLog(CommandHelper::Format(format, message...), type, "");
}

}  // namespace Dox44::Terminal
