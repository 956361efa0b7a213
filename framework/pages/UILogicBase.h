#pragma once
// Base of every page: the page hooks the page system calls, the widget operations on named nodes, the
// listener bookkeeping (every listener a page adds through its add operations is recorded by node name
// and kind and removed again when the page closes) and the page's sound routines.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ListenerEvent.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"
#include "framework/pages/TemplateLogicBase.h"
#include "framework/pages/TouchEventCom.h"

namespace engine::ui {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine::ui

namespace OrvoFramework {

using UIArgs = std::vector<std::any>;

class UILogicBase : public TemplateLogicBase {
 public:
  enum class ListenType : int32_t {
    Click = 0,
    Slider = 1,
    Scrollbar = 2,
    ScrollRectValueChange = 3,
    Toggle = 4,
    InputField = 5,
    InputFieldEndEditor = 6,
    DropdownSelect = 7,
    OnPointerDown = 8,
    OnPointerUp = 9,
    OnBeginDrag = 10,
    OnDrag = 11,
    OnPointerEnter = 12,
    OnPointerExit = 13,
    OnSelect = 14,
    OnDeSelect = 15,
  };
  static const char* NameOf(ListenType type);

  using Action = engine::Delegate<void()>;
  template <class T>
  using ActionOf = engine::Delegate<void(T)>;

  // One recorded listener: the widget (or relay) it was added to, held weakly, and what removing it does.
  struct ListenerRecord {
    engine::Ref<engine::Object> widget;
    std::function<void()> removeAndRaise;
  };
  using NodeMap = std::map<std::string, std::map<ListenType, ListenerRecord>>;

  // The gate that page sequences read before they begin.
  bool StartTask() const { return startTask_; }
  void SetStartTask(bool task) { startTask_ = task; }

  // Page hooks. Overrides call the base hook.
  virtual void OnInit();
  virtual void OnOpen(const UIArgs& args);
  virtual void OnUpdate() {}
  virtual void OnClose();

  // Widgets of named nodes. A missing node or widget reads as the neutral value and ignores writes.
  void SetLocalPos(const std::string& name, engine::Vec2 position);
  engine::Vec2 GetLocalPos(const std::string& name) const;
  engine::ui::RectTransform* GetParent(const std::string& name) const;
  void SetParent(const std::string& name, engine::ui::RectTransform* parent);
  std::string GetChildText(const std::string& name) const;
  void SetChildText(const std::string& name, const std::string& text);
  static void SetChildText(engine::SceneObject* object, const std::string& text);
  std::string GetLabelText(const std::string& name) const;
  void SetLabelText(const std::string& name, const std::string& text);
  void SetLabelColor(const std::string& name, engine::Color color);
  std::string GetInputFieldText(const std::string& name) const;
  void SetInputFieldText(const std::string& name, const std::string& text);
  bool GetButtonClickEnable(const std::string& name) const;
  void SetButtonClickEnable(const std::string& name, bool enable);
  bool GetButtonInteractable(const std::string& name) const;
  void SetButtonInteractable(const std::string& name, bool interactable);
  bool GetToggleClickEnable(const std::string& name) const;
  void SetToggleClickEnable(const std::string& name, bool enable);
  bool GetToggleIsOn(const std::string& name) const;
  void SetToggleIsOn(const std::string& name, bool isOn);
  float GetSliderValue(const std::string& name) const;
  void SetSliderValue(const std::string& name, float value);
  void SetImageSprite(const std::string& name, std::shared_ptr<engine::ui::Sprite> sprite = nullptr);
  static void SetImageSprite(engine::ui::Image* image, std::shared_ptr<engine::ui::Sprite> sprite = nullptr);
  void SetImageNativeSize(const std::string& name);
  void SetImageFillAmount(const std::string& name, float amount);
  float GetImageFillAmount(const std::string& name) const;
  void DoImageFillAmount(const std::string& name, float target, float duration, std::function<void()> onComplete = {});
  engine::Color GetImageColor(const std::string& name) const;
  void SetImageColor(const std::string& name, engine::Color color);

  // Listener add operations.
  void AddButtonClick(const std::string& name, Action action, bool replace = false);
  void AddSliderOnValueChanger(const std::string& name, ActionOf<float> action);
  void AddScrollbarOnValueChange(const std::string& name, ActionOf<float> action);
  void AddScrollViewOnValueChange(const std::string& name, ActionOf<engine::Vec2> action);
  void AddToggleOnValueChange(const std::string& name, ActionOf<bool> action);
  void AddInputFieldOnValueChange(const std::string& name, ActionOf<std::string> action);
  void AddInputFieldEndEdit(const std::string& name, ActionOf<std::string> action);
  void AddDropdownOnValueChange(const std::string& name, ActionOf<int> action);
  void AddOnPointerDown(const std::string& name, TouchAction action);
  void AddOnPointerUp(const std::string& name, TouchAction action);
  void AddOnBeginDrag(const std::string& name, TouchAction action);
  void AddOnDrag(const std::string& name, TouchAction action);
  void AddOnEndDrag(const std::string& name, TouchAction action);
  void AddOnPointerEnter(const std::string& name, TouchAction action);
  void AddOnPointerExit(const std::string& name, TouchAction action);
  void AddSelect(const std::string& name, TouchAction action);
  void AddDeSelect(const std::string& name, TouchAction action);

  // Removes the node's recorded button click (the click map only): the code-added click actions go, the
  // click is raised once for the template's own listeners, and the kind can be added again.
  void RemoveListener(const std::string& name, ListenType type);
  // Run by the base OnClose: every record of the eight maps, in their order.
  void RemoveAllListeners();

  // The page's sound routines, run on the page itself.
  engine::Routine PlayAndWaitAudioClip(std::string clipName);
  engine::Routine PlaySingleSoundAudioClip(std::string clipName, bool loop = false);
  engine::Routine PlayMultipleSoundAudioClip(std::string clipName, bool loop = false);
  engine::Routine PlayMultipleAndWaitAudioClip(std::string clipName);

  // The eight maps, in the order they are cleared.
  NodeMap ListenerMap;
  NodeMap ListenerFloatMap;
  NodeMap ListenerBoolMap;
  NodeMap ListenerStringMap;
  NodeMap ListenerIntMap;
  NodeMap ListenerVector2Map;
  NodeMap ListenerPointerEventDataMap;
  NodeMap ListenerBaseEventDataMap;

 private:
  // Records `record` under the node and kind; refuses (logging) when the kind is already recorded.
  bool Record(NodeMap& map, const std::string& name, ListenType type, ListenerRecord record);
  template <class... A>
  void AddWidgetListener(NodeMap& map, engine::Object* widget, engine::ListenerEvent<A...>* event,
                         const std::string& name, ListenType type, engine::Delegate<void(A...)> action,
                         std::tuple<A...> raiseValue);
  void AddTouchListener(NodeMap& map, const std::string& name, ListenType type, TouchAction action,
                        void (TouchEventCom::*add)(TouchAction));

  bool startTask_ = true;
};

}  // namespace OrvoFramework
