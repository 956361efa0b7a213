#pragma once
// The one tip panel: shows a text for a while, then hides itself. A new tip replaces the text and
// starts the full stay again.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "services/floating/GroupDisplay.h"

namespace engine::ui {
class Text;
}

namespace orvo::services {

class FloatingWindow : public Dox44::Utils::BehaviourSingleton<FloatingWindow> {
 public:
  static constexpr const char* kNotOpenYet = "功能暂未开放";
  float _waitTime = 0.5f;
  engine::Ref<engine::ui::Text> _textTip;
  engine::Ref<GroupDisplay> _display;

  void HandleAwake() override {}
  void Show(const std::string& text);
  void Show(const std::string& text, float duration);
  void Test() { Show(kNotOpenYet); }

 private:
  void ShowTip(const std::string& text);
  engine::Routine WaitAndHide();
  bool _isUseSetTime = false;
  float _setWaitTime = 0;
  engine::RoutineHandle _wait;
};

}  // namespace orvo::services
