/*
 * Gives page code access to widgets by node name and keeps track of the listeners it attaches. The
 * getters and setters look the component up on each call and quietly fall back when it is absent,
 * while the listener adds log an error instead. An add uses one of eight maps, chosen by the kind
 * of value the event carries, stores a record whose closure undoes the add, and hooks the action
 * to the event. The base OnClose runs those closures, which clear the event and then raise it
 * once, so whatever still listens must cope with a call while the page is closing.
 */
#include "framework/pages/UILogicBase.h"

#include <tuple>

#include "engine/core/TypeBuilder.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/Log.h"
#include "framework/sound/Sound.h"

namespace OrvoFramework {

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

const char* UILogicBase::NameOf(ListenType type) {
  switch (type) {
    case ListenType::Click: return "Click";
    case ListenType::Slider: return "Slider";
    case ListenType::Scrollbar: return "Scrollbar";
    case ListenType::ScrollRectValueChange: return "ScrollRectValueChange";
    case ListenType::Toggle: return "Toggle";
    case ListenType::InputField: return "InputField";
    case ListenType::InputFieldEndEditor: return "InputFieldEndEditor";
    case ListenType::DropdownSelect: return "DropdownSelect";
    case ListenType::OnPointerDown: return "OnPointerDown";
    case ListenType::OnPointerUp: return "OnPointerUp";
    case ListenType::OnBeginDrag: return "OnBeginDrag";
    case ListenType::OnDrag: return "OnDrag";
    case ListenType::OnPointerEnter: return "OnPointerEnter";
    case ListenType::OnPointerExit: return "OnPointerExit";
    case ListenType::OnSelect: return "OnSelect";
    case ListenType::OnDeSelect: return "OnDeSelect";
  }
  // The enum has a fixed int32_t base, so a cast number outside 0 to 15 is a legal value and ends
  // up here.
  return "";
}

// An override that skips this base hook also skips SetVariables.
void UILogicBase::OnInit() { SetVariables(); }

void UILogicBase::OnOpen(const UIArgs&) {}

// An override that leaves out this call keeps its records, and Record would then refuse the same
// kinds when the page adds them again on its next opening.
void UILogicBase::OnClose() { RemoveAllListeners(); }

// ---- widgets ----

void UILogicBase::SetLocalPos(const std::string& name, engine::Vec2 position) {
  // The position is the anchored one, measured from the rect's anchors, although the name says
  // local.
  if (auto* rect = GetVariableComponent<RectTransform>(name)) rect->SetAnchoredPosition(position);
}

engine::Vec2 UILogicBase::GetLocalPos(const std::string& name) const {
  auto* rect = GetVariableComponent<RectTransform>(name);
  // A missing node reads as (0, 0), which a caller cannot tell from a rect that really sits there.
  return rect != nullptr ? rect->anchoredPosition() : engine::Vec2(0, 0);
}

RectTransform* UILogicBase::GetParent(const std::string& name) const {
  engine::SceneObject* node = GetVariable(name);
  // Null covers three cases: no such node, a node without a parent, and a parent that has no
  // RectTransform.
  return node != nullptr && node->parent() != nullptr ? node->parent()->GetComponent<RectTransform>() : nullptr;
}

void UILogicBase::SetParent(const std::string& name, RectTransform* parent) {
  // A null parent is not ignored: it is handed on as a null scene object.
  if (engine::SceneObject* node = GetVariable(name)) node->SetParent(parent ? parent->sceneObject() : nullptr, true);
}

std::string UILogicBase::GetChildText(const std::string& name) const {
  engine::SceneObject* node = GetVariable(name);
  Text* text = node != nullptr ? node->GetComponentInChildren<Text>(false) : nullptr;
  return text != nullptr ? text->text : std::string();
}

// The lookup result is passed on unchecked, because the overload below accepts null.
void UILogicBase::SetChildText(const std::string& name, const std::string& text) { SetChildText(GetVariable(name), text); }

void UILogicBase::SetChildText(engine::SceneObject* object, const std::string& text) {
  Text* label = object != nullptr ? object->GetComponentInChildren<Text>(false) : nullptr;
  if (label != nullptr) label->text = text;
}

std::string UILogicBase::GetLabelText(const std::string& name) const {
  auto* label = GetVariableComponent<Text>(name);
  return label != nullptr ? label->text : std::string();
}

void UILogicBase::SetLabelText(const std::string& name, const std::string& text) {
  if (auto* label = GetVariableComponent<Text>(name)) label->text = text;
}

void UILogicBase::SetLabelColor(const std::string& name, engine::Color color) {
  if (auto* label = GetVariableComponent<Text>(name)) label->color = color;
}

std::string UILogicBase::GetInputFieldText(const std::string& name) const {
  auto* field = GetVariableComponent<engine::ui::InputField>(name);
  return field != nullptr ? field->text() : std::string();
}

void UILogicBase::SetInputFieldText(const std::string& name, const std::string& text) {
  if (auto* field = GetVariableComponent<engine::ui::InputField>(name)) field->SetText(text);
}

bool UILogicBase::GetButtonClickEnable(const std::string& name) const {
  auto* button = GetVariableComponent<Button>(name);
  // Reads the target graphic's raycast flag, not the button's interactable flag, so the two button
  // switches are independent: a button can be interactable and still report false here. A button
  // without a target graphic also reads false.
  return button != nullptr && button->targetGraphic && button->targetGraphic->raycastTarget;
}

void UILogicBase::SetButtonClickEnable(const std::string& name, bool enable) {
  auto* button = GetVariableComponent<Button>(name);
  // Without a target graphic there is nowhere to keep the flag, so the write is dropped and the
  // getter goes on giving false.
  if (button != nullptr && button->targetGraphic) button->targetGraphic->raycastTarget = enable;
}

bool UILogicBase::GetButtonInteractable(const std::string& name) const {
  auto* button = GetVariableComponent<Button>(name);
  return button != nullptr && button->interactable;
}

void UILogicBase::SetButtonInteractable(const std::string& name, bool interactable) {
  if (auto* button = GetVariableComponent<Button>(name)) button->interactable = interactable;
}

bool UILogicBase::GetToggleClickEnable(const std::string& name) const {
  auto* toggle = GetVariableComponent<engine::ui::Toggle>(name);
  // For a toggle, click enable is the interactable flag itself, unlike the button pair above,
  // which goes through the raycast flag.
  return toggle != nullptr && toggle->interactable;
}

void UILogicBase::SetToggleClickEnable(const std::string& name, bool enable) {
  if (auto* toggle = GetVariableComponent<engine::ui::Toggle>(name)) toggle->interactable = enable;
}

bool UILogicBase::GetToggleIsOn(const std::string& name) const {
  auto* toggle = GetVariableComponent<engine::ui::Toggle>(name);
  return toggle != nullptr && toggle->isOn();
}

void UILogicBase::SetToggleIsOn(const std::string& name, bool isOn) {
  if (auto* toggle = GetVariableComponent<engine::ui::Toggle>(name)) toggle->SetIsOn(isOn);
}

float UILogicBase::GetSliderValue(const std::string& name) const {
  auto* slider = GetVariableComponent<engine::ui::Slider>(name);
  return slider != nullptr ? slider->value() : 0.0f;
}

void UILogicBase::SetSliderValue(const std::string& name, float value) {
  if (auto* slider = GetVariableComponent<engine::ui::Slider>(name)) slider->SetValue(value);
}

void UILogicBase::SetImageSprite(const std::string& name, std::shared_ptr<engine::ui::Sprite> sprite) {
  // The sprite defaults to null in the declaration, so a call with the name alone clears the
  // image's sprite.
  SetImageSprite(GetVariableComponent<Image>(name), std::move(sprite));
}

void UILogicBase::SetImageSprite(Image* image, std::shared_ptr<engine::ui::Sprite> sprite) {
  if (image != nullptr) image->sprite = std::move(sprite);
}

void UILogicBase::SetImageNativeSize(const std::string& name) {
  if (auto* image = GetVariableComponent<Image>(name)) image->SetNativeSize();
}

void UILogicBase::SetImageFillAmount(const std::string& name, float amount) {
  if (auto* image = GetVariableComponent<Image>(name)) image->SetFillAmount(amount);
}

float UILogicBase::GetImageFillAmount(const std::string& name) const {
  auto* image = GetVariableComponent<Image>(name);
  return image != nullptr ? image->fillAmount() : 0.0f;
}

void UILogicBase::DoImageFillAmount(const std::string& name, float target, float duration,
                                    std::function<void()> onComplete) {
  auto* image = GetVariableComponent<Image>(name);
  // Nothing is animated here and onComplete is not called, so a sequence that continues from the
  // callback needs the image to exist.
  if (image == nullptr) return;
  auto& tween = engine::tween::FillTo(*image, target, duration);
  if (onComplete) tween.OnComplete(std::move(onComplete));
}

engine::Color UILogicBase::GetImageColor(const std::string& name) const {
  auto* image = GetVariableComponent<Image>(name);
  // The neutral colour is white rather than a zeroed colour.
  return image != nullptr ? image->color : engine::Color::White();
}

void UILogicBase::SetImageColor(const std::string& name, engine::Color color) {
  if (auto* image = GetVariableComponent<Image>(name)) image->color = color;
}

// ---- listeners ----

bool UILogicBase::Record(NodeMap& map, const std::string& name, ListenType type, ListenerRecord record) {
  auto& inner = map[name];
  // One record is allowed for each node and kind within a map. The test comes before emplace
  // because emplace would keep the old record without a word, and the caller needs the false
  // result to know that its listener was refused.
  if (inner.count(type) != 0) {
    Log::Error("Listen type{0} is exist in node{1}", NameOf(type), name);
    return false;
  }
  inner.emplace(type, std::move(record));
  return true;
}

// Shared path of the widget adds: check the widget, build the closure that undoes the add, record
// it, then hook the action. The value in raiseValue is what the event is raised with when the
// record is removed.
template <class... A>
void UILogicBase::AddWidgetListener(NodeMap& map, engine::Object* widget, engine::ListenerEvent<A...>* event,
                                    const std::string& name, ListenType type, engine::Delegate<void(A...)> action,
                                    std::tuple<A...> raiseValue) {
  // Callers pass a null event together with a null widget, since they may not take a member's
  // address through a null pointer.
  if (widget == nullptr || event == nullptr) {
    Log::Error("Node {0} has no widget for {1}", name, NameOf(type));
    return;
  }
  engine::Ref<engine::Object> ref(widget);
  // The closure holds a raw pointer to an event inside the widget, so that pointer is valid just
  // as long as the weak reference is. This is why the reference is tested before the event is
  // touched.
  ListenerRecord record{ref, [ref, event, raiseValue] {
                          // The widget may have gone before the page closes.
                          if (!ref) return;
                          // This clears the event as a whole, not just the action of this record.
                          event->RemoveAllListeners();
                          // The tuple is spread into the call's arguments: {0.0f} for a slider
                          // becomes Invoke(0.0f), and the empty tuple of a click becomes Invoke().
                          std::apply([event](const A&... values) { event->Invoke(values...); }, raiseValue);
                        }};
  // Recording comes before hooking, so a refused duplicate leaves the event as it was: of two
  // slider adds on one node, the second is logged and its action never runs.
  if (!Record(map, name, type, std::move(record))) return;
  event->AddListener(std::move(action));
}

void UILogicBase::AddButtonClick(const std::string& name, Action action, bool replace) {
  auto* button = GetVariableComponent<Button>(name);
  // Without this step a second click add on the same node would be refused as a duplicate. The
  // removal raises the old click event once before the new action is hooked, so the new action
  // does not see that call.
  if (replace) RemoveListener(name, ListenType::Click);
  AddWidgetListener<>(ListenerMap, button, button ? &button->onClick : nullptr, name, ListenType::Click,
                      std::move(action), {});
}

// Sliders and scrollbars share the float map, and the kind in the inner key keeps them apart on
// one node. On removal the event is raised with 0, whatever the slider's value is at that time.
void UILogicBase::AddSliderOnValueChanger(const std::string& name, ActionOf<float> action) {
  auto* slider = GetVariableComponent<engine::ui::Slider>(name);
  AddWidgetListener<float>(ListenerFloatMap, slider, slider ? &slider->onValueChanged : nullptr, name,
                           ListenType::Slider, std::move(action), {0.0f});
}

void UILogicBase::AddScrollbarOnValueChange(const std::string& name, ActionOf<float> action) {
  auto* bar = GetVariableComponent<engine::ui::Scrollbar>(name);
  AddWidgetListener<float>(ListenerFloatMap, bar, bar ? &bar->onValueChanged : nullptr, name, ListenType::Scrollbar,
                           std::move(action), {0.0f});
}

// Removal raises the event with (0, 0), not with the current scroll position.
void UILogicBase::AddScrollViewOnValueChange(const std::string& name, ActionOf<engine::Vec2> action) {
  auto* view = GetVariableComponent<engine::ui::ScrollRect>(name);
  AddWidgetListener<engine::Vec2>(ListenerVector2Map, view, view ? &view->onValueChanged : nullptr, name,
                                  ListenType::ScrollRectValueChange, std::move(action), {engine::Vec2(0, 0)});
}

// Removal raises the event with false even when the toggle is on.
void UILogicBase::AddToggleOnValueChange(const std::string& name, ActionOf<bool> action) {
  auto* toggle = GetVariableComponent<engine::ui::Toggle>(name);
  AddWidgetListener<bool>(ListenerBoolMap, toggle, toggle ? &toggle->onValueChanged : nullptr, name,
                          ListenType::Toggle, std::move(action), {false});
}

// Typing and end of editing are two events of one field and two kinds in the same map, so a page
// can listen to both on one node, and each record clears its own event.
void UILogicBase::AddInputFieldOnValueChange(const std::string& name, ActionOf<std::string> action) {
  auto* field = GetVariableComponent<engine::ui::InputField>(name);
  AddWidgetListener<std::string>(ListenerStringMap, field, field ? &field->onValueChanged : nullptr, name,
                                 ListenType::InputField, std::move(action), {std::string()});
}

void UILogicBase::AddInputFieldEndEdit(const std::string& name, ActionOf<std::string> action) {
  auto* field = GetVariableComponent<engine::ui::InputField>(name);
  AddWidgetListener<std::string>(ListenerStringMap, field, field ? &field->onEndEdit : nullptr, name,
                                 ListenType::InputFieldEndEditor, std::move(action), {std::string()});
}

// Removal raises the event with index 0, whatever option is selected.
void UILogicBase::AddDropdownOnValueChange(const std::string& name, ActionOf<int> action) {
  auto* dropdown = GetVariableComponent<engine::ui::Dropdown>(name);
  AddWidgetListener<int>(ListenerIntMap, dropdown, dropdown ? &dropdown->onValueChanged : nullptr, name,
                         ListenType::DropdownSelect, std::move(action), {0});
}

void UILogicBase::AddTouchListener(NodeMap& map, const std::string& name, ListenType type, TouchAction action,
                                   void (TouchEventCom::*add)(TouchAction)) {
  // The relay is added to the node on demand, so a template need not carry one. Null here means
  // that none could be found or added.
  auto* relay = GetOrAddVariableComponent<TouchEventCom>(name);
  if (relay == nullptr) {
    Log::Error("Node {0} has no widget for {1}", name, NameOf(type));
    return;
  }
  engine::Ref<TouchEventCom> ref(relay);
  // The closure names no kind: it clears and invokes the relay as a whole. With pointer down and
  // pointer up both recorded on one node, closing the page does this twice on the same relay.
  Record(map, name, type, ListenerRecord{engine::Ref<engine::Object>(relay), [ref] {
                                           if (!ref) return;
                                           ref->RemoveAllListeners();
                                           ref->Invoke();
                                         }});
  // Whether or not the kind was recorded before, the relay takes the action.
  (relay->*add)(std::move(action));
}

// The touch adds from here on differ in the map, the recorded kind and the relay method that takes
// the action; the rest is in AddTouchListener.
void UILogicBase::AddOnPointerDown(const std::string& name, TouchAction action) {
  AddTouchListener(ListenerPointerEventDataMap, name, ListenType::OnPointerDown, std::move(action),
                   &TouchEventCom::AddPointerDownListener);
}
void UILogicBase::AddOnPointerUp(const std::string& name, TouchAction action) {
  AddTouchListener(ListenerPointerEventDataMap, name, ListenType::OnPointerUp, std::move(action),
                   &TouchEventCom::AddPointerUpListener);
}
void UILogicBase::AddOnBeginDrag(const std::string& name, TouchAction action) {
  AddTouchListener(ListenerPointerEventDataMap, name, ListenType::OnBeginDrag, std::move(action),
                   &TouchEventCom::AddDragBeginListener);
}
void UILogicBase::AddOnDrag(const std::string& name, TouchAction action) {
  AddTouchListener(ListenerPointerEventDataMap, name, ListenType::OnDrag, std::move(action),
                   &TouchEventCom::AddDragListener);
}
// Recorded under the drag kind: there is no end-of-drag kind.
void UILogicBase::AddOnEndDrag(const std::string& name, TouchAction action) {
  // A node with both a drag and an end-drag listener keeps one record for the two. The later add
  // logs the duplicate, and its action is still handed to the relay.
  AddTouchListener(ListenerPointerEventDataMap, name, ListenType::OnDrag, std::move(action),
                   &TouchEventCom::AddDragEndListener);
}
void UILogicBase::AddOnPointerEnter(const std::string& name, TouchAction action) {
  AddTouchListener(ListenerPointerEventDataMap, name, ListenType::OnPointerEnter, std::move(action),
                   &TouchEventCom::AddPointerEnterListener);
}
void UILogicBase::AddOnPointerExit(const std::string& name, TouchAction action) {
  AddTouchListener(ListenerPointerEventDataMap, name, ListenType::OnPointerExit, std::move(action),
                   &TouchEventCom::AddPointerExitListener);
}
void UILogicBase::AddSelect(const std::string& name, TouchAction action) {
  // Select and deselect go to the base-event map, which is drained last on closing.
  AddTouchListener(ListenerBaseEventDataMap, name, ListenType::OnSelect, std::move(action),
                   &TouchEventCom::AddSelectListener);
}
void UILogicBase::AddDeSelect(const std::string& name, TouchAction action) {
  AddTouchListener(ListenerBaseEventDataMap, name, ListenType::OnDeSelect, std::move(action),
                   &TouchEventCom::AddDeSelectListener);
}

void UILogicBase::RemoveListener(const std::string& name, ListenType type) {
  auto node = ListenerMap.find(name);
  // An unknown node is no error: AddButtonClick with replace set comes through here on its first
  // add as well.
  if (node == ListenerMap.end()) return;
  auto record = node->second.find(type);
  if (record == node->second.end()) return;
  // The record leaves the map before it is run, because raising the click may call page code that
  // adds a click to this node again. With the old entry still in place, Record would refuse that
  // add.
  ListenerRecord removed = std::move(record->second);
  node->second.erase(record);
  removed.removeAndRaise();
}

void UILogicBase::RemoveAllListeners() {
  for (NodeMap* map : {&ListenerMap, &ListenerFloatMap, &ListenerBoolMap, &ListenerStringMap, &ListenerIntMap,
                       &ListenerVector2Map, &ListenerPointerEventDataMap, &ListenerBaseEventDataMap}) {
    // Taken out first: a stored listener raised here may add listeners again.
    NodeMap records;
    // Swapping leaves the member map empty and usable while the loop walks the local copy. An add
    // made during the loop into a map later in the order is drained in this same call; one made
    // into this map or an earlier one stays recorded. For example, a click handler that adds a
    // slider listener has it removed again when the float map's turn comes.
    records.swap(*map);
    for (auto& [name, kinds] : records)
      for (auto& [kind, record] : kinds) record.removeAndRaise();
  }
}

// ---- sound ----

engine::Routine UILogicBase::PlayAndWaitAudioClip(std::string clipName) {
  // The name is taken by value so that the coroutine frame owns it; a reference could dangle once
  // the caller has gone on and the routine is resumed later.
  co_await GameUtility::PlayAndWaitAudioClip(std::move(clipName));
}
engine::Routine UILogicBase::PlaySingleSoundAudioClip(std::string clipName, bool loop) {
  co_await GameUtility::PlaySingleSoundAudioClip(std::move(clipName), loop);
}
engine::Routine UILogicBase::PlayMultipleSoundAudioClip(std::string clipName, bool loop) {
  co_await GameUtility::PlayMultipleSoundAudioClip(std::move(clipName), loop);
}
engine::Routine UILogicBase::PlayMultipleAndWaitAudioClip(std::string clipName) {
  // Awaiting the inner routine means that this one ends after it, so a page can wait on its own
  // routine.
  co_await GameUtility::PlayMultipleAndWaitAudioClip(std::move(clipName));
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::UILogicBase, "OrvoFramework.UILogicBase") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::TemplateLogicBase>();
  // Being abstract keeps this base from counting as a page class itself, so UIComponent opens just
  // its concrete descendants.
  t.Abstract();
}
