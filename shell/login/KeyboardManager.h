#pragma once
// Runs the sign-in page's on-screen keyboard for its two fields (phone number, code): a field that is
// selected gets the keyboard (11 characters for the phone number, 6 for the code), a press elsewhere hides
// it, the focused field's caret is kept alive, and a long press on a field offers the paste button.
//
// A switch between the fields relies on the engine delivering the field's selection notice (input phase)
// before this component's press detection (Update) of the same frame: the detection then marks the frame
// as a switch, and later notices of that frame are ignored.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {
class InputField;
}

namespace orvo::shell {

class Keyboard;

// Reports presses, releases and exits of the field it sits on (the long-press detection of a field).
class FieldPressRelay : public engine::Behaviour,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IPointerExitHandler {
 public:
  std::function<void()> onDown;
  std::function<void()> onUpOrExit;

  void OnPointerDown(engine::ui::PointerEventData&) override {
    if (onDown) onDown();
  }
  void OnPointerUp(engine::ui::PointerEventData&) override {
    if (onUpOrExit) onUpOrExit();
  }
  void OnPointerExit(engine::ui::PointerEventData&) override {
    if (onUpOrExit) onUpOrExit();
  }
};

class KeyboardManager : public engine::Behaviour {
 public:
  static constexpr int kPhoneLength = 11;
  static constexpr int kCodeLength = 6;
  static constexpr float kHideLockSeconds = 0.2f;  // selections and shows are ignored this long after a hide
  static constexpr float kCaretKeeperSeconds = 1.5f;
  static constexpr float kLongPressSeconds = 0.5f;

  engine::Ref<engine::ui::InputField> phoneInputField;
  engine::Ref<engine::ui::InputField> codeInputField;
  engine::Ref<Keyboard> keyboard;

  engine::Ref<engine::ui::InputField> currentFocusedInput;
  bool isKeyboardActive = false;
  bool isSwitchingInput = false;
  bool isHiding = false;
  bool isCheckLongPress = false;

  void ShowKeyboard();
  void HideKeyboard();
  void OnInputFieldSelected(const std::string& text);

  void Awake() override;
  void Update() override;

 private:
  void DetectPress(engine::Vec2 screenPosition);
  void StartLongPressCheck();
  void StopLongPressCheck();
  engine::Routine LongPressCheck();
  engine::Routine ClearSwitchingNextFrame();
  engine::Routine KeepFieldActive();

  float _focusTimer = 0.0f;
  engine::RoutineHandle _longPress;
};

}  // namespace orvo::shell
