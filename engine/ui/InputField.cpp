/*
 * Connects an InputFieldModel to the scene: input and selection events go in, and label text and
 * listener events come out. The model owns the text, caret and focus, while this class adds the
 * input method's composition and pushes the result to the label through Refresh. Selection starts
 * the edit, Update feeds it while it is focused, and deselecting or disabling ends it. Return and
 * Escape can also end it inside the model, which Update allows for.
 */
#include "engine/ui/InputField.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace engine::ui {

InputField::InputField() {
  // Refreshes before passing the event on, so listeners find the label already up to date.
  model_.onValueChanged.push_back([this](const std::string& t) {
    Refresh();
    onValueChanged.Invoke(t);
  });
  model_.onEndEdit.push_back([this](const std::string& t) { onEndEdit.Invoke(t); });
}

// The model raises nothing when the filtered text equals the old one, so the refresh here covers
// that case.
void InputField::SetText(const std::string& t) {
  model_.SetText(t);
  Refresh();
}
void InputField::SetTextWithoutNotify(const std::string& t) {
  model_.SetTextWithoutNotify(t);
  Refresh();
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) t->text = model_.DisplayText(model_.isFocused() ? composition_ : "");
  if (Graphic* p = placeholder.get()) p->SetEnabled(model_.text().empty());
}

void InputField::ActivateInputField() {
  // The line mode reaches the model just here, so a changed lineType takes effect at the next
  // activation. MultiLineSubmit counts as single-line for the model, so Return ends the edit.
  model_.SetMultiLine(lineType == LineType::MultiLineNewline);
  if (!model_.isFocused()) model_.Focus();
}

// Ending the edit here after Return already did so raises no second onEndEdit, because the focus
// is gone by then. Leftover composition is dropped and the label redrawn without it.
void InputField::DeactivateInputField() {
  if (model_.isFocused()) model_.EndEdit();
  if (!composition_.empty()) {
    composition_.clear();
    Refresh();
  }
}

void InputField::Type(const std::string& utf8) {
  if (!model_.isFocused()) return;
  model_.Insert(utf8);
}

void InputField::ProcessKey(const std::string& key) {
  if (!model_.isFocused()) return;
  if (key == "Backspace") model_.Backspace();
  else if (key == "Delete") model_.Delete();
  else if (key == "Left") model_.MoveCaretLeft();
  else if (key == "Right") model_.MoveCaretRight();
  else if (key == "Home") model_.MoveCaretToStart();
  else if (key == "End") model_.MoveCaretToEnd();
  else if (key == "Return" || key == "Enter") model_.Submit();
  else if (key == "Escape") model_.EndEdit();
}

void InputField::Update() {
  // Return or Escape drops the focus without going through DeactivateInputField, so leftover
  // composition is cleared here.
  if (!model_.isFocused()) {
    if (!composition_.empty()) {
      composition_.clear();
      Refresh();
    }
    return;
  }
  // Text typed this frame (the input's text channel) goes in before the editing keys.
  if (InputSystem* input = Input::System()) {
    // Works on a copy, so listeners that run during Type cannot disturb the loop.
    const std::vector<std::string> typed = input->frameText();
    for (const std::string& text : typed) Type(text);
    if (input->composition() != composition_) {
      composition_ = input->composition();
      Refresh();
    }
  }
  // Several keys pressed in one frame are handled in this order. Once Return has ended the edit,
  // ProcessKey ignores the rest because the focus is gone.
  for (const char* key : {"Backspace", "Delete", "Left", "Right", "Home", "End", "Return", "Enter", "Escape"})
    if (Input::GetKeyDown(key)) ProcessKey(key);
}

// Activates before raising the event, so onSelect listeners already see a focused field. A field
// that is not interactable still raises onSelect but gains no focus.
void InputField::OnSelect(PointerEventData* e) {
  Selectable::OnSelect(e);
  if (IsInteractable()) ActivateInputField();
  onSelect.Invoke(model_.text());
}

// The edit ends first, so onEndEdit comes before onDeselect.
void InputField::OnDeselect(PointerEventData* e) {
  Selectable::OnDeselect(e);
  DeactivateInputField();
  onDeselect.Invoke(model_.text());
}

// Moves the caret to the clicked character, and does nothing unless the field already has focus.
// The point is converted into the text child's own space, which is where CaretIndexAtLocal
// measures.
void InputField::OnPointerClick(PointerEventData& e) {
  Text* t = textComponent.get();
  if (!model_.isFocused() || !t) return;
  Vec2 local;
  if (RectTransformUtility::ScreenPointToLocalPointInRectangle(t->rectTransform(), e.position, e.pressCamera(), local))
    model_.SetCaret(t->CaretIndexAtLocal(local));
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

ENGINE_REGISTER_TYPE(InputField, "InputField") {
  t.Base<Selectable>();
  t.Field("textComponent", &InputField::textComponent);
  t.Field("placeholder", &InputField::placeholder);
  t.Field("lineType", &InputField::lineType);
  t.Field("onValueChanged", &InputField::onValueChanged);
  t.Field("onEndEdit", &InputField::onEndEdit);
  t.Field("onSelect", &InputField::onSelect);
  t.Field("onDeselect", &InputField::onDeselect);
  // Setting the text through the registered field raises no onValueChanged.
  t.FieldAccessor("text", [](InputField& f, std::string v) { f.SetTextWithoutNotify(v); },
                  [](const InputField& f) { return f.text(); });
  t.FieldAccessor("characterLimit", [](InputField& f, int v) { f.SetCharacterLimit(v); },
                  [](const InputField& f) { return f.characterLimit(); });
  t.FieldAccessor("contentType", [](InputField& f, InputField::ContentType v) { f.SetContentType(v); },
                  [](const InputField& f) { return f.contentType(); });
  t.FieldAccessor("readOnly", [](InputField& f, bool v) { f.SetReadOnly(v); }, [](const InputField& f) { return f.readOnly(); });
  t.Method("ActivateInputField", &InputField::ActivateInputField);
  t.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace engine::ui
