#pragma once
// A text input over InputFieldModel: selecting it focuses the model, deselecting ends the edit (raising
// onEndEdit once). While focused, Update reads the editing keys ("Backspace", "Delete", "Left", "Right",
// "Home", "End", "Return", "Escape") and the text typed this frame on the engine input's text channel
// (the window's text input feeds it); Type() puts text in directly. Text an input method is still
// composing shows at the caret without being part of the text. The text child shows DisplayText();
// the placeholder shows while the text is empty. Selection and deselection raise onSelect and onDeselect
// with the text, inside the event system's delivery: a press that selects the field reports it in the
// input phase, before any Update of that frame.
#include <string>

#include "engine/core/ListenerEvent.h"
#include "engine/ui/InputFieldModel.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  using ContentType = InputFieldModel::ContentType;
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  LineType lineType = LineType::SingleLine;
  ListenerEvent<std::string> onValueChanged;
  ListenerEvent<std::string> onEndEdit;
  ListenerEvent<std::string> onSelect;
  ListenerEvent<std::string> onDeselect;

  InputField();

  const std::string& text() const { return model_.text(); }
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  int characterLimit() const { return model_.characterLimit(); }
  void SetCharacterLimit(int limit) { model_.SetCharacterLimit(limit); }
  ContentType contentType() const { return model_.contentType(); }
  void SetContentType(ContentType type) {
    model_.SetContentType(type);
    Refresh();
  }
  bool readOnly() const { return model_.readOnly(); }
  void SetReadOnly(bool v) { model_.SetReadOnly(v); }
  int caretPosition() const { return model_.caret(); }
  void SetCaretPosition(int index) { model_.SetCaret(index); }
  bool isFocused() const { return model_.isFocused(); }

  // Focus from code (as a tap would) and its end.
  void ActivateInputField();
  void DeactivateInputField();
  // Typed text at the caret (ignored unless focused).
  void Type(const std::string& utf8);
  // One editing key, by its input name.
  void ProcessKey(const std::string& key);

  InputFieldModel& model() { return model_; }
  // Shows the present text (and placeholder) again.
  void ForceLabelUpdate() { Refresh(); }

  void Update() override;
  void OnSelect(PointerEventData* e) override;
  void OnDeselect(PointerEventData* e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Refresh();
  InputFieldModel model_;
  std::string composition_;  // the input method's text being composed, shown at the caret while focused
};

}  // namespace engine::ui
