/*
 * Slides a panel of keys in and out and edits the text of one target field. SetTargetInputField
 * chooses the field and its length limit; keys and paste both go through HandleInput, which lets
 * InsertAtCaret compute the new text and caret, while backspace goes through HandleDelete. Edits
 * are made on decoded code points and encoded again afterwards, so a multi-byte character is
 * inserted or removed whole. Slide runs both directions of the animation and keeps its handle in
 * _animation, so a new slide replaces the running one.
 */
#include "shell/login/Keyboard.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Unicode.h"
#include "shell/android/ClipboardManager.h"

namespace orvo::shell {
namespace {

using engine::ui::InputField;

constexpr double kShowFadeSeconds = 0.15;
constexpr double kHideFadeSeconds = 0.1;

// Null when no canvas lies above the object; otherwise the root canvas supplies the camera, even
// for an object in a nested one.
engine::Camera* EventCameraOf(const engine::SceneObject& object) {
  auto* canvas = object.GetComponentInParent<engine::ui::Canvas>();
  return canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
}

}  // namespace

KeyboardEdit InsertAtCaret(const std::string& text, int caret, const std::string& value, int maxLength) {
  std::u32string points = engine::ui::DecodeUtf8(text);
  const std::u32string inserted = engine::ui::DecodeUtf8(value);
  // The clamp is needed because inserting past the end of a string throws, and the field's caret
  // may not match this text.
  const size_t at = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(points.size())));
  points.insert(at, inserted);
  // A negative maxLength means no limit. With limit 4, "9" at caret 2 of "1234" gives "12934", cut
  // to "1293" with caret 3; at caret 4 the new character itself is cut and the text stays "1234".
  if (maxLength >= 0 && points.size() > static_cast<size_t>(maxLength))
    points.resize(static_cast<size_t>(maxLength));
  KeyboardEdit edit;
  edit.text = engine::ui::EncodeUtf8(points);
  edit.caret = static_cast<int>(std::min(at + inserted.size(), points.size()));
  return edit;
}

std::string Keyboard::FilterPastedContent(const std::string& text,
                                          engine::ui::InputFieldModel::ContentType type) {
  using Type = engine::ui::InputFieldModel::ContentType;
  // The tests look at single bytes. The bytes of a multi-byte UTF-8 character all lie outside the
  // ASCII ranges, so such a character is dropped whole.
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::string kept;
  switch (type) {
    case Type::IntegerNumber:
      for (char c : text)
        if (isDigit(c)) kept += c;
      return kept;
    case Type::DecimalNumber: {
      bool dot = false;
      for (char c : text) {
        if (isDigit(c)) {
          // The first dot of the pasted text is kept and later ones are dropped: "1.2.3" becomes
          // "1.23".
          kept += c;
        } else if (c == '.' && !dot) {
          kept += c;
          dot = true;
        }
      }
      return kept;
    }
    case Type::Alphanumeric:
      for (char c : text)
        if (isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) kept += c;
      return kept;
    default:
      return text;
  }
}

engine::ui::RectTransform* Keyboard::Panel() const { return keyboardPanel.get(); }

bool Keyboard::IsKeyboardActive() const {
  auto* panel = Panel();
  return panel && panel->object().activeSelf();
}

void Keyboard::SetPanelActive(bool active) {
  if (auto* panel = Panel()) panel->object().SetActive(active);
}

void Keyboard::Awake() {
  using Click = engine::Delegate<void()>;
  // A group assigned beforehand wins; otherwise the one on the panel itself is used, and without
  // either the panel slides with no fade.
  if (!panelGroup && Panel()) panelGroup = Panel()->object().GetComponent<engine::ui::CanvasGroup>();
  for (const auto& key : keyButtons) {
    engine::ui::Button* button = key.get();
    if (!button) continue;
    engine::Ref<engine::ui::Button> keyRef(button);
    button->onClick.AddListener(Click([this, keyRef] {
      engine::ui::Button* pressed = keyRef.get();
      if (!pressed) return;
      // The label is read at the press, not here in Awake, so a key whose label changes types its
      // new text. A key without a label inserts an empty string.
      auto* label = pressed->GetComponentInChildren<engine::ui::Text>(true);
      HandleKeyPress(label ? label->text : std::string());
    }));
  }
  if (auto* button = backspaceButton.get())
    button->onClick.AddListener(Click::Bind(this, &Keyboard::OnBackspaceClicked));
  if (auto* button = enterButton.get())
    button->onClick.AddListener(Click::Bind(this, &Keyboard::OnEnterClicked));
  if (auto* button = pasteButton.get())
    button->onClick.AddListener(Click::Bind(this, &Keyboard::OnPasteButtonClicked));
  // This is the state in which HideKeyboard ends, so the first ShowKeyboard slides and fades in
  // like later ones.
  if (auto* panel = Panel()) panel->SetAnchoredPosition(hiddenPosition);
  if (auto* group = panelGroup.get()) group->alpha = 0.0f;
  HidePasteButton();
  SetPanelActive(false);
}

void Keyboard::OnDestroy() { StopAnimation(); }

void Keyboard::StopAnimation() {
  if (_animation.IsActive()) _animation.Kill(false);
  _animation = {};
}

void Keyboard::Slide(engine::Vec2 to, float seconds, engine::tween::Ease ease, float alpha,
                     double fadeSeconds, void (*onDone)(Keyboard&)) {
  // Stopping the old slide first keeps two sequences from moving the panel at once, as when a show
  // comes during a hide. Without a panel the method ends before onDone can run.
  StopAnimation();
  auto* panel = Panel();
  if (!panel) return;
  engine::tween::Sequence& slide = engine::tween::TweenSystem::Manager().CreateSequence();
  slide.Append(engine::tween::AnchorMove(*panel, to, seconds).SetEase(ease));
  // Joined, the fade runs beside the move. With the default durations it is the shorter one (0.15
  // against 0.3 on show), so the move decides when onDone is called.
  if (auto* group = panelGroup.get()) slide.Join(engine::tween::FadeTo(*group, alpha, fadeSeconds));
  engine::Ref<Keyboard> self(this);
  // onDone is a plain function pointer: the callers' lambdas capture nothing and receive the
  // keyboard as an argument once it is known to exist.
  slide.OnComplete([self, onDone] {
    if (Keyboard* keyboard = self.get()) onDone(*keyboard);
  });
  slide.SetTarget(this, [self] { return static_cast<bool>(self); });
  _animation = slide;
}

void Keyboard::ShowKeyboard() {
  // The panel must be active before the slide, or the motion would not be seen.
  SetPanelActive(true);
  Slide(showPosition, showDuration, showEase, 1.0f, kShowFadeSeconds, [](Keyboard& keyboard) {
    if (keyboard._currentInput && keyboard.isActiveAndEnabled())
      keyboard.StartRoutine(keyboard.ActivateTargetNextFrame());
  });
}

engine::Routine Keyboard::ActivateTargetNextFrame() {
  co_await engine::NextFrame();
  // The target is read after the wait, since it may have changed or gone during that frame.
  InputField* field = _currentInput.get();
  if (!field) co_return;
  if (!field->isFocused()) field->ActivateInputField();
  OnInputFieldChanged.Invoke(field);
}

void Keyboard::HideKeyboard() {
  HidePasteButton();
  // The panel stays active until the slide ends, then it is switched off and the field loses its
  // input. _currentInput is kept, so the next ShowKeyboard activates the same field again.
  Slide(hiddenPosition, hideDuration, hideEase, 0.0f, kHideFadeSeconds, [](Keyboard& keyboard) {
    keyboard.SetPanelActive(false);
    if (InputField* field = keyboard._currentInput.get()) field->DeactivateInputField();
  });
}

void Keyboard::SetTargetInputField(InputField* field, int maxLength) {
  // Deactivating and selecting fields can raise events that lead back here; _isSwitching turns
  // such nested calls away. Passing the current field again changes nothing, not even its length
  // limit.
  if (_isSwitching || !field || field == _currentInput.get()) return;
  if (!IsKeyboardActive()) SetPanelActive(true);
  HidePasteButton();
  _isSwitching = true;
  engine::Ref<InputField> old = _currentInput;
  // Target and limit are stored before the old field is deactivated, so code that reacts to that
  // already sees the new target.
  _currentInput = field;
  _maxInputLength = maxLength;
  if (InputField* previous = old.get()) previous->DeactivateInputField();
  if (auto* events = engine::ui::UISystem::Current();
      events && events->currentSelectedGameObject() != &field->object())
    events->SetSelectedGameObject(&field->object());
  if (!field->isFocused()) field->ActivateInputField();
  field->ForceLabelUpdate();
  OnInputFieldChanged.Invoke(field);
  _isSwitching = false;
}

void Keyboard::HandleKeyPress(const std::string& key) {
  if (!_currentInput) return;
  if (onKeyPressed_) onKeyPressed_(key);
  // HandleInput looks up the target again, because the callback may have changed it.
  HandleInput(key);
}

void Keyboard::HandleInput(const std::string& value) {
  InputField* field = _currentInput.get();
  if (!field) return;
  const KeyboardEdit edit = InsertAtCaret(field->text(), field->caretPosition(), value, _maxInputLength);
  field->SetText(edit.text);
  // The caret follows the text, as its new position counts in the new text.
  field->SetCaretPosition(edit.caret);
  field->ForceLabelUpdate();
}

void Keyboard::HandleDelete() {
  InputField* field = _currentInput.get();
  if (!field) return;
  std::u32string points = engine::ui::DecodeUtf8(field->text());
  // A caret beyond the text counts as its end. In "123" with caret 2 the "2" goes, leaving "13"
  // and caret 1; at caret 0 there is nothing before it to delete.
  const int caret = std::min(field->caretPosition(), static_cast<int>(points.size()));
  if (points.empty() || caret <= 0) return;
  points.erase(static_cast<size_t>(caret - 1), 1);
  field->SetText(engine::ui::EncodeUtf8(points));
  field->SetCaretPosition(caret - 1);
}

void Keyboard::OnBackspaceClicked() {
  if (!_currentInput) return;
  if (onBackspacePressed_) onBackspacePressed_();
  HandleDelete();
}

void Keyboard::OnEnterClicked() {
  // Unlike the other keys, Enter works without a target field, and its callback runs before the
  // panel starts to leave.
  if (onEnterPressed_) onEnterPressed_();
  HideKeyboard();
}

void Keyboard::ShowPasteButton() {
  engine::ui::Button* button = pasteButton.get();
  InputField* field = _currentInput.get();
  auto* panel = Panel();
  if (!button || !field || !panel) return;
  auto* pasteRect = dynamic_cast<engine::ui::RectTransform*>(&button->transform());
  // The anchor: the top-right corner of the character at the caret (the last one when the caret lies
  // past the text) at the height of its line's top; the field's own position without any character.
  engine::Vec3 world = field->transform().position();
  if (engine::ui::Text* text = field->textComponent.get()) {
    const engine::ui::TextLayout& layout = text->layout();
    if (layout.characterCount() > 0) {
      // With four characters and the caret at 4, the index becomes 3, the last character.
      const int index = std::clamp(field->caretPosition(), 0, layout.characterCount() - 1);
      const int line = layout.LineOfCharacter(index);
      const engine::Rect box = layout.CharacterRect(index);
      const engine::Vec2 lineTopLeft = text->LineOrigin(line);
      const engine::Vec3 local{lineTopLeft.x + box.x + box.width, lineTopLeft.y, 0.0f};
      world = text->transform().TransformPoint(local);
    }
  }
  engine::Vec2 screen =
      engine::ui::RectTransformUtility::WorldToScreenPoint(EventCameraOf(field->object()), world);
  // The lift is in screen units, so it is added between the two conversions, not to the world
  // position.
  screen.y += kPasteButtonLift;
  engine::Vec3 placed;
  // Each conversion uses the camera of its own object's canvas, as field and panel may sit on
  // different ones. If the point cannot be mapped, the button keeps its previous position and is
  // still shown.
  if (pasteRect && engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                       *panel, screen, EventCameraOf(panel->object()), placed))
    pasteRect->transform().SetPosition(placed);
  isOnPaste = true;
  button->object().SetActive(true);
}

void Keyboard::HidePasteButton() {
  isOnPaste = false;
  if (auto* button = pasteButton.get()) button->object().SetActive(false);
}

void Keyboard::OnPasteButtonClicked() {
  InputField* field = _currentInput.get();
  if (field) {
    if (auto text = ClipboardManager::GetClipboardText())
      HandleInput(FilterPastedContent(*text, field->contentType()));
  }
  // The button goes away even when there was no field or no clipboard text.
  HidePasteButton();
}

}  // namespace orvo::shell

// The target field and its length limit are not registered; they arrive through
// SetTargetInputField.
ENGINE_REGISTER_TYPE(orvo::shell::Keyboard, "Keyboard") {
  using orvo::shell::Keyboard;
  t.Base<engine::Behaviour>();
  t.Field("keyboardPanel", &Keyboard::keyboardPanel);
  t.Field("panelGroup", &Keyboard::panelGroup);
  t.Field("keyButtons", &Keyboard::keyButtons);
  t.Field("backspaceButton", &Keyboard::backspaceButton);
  t.Field("enterButton", &Keyboard::enterButton);
  t.Field("pasteButton", &Keyboard::pasteButton);
  t.Field("showDuration", &Keyboard::showDuration);
  t.Field("hideDuration", &Keyboard::hideDuration);
  t.Field("showEase", &Keyboard::showEase);
  t.Field("hideEase", &Keyboard::hideEase);
  t.Field("hiddenPosition", &Keyboard::hiddenPosition);
  t.Field("showPosition", &Keyboard::showPosition);
  t.Method("ShowKeyboard", &Keyboard::ShowKeyboard);
  t.Method("HideKeyboard", &Keyboard::HideKeyboard);
  t.Method("OnPasteButtonClicked", &Keyboard::OnPasteButtonClicked);
}
