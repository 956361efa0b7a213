/*
 * Connects the two sign-in fields, the on-screen keyboard and the paste button. Awake registers
 * callbacks: a selection notice leads to OnInputFieldSelected, which records the field and makes
 * it the keyboard's target, while a pointer press on a field starts the long-press timer. Update
 * then polls presses while the keyboard is up, and DetectPress decides by what was hit whether to
 * leave, hide or keep it. The flags isHiding and isSwitchingInput are shared by these paths and
 * make them ignore notices that arrive in the middle of a hide or a switch.
 */
#include "shell/login/KeyboardManager.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "shell/android/ClipboardManager.h"
#include "shell/login/Keyboard.h"

namespace orvo::shell {
namespace {

using engine::ui::InputField;

// True when the primary button went down this frame, or the first touch began.
bool PressBegan(engine::Vec2* position) {
  // The mouse is asked first and a touch counts only when no button went down. The position is
  // written only together with a true result, so a caller may read it only then.
  if (engine::Input::GetMouseButtonDown(0)) {
    *position = engine::Input::mousePosition();
    return true;
  }
  if (engine::Input::touchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
      *position = touch.position;
      return true;
    }
  }
  return false;
}

// Walks from the object up through its parents, so the element itself counts as inside, and so
// does a label nested several levels below it. A null object gives false.
bool IsInside(const engine::SceneObject* object, const engine::SceneObject* element) {
  for (const engine::SceneObject* o = object; o; o = o->parent())
    if (o == element) return true;
  return false;
}

// Whether any UI element under the pointer is `element` or lies inside it; an inactive or missing
// element is never hit.
bool IsHit(const std::vector<engine::ui::RaycastResult>& hits, const engine::SceneObject* element) {
  if (!element || !element->activeInHierarchy()) return false;
  for (const auto& hit : hits)
    if (hit.isUI && IsInside(hit.gameObject.get(), element)) return true;
  return false;
}

}  // namespace

void KeyboardManager::Awake() {
  using Notice = engine::Delegate<void(std::string)>;
  if (Keyboard* board = keyboard.get()) {
    // The panel starts hidden and appears with the first field selection.
    if (auto* panel = board->keyboardPanel.get()) panel->object().SetActive(false);
    // Each callback holds a Ref and tests it before use, so one that arrives after the manager is
    // gone does nothing.
    engine::Ref<KeyboardManager> self(this);
    board->OnInputFieldChanged.Add([self](InputField* field) {
      if (KeyboardManager* manager = self.get()) manager->currentFocusedInput = field;
    });
  }
  for (const auto& ref : {phoneInputField, codeInputField}) {
    InputField* field = ref.get();
    if (!field) continue;
    engine::Ref<KeyboardManager> self(this);
    field->onSelect.AddListener(Notice([self](std::string text) {
      if (KeyboardManager* manager = self.get()) manager->OnInputFieldSelected(text);
    }));
    // Leaving the field counts as a release: either one stops the timer, so a press that slides
    // off the field offers no paste button.
    auto* relay = field->object().AddComponent<FieldPressRelay>();
    relay->onDown = [self] {
      if (KeyboardManager* manager = self.get()) manager->StartLongPressCheck();
    };
    relay->onUpOrExit = [self] {
      if (KeyboardManager* manager = self.get()) manager->StopLongPressCheck();
    };
  }
}

void KeyboardManager::ShowKeyboard() {
  if (isHiding) return;
  if (Keyboard* board = keyboard.get()) board->ShowKeyboard();
  isKeyboardActive = true;
  isHiding = false;
}

void KeyboardManager::HideKeyboard() {
  if (isHiding) return;
  // Set before the steps below: if deactivating the field or clearing the selection calls back
  // into HideKeyboard or OnInputFieldSelected, that call returns at once.
  isHiding = true;
  if (Keyboard* board = keyboard.get()) board->HideKeyboard();
  isKeyboardActive = false;
  if (InputField* field = currentFocusedInput.get()) field->DeactivateInputField();
  currentFocusedInput.reset();
  if (auto* events = engine::ui::UISystem::Current()) events->SetSelectedGameObject(nullptr);
  engine::Ref<KeyboardManager> self(this);
  InvokeLater(kHideLockSeconds, [self] {
    KeyboardManager* manager = self.get();
    if (!manager) return;
    manager->isHiding = false;
    // A field selected during the hide was ignored; while it stays selected a tap on it brings no new
    // notice, so the selection goes and the next tap shows the keyboard.
    auto* events = engine::ui::UISystem::Current();
    engine::SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    // Only a selection on one of the two fields is dropped; any other selected element keeps it.
    for (const auto& field : {manager->phoneInputField, manager->codeInputField})
      if (selected && field && selected == &field->object()) events->SetSelectedGameObject(nullptr);
  });
}

void KeyboardManager::OnInputFieldSelected(const std::string&) {
  if (isSwitchingInput || isHiding) return;
  auto* events = engine::ui::UISystem::Current();
  // The notice carries just the field's text, so the field itself is found through the UI system's
  // current selection. With nothing selected, or an object without an InputField, the notice is
  // dropped.
  engine::SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
  if (!field) return;
  currentFocusedInput = field;
  Keyboard* board = keyboard.get();
  if (board && !board->IsKeyboardActive()) ShowKeyboard();
  // The target is set also when the keyboard is already up, which is how a switch between the
  // fields takes effect. Any field other than the phone field gets the code length.
  if (board) board->SetTargetInputField(field, field == phoneInputField.get() ? kPhoneLength : kCodeLength);
  StartRoutine(KeepFieldActive());
}

// Reads currentFocusedInput when it runs, so a field cleared by a hide is skipped. Nothing follows
// the wait; the co_await is what makes this function a coroutine.
engine::Routine KeyboardManager::KeepFieldActive() {
  if (InputField* field = currentFocusedInput.get()) {
    if (!field->isFocused()) field->ActivateInputField();
    field->ForceLabelUpdate();
  }
  co_await engine::NextFrame();
}

void KeyboardManager::Update() {
  if (!isKeyboardActive) return;
  engine::Vec2 position;
  // DetectPress may hide the keyboard within this call, which is why isKeyboardActive and isHiding
  // are tested again below.
  if (!isHiding && PressBegan(&position)) DetectPress(position);
  Keyboard* board = keyboard.get();
  // The caret keeper: a field that lost its focus to a key gets it back, caret and all.
  if (isKeyboardActive && board && !board->isOnPaste && !isHiding && currentFocusedInput) {
    // Time adds up only while the conditions above hold, and it runs whether or not the field has
    // focus. A field that loses focus when the timer stands at 1.4 s therefore gets it back about
    // 0.1 s later, and 1.5 s is about the longest wait.
    _focusTimer += engine::Time::deltaTime();
    if (_focusTimer >= kCaretKeeperSeconds) {
      _focusTimer = 0.0f;
      InputField* field = currentFocusedInput.get();
      if (!field->isFocused()) {
        // Read before the activation and written back after it, so the user goes on typing at the
        // same place even if activating moves the caret.
        const int caret = field->caretPosition();
        field->ActivateInputField();
        field->SetCaretPosition(caret);
      }
    }
  }
}

void KeyboardManager::DetectPress(engine::Vec2 screenPosition) {
  auto* events = engine::ui::UISystem::Current();
  if (!events) return;
  const std::vector<engine::ui::RaycastResult> hits = events->RaycastAll(screenPosition);
  Keyboard* board = keyboard.get();
  auto objectOf = [](const auto* component) -> const engine::SceneObject* {
    return component ? &component->object() : nullptr;
  };
  // Tested before the panel: for a button lying inside the panel, the next branch would hide it
  // before its click is handled.
  if (board && IsHit(hits, objectOf(board->pasteButton.get()))) return;  // the button handles it
  if (board && IsHit(hits, objectOf(board->keyboardPanel.get()))) {
    board->HidePasteButton();  // the key then does its work
    return;
  }
  if (!IsHit(hits, objectOf(phoneInputField.get())) && !IsHit(hits, objectOf(codeInputField.get()))) {
    HideKeyboard();
    return;
  }
  // Reached when the press landed on one of the two fields while the keyboard is up.
  isSwitchingInput = true;
  StartRoutine(ClearSwitchingNextFrame());
}

engine::Routine KeyboardManager::ClearSwitchingNextFrame() {
  co_await engine::NextFrame();
  isSwitchingInput = false;
}

void KeyboardManager::StartLongPressCheck() {
  // A new press first cancels the timer of the previous one, so at most one check runs.
  StopLongPressCheck();
  isCheckLongPress = true;
  _longPress = StartRoutine(LongPressCheck());
}

void KeyboardManager::StopLongPressCheck() {
  if (_longPress.IsRunning()) StopRoutine(_longPress);
  _longPress = {};
  isCheckLongPress = false;
}

// Gets past the wait only if nothing stopped it: a release after 0.3 s ends the routine before the
// 0.5 s are over and no button appears.
engine::Routine KeyboardManager::LongPressCheck() {
  co_await engine::Seconds(kLongPressSeconds);
  if (ClipboardManager::GetClipboardText())
    if (Keyboard* board = keyboard.get()) board->ShowPasteButton();
  isCheckLongPress = false;
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::KeyboardManager, "KeyboardManager") {
  using orvo::shell::KeyboardManager;
  t.Base<engine::Behaviour>();
  t.Field("phoneInputField", &KeyboardManager::phoneInputField);
  t.Field("codeInputField", &KeyboardManager::codeInputField);
  t.Field("keyboard", &KeyboardManager::keyboard);
}
