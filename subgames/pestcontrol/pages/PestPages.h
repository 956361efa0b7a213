#pragma once
// The sub-game's pages under the UI root, as the scene flow and the vehicle reach them: the control
// page's layout switch, the car-choice page and the level-pass page with its capture.
#include "foundation/elements/ElementParts.h"
#include "subgames/pestcontrol/scene/PestScene.h"

namespace orvo::pestcontrol {


class PestControlUI : public Dox44::SElement::ElementUI<PestScene> {
 public:
  // The joystick layout (true) or the tool-button layout.
  void OnChangeBtnState(bool useJoystick) { UsesJoystick = useJoystick; }
  bool UsesJoystick = false;
};

class CarChooseUI : public Dox44::SElement::ElementUI<PestScene> {};

class PestLevelPassUI : public Dox44::SElement::ElementUI<PestScene> {
 public:
  // Takes the picture the page shows of the level just won.
  void UseScreenCapture() { ++Captures; }
  int Captures = 0;
};

}  // namespace orvo::pestcontrol
