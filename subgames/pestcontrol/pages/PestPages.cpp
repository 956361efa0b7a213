/*
 * Runs the sub-game's pages by turning button events into calls on the shared scene context.
 * Listeners are attached in OnEnable and taken off in OnDisable, so a hidden page doesn't react.
 * On the control page, presses become an engine input for the car's move model or a tool action
 * chosen by the type of the current car. The car-choice page refills its strips at each opening,
 * and a strip's choice travels back through its event to the page, which selects the car, switches
 * to it and closes. The level-pass page renders the cameras into a texture for its picture and
 * also saves that as a PNG.
 */
#include "subgames/pestcontrol/pages/PestPages.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/camera/RenderTexture.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/FileLayer.h"
#include "subgames/pestcontrol/audio/PestAudio.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

namespace {
// Builds a delegate from an object and a member function. OnDisable passes a freshly built one to
// remove what OnEnable added, so removal depends on delegates comparing equal by object and
// method, and both calls must name the same pair.
template <class C>
engine::Delegate<void()> Call(C* self, void (C::*method)()) {
  return engine::Delegate<void()>::Bind(self, method);
}
}  // namespace

// Control page.

void PestControlUI::OnInit() { _cardMoveModel = _context && _context->Car ? _context->Car->MoveModel : nullptr; }

PestCarMoveModel* PestControlUI::MoveModel() {
  // The car may initialise after the page: take its model when it is first needed.
  if (!_cardMoveModel && _context && _context->Car) _cardMoveModel = _context->Car->MoveModel;
  // Still null while the scene has no car or the car has no model yet, so the caller has to check.
  // Once found, the pointer is kept and not looked up again.
  return _cardMoveModel;
}

// Overwrites the engine input rather than adding to it, so the last event wins: left down gives 1,
// right down after it gives -1, and letting go of either gives 0. Without a move model the press
// is dropped.
void PestControlUI::SetInput(float value) {
  if (auto* model = MoveModel()) model->SetInputEngine(value);
}
void PestControlUI::LeftDown() { SetInput(1); }
void PestControlUI::LeftUp() { SetInput(0); }
void PestControlUI::RightDown() { SetInput(-1); }
void PestControlUI::RightUp() { SetInput(0); }

// Hides the aim line when the current car is a RouchCar and leaves it alone for other types. Both
// tool handlers call this after the car's action, so a line the action has switched on is off
// again when the handler ends.
void PestControlUI::HideAimLineForRouch() {
  auto* car = _context ? _context->Car.get() : nullptr;
  if (car && car->Model && car->Model->CurrentItem && car->Model->CurrentItem->Data.Type == CarType::RouchCar && LineGroup)
    LineGroup->SetActive(false);
}

void PestControlUI::UseFuncDown() {
  auto* car = _context ? _context->Car.get() : nullptr;
  // The action is picked by the current item's type, so a press before a car has been chosen has
  // nothing to act on and is ignored.
  if (!car || !car->Model || !car->Model->CurrentItem) return;
  PestCarActionDelegate::HandleActionDown(*car, car->Model->CurrentItem->Data.Type);
  HideAimLineForRouch();
}

void PestControlUI::UseFuncUp() {
  auto* car = _context ? _context->Car.get() : nullptr;
  if (!car || !car->Model || !car->Model->CurrentItem) return;
  PestCarActionDelegate::HandleActionUp(*car, car->Model->CurrentItem->Data.Type);
  HideAimLineForRouch();
}

void PestControlUI::ClickChooseCar() {
  if (auto* audio = PestSceneAudio::Instance()) audio->PlayChangeCarBtn();
  // The view is asked for only after Contains has confirmed it, so a scene without a car-choice
  // page plays the sound and does nothing more.
  if (_context && _context->Views().Contains<CarChooseUI>()) _context->GetView<CarChooseUI>()->Activate();
}

void PestControlUI::ClickRestart() {
  if (_context) _context->RestartCurrentLevel();
}

void PestControlUI::ClickNextLevel() {
  // Calls ChangeNextLevel2, whereas the button on the level-pass page calls ChangeNextLevel; keep
  // the two apart when changing either.
  if (_context) _context->ChangeNextLevel2();
}

// Shows exactly one of the two controls: true brings up the joystick and hides the tool button,
// false does the reverse. The choice is also kept in UsesJoystick for others to read.
void PestControlUI::OnChangeBtnState(bool bJoy) {
  UsesJoystick = bJoy;
  if (_joyObject) _joyObject->SetActive(bJoy);
  if (_btnUseFunc) _btnUseFunc->object().SetActive(!bJoy);
}

void PestControlUI::OnEnable() {
  if (_moveLeft) {
    _moveLeft->OnButtonDown += Call(this, &PestControlUI::LeftDown);
    _moveLeft->OnButtonUp += Call(this, &PestControlUI::LeftUp);
  }
  if (_moveRight) {
    _moveRight->OnButtonDown += Call(this, &PestControlUI::RightDown);
    _moveRight->OnButtonUp += Call(this, &PestControlUI::RightUp);
  }
  if (_btnUseFunc) {
    _btnUseFunc->OnButtonDown += Call(this, &PestControlUI::UseFuncDown);
    _btnUseFunc->OnButtonUp += Call(this, &PestControlUI::UseFuncUp);
  }
  if (_btnChooseCar) _btnChooseCar->onClick.AddListener(Call(this, &PestControlUI::ClickChooseCar));
  if (_btnRestart) _btnRestart->onClick.AddListener(Call(this, &PestControlUI::ClickRestart));
  if (_btnNextLevel) _btnNextLevel->onClick.AddListener(Call(this, &PestControlUI::ClickNextLevel));
  auto* car = engine::SceneObject::Find(std::string(kCarObjectName));
  // The line group hangs under the car, not under this page, so it is looked up by name at each
  // enabling and starts hidden. If the car or the child isn't found, LineGroup is null and the
  // later checks skip it.
  LineGroup = car ? car->FindChild(std::string(kLineGroupName)) : nullptr;
  if (LineGroup) LineGroup->SetActive(false);
}

// Mirrors OnEnable entry by entry. A listener added there but not removed here would be attached
// twice after the page is reopened, and one click would then run its handler twice.
void PestControlUI::OnDisable() {
  if (_moveLeft) {
    _moveLeft->OnButtonDown -= Call(this, &PestControlUI::LeftDown);
    _moveLeft->OnButtonUp -= Call(this, &PestControlUI::LeftUp);
  }
  if (_moveRight) {
    _moveRight->OnButtonDown -= Call(this, &PestControlUI::RightDown);
    _moveRight->OnButtonUp -= Call(this, &PestControlUI::RightUp);
  }
  if (_btnUseFunc) {
    _btnUseFunc->OnButtonDown -= Call(this, &PestControlUI::UseFuncDown);
    _btnUseFunc->OnButtonUp -= Call(this, &PestControlUI::UseFuncUp);
  }
  if (_btnChooseCar) _btnChooseCar->onClick.RemoveListener(Call(this, &PestControlUI::ClickChooseCar));
  if (_btnRestart) _btnRestart->onClick.RemoveListener(Call(this, &PestControlUI::ClickRestart));
  if (_btnNextLevel) _btnNextLevel->onClick.RemoveListener(Call(this, &PestControlUI::ClickNextLevel));
}

// Car choice.

void CarChooseStrip::SetEmpty() {
  // Dropping the car also disarms the strip, since ClickChoose does nothing without an item.
  _carItem.reset();
  if (_lockObj) _lockObj->SetActive(true);
  if (_unlockObj) _unlockObj->SetActive(false);
}

void CarChooseStrip::SetData(std::shared_ptr<CarItem> item) {
  _carItem = std::move(item);
  if (!_carItem) {
    SetEmpty();
    return;
  }
  if (_icon) _icon->sprite = _carItem->Data.UIIcon;
  // The lock picture is a snapshot taken here; it isn't bound to the value, and the page refreshes
  // it by filling the strips again when it opens.
  const bool unlocked = _carItem->IsUnlock.Value();
  if (_lockObj) _lockObj->SetActive(!unlocked);
  if (_unlockObj) _unlockObj->SetActive(unlocked);
}

void CarChooseStrip::ClickChoose() {
  // The unlock value is read again at the click, so the decision doesn't rest on which picture is
  // showing.
  if (_carItem && _carItem->IsUnlock.Value()) OnChoose.Invoke(_carItem);
}

void CarChooseStrip::OnEnable() {
  if (_btnChoose) _btnChoose->onClick.AddListener(Call(this, &CarChooseStrip::ClickChoose));
}
void CarChooseStrip::OnDisable() {
  if (_btnChoose) _btnChoose->onClick.RemoveListener(Call(this, &CarChooseStrip::ClickChoose));
}

void CarChooseUI::InitAllStrip() {
  // Clears all strips first, so those beyond the last car don't keep an old one. With 3 cars and 5
  // strips, strips 0 to 2 are then filled and 3 and 4 stay empty and locked.
  for (auto& strip : _allStrip)
    if (strip) strip->SetEmpty();
  if (!_context || !_context->SubSystem.CarSystem) return;
  const auto& cars = _context->SubSystem.CarSystem->CarItemList;
  for (size_t i = 0; i < cars.size(); ++i) {
    if (i < _allStrip.size() && _allStrip[i]) {
      _allStrip[i]->SetData(cars[i]);
    } else {
      engine::Log::Error("[pestcontrol] no strip on the car-choice page for " + cars[i]->Data.Name);
    }
  }
}

// Cars are compared by pointer, so the item must be the very object held in CarItemList; an equal
// copy would leave every car unselected. The selection is stored before the switch, and the page
// closes last.
void CarChooseUI::ChooseCar(std::shared_ptr<CarItem> item) {
  if (!item || !_context) return;
  if (_context->SubSystem.CarSystem)
    for (const auto& car : _context->SubSystem.CarSystem->CarItemList) car->SetSelected(car == item);
  _context->ChangeCar(item);
  Deactivate();
}

namespace {
using ChooseHandler = engine::Delegate<void(std::shared_ptr<CarItem>)>;
// Keeps the binding in one place, so the delegate removed in OnDisable is the same as the one
// added in OnEnable.
ChooseHandler ChooseOf(CarChooseUI* page) { return ChooseHandler::Bind(page, &CarChooseUI::ChooseCar); }
}  // namespace

void CarChooseUI::OnEnable() {
  InitAllStrip();
  if (_btnClose) _btnClose->onClick.AddListener(Call(this, &CarChooseUI::Close));
  for (auto& strip : _allStrip)
    if (strip) strip->OnChoose += ChooseOf(this);
}

void CarChooseUI::OnDisable() {
  if (_btnClose) _btnClose->onClick.RemoveListener(Call(this, &CarChooseUI::Close));
  for (auto& strip : _allStrip)
    if (strip) strip->OnChoose -= ChooseOf(this);
}

// Level pass.

void PestLevelPassUI::UseScreenCapture() {
  auto texture = CaptureCamera({0, 0, static_cast<float>(kCaptureWidth), static_cast<float>(kCaptureHeight)});
  _capture = texture;
  // The pivot {0.5, 0.5} is the middle of the picture. The page keeps the texture in _capture as
  // well, so capture() can hand it out.
  if (img) img->sprite = texture ? engine::ui::Sprite::Create(texture, {}, {0.5f, 0.5f}) : nullptr;
}

std::shared_ptr<engine::ui::Texture2D> PestLevelPassUI::CaptureCamera(engine::Rect rect) {
  const int width = static_cast<int>(rect.width), height = static_cast<int>(rect.height);
  auto target = engine::RenderTexture::New(width, height, 0);
  target->Create();
  for (auto* camera : engine::Camera::allCameras()) {
    // Cameras that already draw into a target of their own are passed over, since the reset below
    // would take that target from them.
    if (!camera->isActiveAndEnabled() || camera->targetTexture()) continue;
    camera->SetTargetTexture(target);
    camera->Render();
    // Gives the camera back to the screen; otherwise it would go on drawing into a target that is
    // about to be released.
    camera->SetTargetTexture(nullptr);
  }
  auto texture = std::make_shared<engine::ui::Texture2D>(width, height, engine::ui::TextureFormat::RGB24);
  // The pixels must be read before Release, as the target holds the only copy of what was rendered
  // until then.
  texture->ReadPixels(*target, rect, 0, 0);
  target->Release();
  const auto png = texture->EncodeToPng();
  // The constant starts with a slash, which substr(1) cuts off: joining an absolute path would
  // replace the data folder instead of extending it.
  const auto path = engine::storage::DataFolders::PersistentData() / std::string(kScreenshotFile).substr(1);
  std::string error;
  if (png.empty() ||
      !engine::storage::FileLayer::Default().WriteAtomically(
          path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), 0644, &error)) {
    engine::Log::Error("[pestcontrol] the level picture was not written to " + path.string() +
                       (error.empty() ? "" : ": " + error));
  } else {
    engine::Log::Info(std::string(kScreenshotLog));
  }
  // The texture is returned even when encoding or writing failed, so the page still gets its
  // picture; only the file is missing.
  return texture;
}

void PestLevelPassUI::ClickNextLevel() {
  Deactivate();
  if (_context) _context->ChangeNextLevel();
}

void PestLevelPassUI::OnEnable() {
  if (_btnNextLevel) _btnNextLevel->onClick.AddListener(Call(this, &PestLevelPassUI::ClickNextLevel));
}
void PestLevelPassUI::OnDisable() {
  if (_btnNextLevel) _btnNextLevel->onClick.RemoveListener(Call(this, &PestLevelPassUI::ClickNextLevel));
}

// Helpers.

void ORVOCommonPopup::Start() {
  if (_content) _content->SetActive(false);
}
void ORVOCommonPopup::Show() {
  if (_content) _content->SetActive(true);
}

// Replaces any camera assigned to the field with the main one; if there is none, Update does
// nothing.
void PosUpdate::Start() { _camera = engine::Camera::main(); }
void PosUpdate::Update() {
  if (!_camera || !_updateObj) return;
  const auto pointer = engine::Input::mousePosition();
  // The third component is the distance from the camera at which the pointer's screen position is
  // turned into a world point.
  _updateObj->SetPosition(_camera->ScreenToWorldPoint({pointer.x, pointer.y, kPosUpdateDepth}));
}

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

// The strings are the names under which the fields are registered. LineGroup and _cardMoveModel
// are left out because the page finds them while running.
ENGINE_REGISTER_TYPE(P::PestControlUI, "PestControlUI") {
  t.Base<engine::Behaviour>();
  t.Field("_moveLeft", &P::PestControlUI::_moveLeft);
  t.Field("_moveRight", &P::PestControlUI::_moveRight);
  t.Field("_btnUseFunc", &P::PestControlUI::_btnUseFunc);
  t.Field("_btnChooseCar", &P::PestControlUI::_btnChooseCar);
  t.Field("_btnRestart", &P::PestControlUI::_btnRestart);
  t.Field("_btnNextLevel", &P::PestControlUI::_btnNextLevel);
  t.Field("_joyObject", &P::PestControlUI::_joyObject);
}
ENGINE_REGISTER_TYPE(P::CarChooseStrip, "CarChooseStrip") {
  t.Base<engine::Behaviour>();
  t.Field("_lockObj", &P::CarChooseStrip::_lockObj);
  t.Field("_unlockObj", &P::CarChooseStrip::_unlockObj);
  t.Field("_btnChoose", &P::CarChooseStrip::_btnChoose);
  t.Field("_icon", &P::CarChooseStrip::_icon);
}
ENGINE_REGISTER_TYPE(P::CarChooseUI, "CarChooseUI") {
  t.Base<engine::Behaviour>();
  t.Field("_allStrip", &P::CarChooseUI::_allStrip);
  t.Field("_btnClose", &P::CarChooseUI::_btnClose);
}
ENGINE_REGISTER_TYPE(P::PestLevelPassUI, "PestLevelPassUI") {
  t.Base<engine::Behaviour>();
  t.Field("img", &P::PestLevelPassUI::img);
  t.Field("_btnNextLevel", &P::PestLevelPassUI::_btnNextLevel);
}
// This type and PosUpdate are registered with a "PestControlPlan." prefix, unlike the pages above,
// so a lookup by name needs the full string.
ENGINE_REGISTER_TYPE(P::ORVOCommonPopup, "PestControlPlan.ORVOCommonPopup") {
  t.Base<engine::Behaviour>();
  t.Field("_content", &P::ORVOCommonPopup::_content);
}
ENGINE_REGISTER_TYPE(P::PosUpdate, "PestControlPlan.PosUpdate") {
  t.Base<engine::Behaviour>();
  t.Field("_camera", &P::PosUpdate::_camera);
  t.Field("_updateObj", &P::PosUpdate::_updateObj);
}
