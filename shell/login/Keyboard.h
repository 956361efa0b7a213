#pragma once
// The sign-in page's on-screen keyboard: a panel that slides in from below and types into one target
// input field. Each key inserts the text of its own label at the field's caret; the field keeps at most
// the keyboard's maximum length (typing into a full field pushes its last character out). A paste
// button, shown above the caret after a long press, inserts the clipboard text filtered by the field's
// content type.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/HandlerList.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputFieldModel.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class InputField;
class RectTransform;
}  // namespace engine::ui

namespace orvo::shell {

class Keyboard : public engine::Behaviour {
 public:
  static constexpr int kDefaultMaxInputLength = 11;
  static constexpr float kPasteButtonLift = 30.0f;  // screen units above the caret's character

  // The sliding panel (the keys live inside it); its canvas group carries the fade.
  engine::Ref<engine::ui::RectTransform> keyboardPanel;
  engine::Ref<engine::ui::CanvasGroup> panelGroup;
  std::vector<engine::Ref<engine::ui::Button>> keyButtons;
  engine::Ref<engine::ui::Button> backspaceButton;
  engine::Ref<engine::ui::Button> enterButton;
  engine::Ref<engine::ui::Button> pasteButton;
  bool isOnPaste = false;

  float showDuration = 0.3f;
  float hideDuration = 0.2f;
  engine::tween::Ease showEase = engine::tween::Ease::OutQuad;
  engine::tween::Ease hideEase = engine::tween::Ease::InQuad;
  engine::Vec2 hiddenPosition{0.0f, -500.0f};
  engine::Vec2 showPosition{0.0f, 0.0f};

  // Raised when the target field has been activated.
  engine::HandlerList<engine::ui::InputField*> OnInputFieldChanged;

  // Called before the key's own effect.
  void SetOnKeyPressed(std::function<void(const std::string&)> callback) {
    onKeyPressed_ = std::move(callback);
  }
  void SetOnBackspacePressed(std::function<void()> callback) { onBackspacePressed_ = std::move(callback); }
  void SetOnEnterPressed(std::function<void()> callback) { onEnterPressed_ = std::move(callback); }

  bool IsKeyboardActive() const;
  void ShowKeyboard();
  void HideKeyboard();
  void SetTargetInputField(engine::ui::InputField* field, int maxLength);
  engine::ui::InputField* TargetInputField() const { return _currentInput.get(); }
  int MaxInputLength() const { return _maxInputLength; }
  void ShowPasteButton();
  void HidePasteButton();

  void HandleKeyPress(const std::string& key);
  void HandleInput(const std::string& value);
  void HandleDelete();
  void OnBackspaceClicked();
  void OnEnterClicked();
  void OnPasteButtonClicked();
  // What of a pasted text goes into a field of the given content type.
  static std::string FilterPastedContent(const std::string& text,
                                         engine::ui::InputFieldModel::ContentType type);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::ui::RectTransform* Panel() const;
  void SetPanelActive(bool active);
  void StopAnimation();
  // Moves the panel and fades it, then calls `onDone` unless the keyboard is gone.
  void Slide(engine::Vec2 to, float seconds, engine::tween::Ease ease, float alpha, double fadeSeconds,
             void (*onDone)(Keyboard&));
  engine::Routine ActivateTargetNextFrame();

  std::function<void(const std::string&)> onKeyPressed_;
  std::function<void()> onBackspacePressed_;
  std::function<void()> onEnterPressed_;
  engine::tween::TweenHandle _animation;
  engine::Ref<engine::ui::InputField> _currentInput;
  int _maxInputLength = kDefaultMaxInputLength;
  bool _isSwitching = false;
};

// The insertion of `value` at code point `caret` of `text`, cut to `maxLength` code points, and the caret
// after the inserted text (clamped to the end).
struct KeyboardEdit {
  std::string text;
  int caret = 0;
};
KeyboardEdit InsertAtCaret(const std::string& text, int caret, const std::string& value, int maxLength);

}  // namespace orvo::shell
