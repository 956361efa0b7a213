#pragma once
// The sub-game's pages under the UI root: the control page always on screen (drive buttons, the tool
// button or the aiming joystick, car choice, restart and next level), the car-choice page with one strip
// per car, and the level-pass page with a picture of the level just won; and two small UI helpers.
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture2D.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "foundation/runtime/SafeEvent.h"
#include "subgames/kit/widgets/PressButton.h"
#include "subgames/pestcontrol/scene/PestScene.h"

namespace orvo::pestcontrol {

class PestControlUI : public Dox44::SElement::ElementUI<PestScene> {
 public:
  engine::Ref<kit::PressButton> _moveLeft, _moveRight, _btnUseFunc;
  engine::Ref<engine::ui::Button> _btnChooseCar, _btnRestart, _btnNextLevel;
  engine::Ref<engine::SceneObject> _joyObject;
  engine::Ref<engine::SceneObject> LineGroup;
  PestCarMoveModel* _cardMoveModel = nullptr;

  // The joystick layout (true) or the tool-button layout.
  void OnChangeBtnState(bool bJoy);
  bool UsesJoystick = false;

  void LeftDown();
  void LeftUp();
  void RightDown();
  void RightUp();
  void UseFuncDown();
  void UseFuncUp();
  void ClickChooseCar();
  void ClickRestart();
  void ClickNextLevel();

  void OnInit() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  PestCarMoveModel* MoveModel();
  void SetInput(float value);
  void HideAimLineForRouch();
};

class CarChooseStrip : public engine::Behaviour {
 public:
  Dox44::Utils::SafeEvent<std::shared_ptr<CarItem>> OnChoose;
  engine::Ref<engine::SceneObject> _lockObj, _unlockObj;
  engine::Ref<engine::ui::Button> _btnChoose;
  engine::Ref<engine::ui::Image> _icon;

  const std::shared_ptr<CarItem>& Item() const { return _carItem; }
  void SetEmpty();
  void SetData(std::shared_ptr<CarItem> item);
  // An unlocked car raises OnChoose; a locked one or an empty strip does nothing.
  void ClickChoose();
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<CarItem> _carItem;
};

class CarChooseUI : public Dox44::SElement::ElementUI<PestScene> {
 public:
  std::vector<engine::Ref<CarChooseStrip>> _allStrip;
  engine::Ref<engine::ui::Button> _btnClose;

  // Strip i shows car i; cars beyond the strips are logged and not shown.
  void InitAllStrip();
  // Stores exactly the chosen car as selected (every car, shown or not), switches to it with the cue and
  // closes the page.
  void ChooseCar(std::shared_ptr<CarItem> item);
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Close() { Deactivate(); }
};

class PestLevelPassUI : public Dox44::SElement::ElementUI<PestScene> {
 public:
  static constexpr int kCaptureWidth = 534;
  static constexpr int kCaptureHeight = 300;

  engine::Ref<engine::ui::Image> img;
  engine::Ref<engine::ui::Button> _btnNextLevel;

  // Captures the cameras into the page's picture; the previous capture is let go.
  void UseScreenCapture();
  // Renders every enabled camera without a target of its own once into a target of the rectangle's
  // size, reads it back as RGB, writes it atomically as "/Screenshot.png" in the data folder and returns
  // it; the target is released again. A failed write is logged as an error.
  std::shared_ptr<engine::ui::Texture2D> CaptureCamera(engine::Rect rect);
  void ClickNextLevel();
  void OnEnable() override;
  void OnDisable() override;

  const std::shared_ptr<engine::ui::Texture2D>& capture() const { return _capture; }

 private:
  std::shared_ptr<engine::ui::Texture2D> _capture;
};

// A popup holder that no flow of the sub-game opens.
class ORVOCommonPopup : public Dox44::Utils::BehaviourSingleton<ORVOCommonPopup> {
 public:
  engine::Ref<engine::SceneObject> _content;
  void Start() override;
  void Show();
};

// Keeps an object under the pointer, 15 units in front of the main camera.
class PosUpdate : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Transform> _updateObj;
  void Start() override;
  void Update() override;
};

}  // namespace orvo::pestcontrol
