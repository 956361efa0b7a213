#pragma once
// A text that puts a string on the clipboard when it is held for one second, once per hold.
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Text.h"

namespace orvo::shell {

class TextCopyExtend : public engine::ui::Text, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
 public:
  static constexpr float HoldSeconds = 1.0f;

  float pressedTime = 0;
  bool isDown = false;
  std::string copyString;  // set by the owner

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;

 private:
  engine::Routine CountPress();
  engine::RoutineHandle pressCount_;
};

}  // namespace orvo::shell
