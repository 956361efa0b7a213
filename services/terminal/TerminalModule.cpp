/*
 * Runs the in-game terminal: engine log entries are turned into buffer items, and each pass draws
 * the buffer, the chosen item and the command field through a painter, acting at once on what the
 * controls return. Awake has to come first, as it creates the shell, history and buffer that
 * drawing uses. OnEnable hooks up the log and, if there is an ImGui layer, a drawer; a non-zero
 * drawer handle keeps LateUpdate from drawing too. State set by a control late in a pass, such as
 * a filter, shows on the next one.
 */
#include "services/terminal/TerminalModule.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/render/imgui/ImGuiLayer.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "services/terminal/CommandHelper.h"
#include "services/terminal/ImGuiTerminalPainter.h"

namespace Dox44::Terminal {

namespace {

TerminalLogType KindOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error: return TerminalLogType::Error;
    case engine::LogLevel::Warning: return TerminalLogType::Warning;
    case engine::LogLevel::Info:
    case engine::LogLevel::Debug: return TerminalLogType::Message;
  }
  return TerminalLogType::Null;
}

// Clamping keeps the value within 0 to 255, so two digits and the terminator fit the three-byte
// buffer. For 0.5 the product 127.5 rounds to 128 in the default rounding mode, giving "80".
std::string HexByte(float channel) {
  const float clamped = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
  char buffer[3];
  std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned>(std::nearbyint(clamped * 255.0f)));
  return buffer;
}

}  // namespace

// Uses the held module first and searches the scenes only when there is none, keeping what it
// finds. During shutdown, with none held, it returns null without logging an error.
TerminalModule* TerminalModule::Instance() {
  if (TerminalModule* held = _instance.get()) return held;
  auto* rt = engine::Runtime::TryCurrent();
  if (IsQuiting || !rt || rt->isQuitting()) return nullptr;
  auto* found = static_cast<TerminalModule*>(Dox44::Utils::detail::FindActiveComponent(
      [](engine::SceneObject& o) -> engine::Component* { return o.GetComponent<TerminalModule>(); }));
  if (!found) {
    engine::Log::Error("Problem during the creation of " + engine::TypeNameOf<TerminalModule>());
    return nullptr;
  }
  _instance = found;
  return found;
}

std::string TerminalModule::SelectedLabel(const LogItem& item) {
  const engine::Color c = CommandHelper::GetLogColor(item.LogType);
  return CommandHelper::Format("<color=#{0}{1}{2}{3}><b>{4}</b></color>", HexByte(c.r), HexByte(c.g), HexByte(c.b),
                               HexByte(c.a), item.Message);
}

void TerminalModule::Awake() {
  engine::Object::DontDestroyOnLoad(sceneObject());
  if (!_instance) _instance = this;
  const auto screen = engine::platform::Platform::Screen();
  // A third of the screen height is the unit of the window sizes: on a screen 1080 high it is 360,
  // and Update multiplies it by the FlexibleType value, so Long (3) covers the full 1080.
  _terminalShort = screen.height / 3;
  _terminalHeight = _terminalShort;
  _window = engine::Rect(0, 0, static_cast<float>(screen.width), static_cast<float>(_terminalHeight));
  Shell = std::make_unique<CommandShell>();
  History = std::make_unique<CommandHistory>();
  Buffer = std::make_unique<CommandLog>(_logMaxNumber);
}

void TerminalModule::OnEnable() {
  _isInitialOpen = true;
  engine::Ref<TerminalModule> self(this);
  listener_ = engine::Log::AddListener([self](const engine::LogEntry& entry) {
    const TerminalLogType kind = KindOf(entry.level);
    if (kind == TerminalLogType::Null) return;
    // Messages written on other threads join the buffer on the main thread.
    if (engine::MainThread::IsMainThread()) {
      if (self) self->HandleLog(entry.text, kind, entry.source);
      return;
    }
    // The entry is only a reference, so its text and source are copied into the task; the module
    // is tested again when the task runs, as it may be gone by then.
    engine::MainThread::Post([self, text = entry.text, source = entry.source, kind] {
      if (self) self->HandleLog(text, kind, source);
    });
  });
  if (auto* layer = engine::render::ImGuiLayer::Current()) {
    if (!guiPainter_) guiPainter_ = std::make_shared<ImGuiTerminalPainter>();
    guiDrawer_ = layer->AddDrawer([self] {
      if (self) self->DrawInterface(*self->guiPainter_);
    });
  }
}

// Zeroing both handles lets OnDestroy call this again after a normal disable without removing
// anything twice, and hands drawing back to painter_.
void TerminalModule::OnDisable() {
  if (listener_) engine::Log::RemoveListener(listener_);
  listener_ = 0;
  if (guiDrawer_)
    if (auto* layer = engine::render::ImGuiLayer::Current()) layer->RemoveDrawer(guiDrawer_);
  guiDrawer_ = 0;
}

void TerminalModule::OnDestroy() { OnDisable(); }

void TerminalModule::OnApplicationQuit() {
  // With the reference cleared and the flag set, later Instance() calls return null instead of
  // searching the scenes again.
  _instance = nullptr;
  IsQuiting = true;
}

void TerminalModule::HandleLog(const std::string& message, TerminalLogType type, const std::string& stackTrace) {
  if (Buffer) Buffer->HandleLog(message, type, stackTrace);
}

void TerminalModule::Update() {
  if (!CommandHelper::IsCanFlexible) return;
  const int target = _terminalShort * static_cast<int>(CommandHelper::flexibleType);
  CommandHelper::CalculateHeight(_terminalHeight, target, _flexibleSpeed, CommandHelper::IsCanFlexible);
  _window.height = static_cast<float>(_terminalHeight);
}

void TerminalModule::LateUpdate() {
  if (!guiDrawer_) DrawInterface(*painter_);
}

// Takes the line by value because DrawOpen passes _commandText itself, which is cleared below
// before the line is used. The echo is logged before the command runs so that its output follows
// it.
void TerminalModule::ExecuteCommand(std::string line) {
  if (line.empty()) return;
  _commandText.clear();
  History->Push(line);
  Buffer->HandleLog(CommandHelper::Format("> {0}", line), TerminalLogType::Input, "");
  Shell->RunCommand(line);
  if (Shell->IssuedErrorMessage)
    Buffer->HandleLog(CommandHelper::Format("错误: {0}", *Shell->IssuedErrorMessage), TerminalLogType::Error, "");
  painter().ScrollToEnd(kLogScroll);
}

void TerminalModule::DrawInterface(TerminalPainter& painter) {
  painter.BeginFrame();
  if (terminalState == TerminalState::Hide) {
    painter.Space(300);
    if (painter.Button("hide", _hideTexture, "", 0, 80)) terminalState = TerminalState::Open;
  } else if (terminalState == TerminalState::Open) {
    painter.BeginWindow(1, _window, "");
    DrawOpen(painter);
    painter.EndWindow();
  }
  painter.EndFrame();
}

void TerminalModule::DrawOpen(TerminalPainter& painter) {
  const float screenWidth = static_cast<float>(engine::platform::Platform::Screen().width);

  _scrollPosition = painter.BeginScrollView(kLogScroll, _scrollPosition, 0);
  std::optional<LogItem> pressed;
  // Counts filtered-out lines too, so a line's id does not change when a filter is switched.
  int index = 0;
  for (const auto& item : Buffer->GetLogItems()) {
    const int i = index++;
    if (!CommandLog::Contains(item.LogType)) continue;
    if (painter.LabelButton("item:" + std::to_string(i), item.Message, CommandHelper::GetLogColor(item.LogType)))
      pressed = item;
  }
  if (pressed) {
    _selectLog = pressed;
    engine::platform::Platform::SetClipboardText(CommandHelper::RemoveRichText(pressed->Message) + "\n" +
                                                 pressed->StackTrace);
    painter.Space(40);
  }
  painter.EndScrollView();

  _stackScrollRect = painter.BeginScrollView(kStackScroll, _stackScrollRect, 300);
  if (_selectLog) {
    painter.Label(SelectedLabel(*_selectLog));
    painter.Label(_selectLog->StackTrace);
  }
  painter.EndScrollView();

  painter.BeginRow();
  if (painter.Button("quit", _quitTexture, "", 120, 65)) terminalState = TerminalState::Hide;
  if (painter.Button("flexible", _flexibleTexture, "", 120, 65)) CommandHelper::SetTerminalHeight();
  if (painter.Button("clear", _clearTexture, "", 120, 65)) {
    Buffer->Clear();
    // The selection is a copy and would outlive the cleared buffer, leaving its stack trace on
    // show.
    _selectLog.reset();
  }
  // The edited text has to be stored before the Enter check below, which executes _commandText.
  _commandText = painter.TextField(kCommandField, _commandText, screenWidth / 2, 65);
  if (_isInitialOpen) {
    painter.FocusControl(kCommandField);
    _isInitialOpen = false;
  }
  const bool enter = painter.Button("Enter", "", "Enter", 0, 65);
  if (enter || painter.LineFeedPressed()) ExecuteCommand(_commandText);
  painter.EndRow();

  painter.BeginRow();
  _isLog = painter.Toggle("log", _isLog, std::to_string(Buffer->LogNumber), _logTexture, 150, 70);
  _isWarn = painter.Toggle("warn", _isWarn, std::to_string(Buffer->WarnNumber), _warnTexture, 150, 70);
  _isError = painter.Toggle("error", _isError, std::to_string(Buffer->ErrorNumber), _errorTexture, 150, 70);
  painter.Space(100);
  // The field above is already drawn, so a recalled line appears in it on the next pass.
  if (painter.Button("next", _nextTexture, "", 130, 70)) _commandText = History->Next();
  if (painter.Button("previous", _previousTexture, "", 130, 70)) _commandText = History->Previous();
  painter.EndRow();
  CommandLog::SetShowLogType(_isLog, TerminalLogType::Message);
  CommandLog::SetShowLogType(_isError, TerminalLogType::Error);
  CommandLog::SetShowLogType(_isWarn, TerminalLogType::Warning);
}

}  // namespace Dox44::Terminal

// _logMaxNumber has to be set before Awake hands it to the buffer, while _flexibleSpeed is read by
// each Update that resizes the window.
ENGINE_REGISTER_TYPE(Dox44::Terminal::TerminalModule, "Dox44.Terminal.TerminalModule") {
  t.Base<engine::Behaviour>();
  t.Field("_flexibleSpeed", &Dox44::Terminal::TerminalModule::_flexibleSpeed);
  t.Field("_logMaxNumber", &Dox44::Terminal::TerminalModule::_logMaxNumber);
}
