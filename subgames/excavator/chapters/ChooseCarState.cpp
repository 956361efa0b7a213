/*
 * Runs the assembly chapter from the worker's walk-in to the finished car driving off. Start
 * raises the stage and runs Opening, whose Init makes the first ChangeNextStep call; from then on
 * each installed option brings on the next step. ChooseCardInput turns the pointer into a drag of
 * one DragItem, and a release on the marker goes through SetInstalling to PutItemToConnectPoint
 * and on to ChangeNextStep. IsReady is the shared gate: it opens when a row has slid in and closes
 * at an install. Later parts attach to points on earlier ones, so the parts must go on in step
 * order.
 */
#include "subgames/excavator/chapters/ChooseCarState.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/CarComponentInfo.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/FadeTool.h"
#include "subgames/kit/widgets/SlideDetection.h"

namespace orvo::excavator {

using chapter::PlaySound;
using chapter::PointerWorld;
using chapter::SetVolume;
using chapter::Show;

namespace {

// Indexed by step for the log lines, so it needs kLastStep + 1 = 5 entries in assembly order.
const char* const kPartNames[] = {"body", "base", "upper arm", "lower arm", "bucket"};

// Speed 0 holds the animation on its current pose and 1 lets it run on from there. A missing
// worker or animator is skipped.
void SetManSpeed(const engine::Ref<engine::SceneObject>& man, float speed) {
  auto* m = man.get();
  if (auto* animator = m ? m->GetComponent<engine::anim::Animator>() : nullptr) animator->speed = speed;
}

// The world position of an attach point held by a part marker, or the origin with a log line.
template <class Marker>
engine::Vec3 PointOf(const engine::Ref<engine::SceneObject>& part, engine::Ref<engine::SceneObject> Marker::*point,
                     const char* what) {
  // Marker is a part type such as CarBody, and point picks one of its fields. Each lookup passes
  // null on, so a missing part, component or attach point all end in the one check below.
  auto* object = part.get();
  auto* marker = object ? object->GetComponent<Marker>() : nullptr;
  auto* at = marker ? (marker->*point).get() : nullptr;
  if (at == nullptr) {
    engine::Log::Error(std::string("[excavator] assembly: no ") + what + " to attach to");
    return {0, 0, 0};
  }
  return at->transform().position();
}

}  // namespace

// A step outside the list, such as the -1 held before the first step, gives null. The sign is
// tested before the cast, since -1 as size_t would be a huge index.
engine::SceneObject* ChooseCarState::Row(int step) const {
  if (step < 0 || step >= static_cast<int>(_optionGroups.size())) return nullptr;
  return _optionGroups[static_cast<size_t>(step)].get();
}

engine::SceneObject* ChooseCarState::Marker(int step) const {
  if (step < 0 || step >= static_cast<int>(_dragTriggerGroups.size())) return nullptr;
  return _dragTriggerGroups[static_cast<size_t>(step)].get();
}

// The stage is raised before the opening moves anything, so that the world points read and written
// later belong to the stage's final place.
void ChooseCarState::Start() {
  if (!IsRegistered()) return;
  chapter::RaiseStage(_stage);
  StartRoutine(Opening());
}

// The stage left the page at the start; it goes with the chapter, the handed-over car excepted.
// Left by the back arrow the chapter is only hidden: what it raised to the scene's root goes off the
// screen with it.
void ChooseCarState::OnDisable() { chapter::HideStage(_stage); }

// DropStage destroys the stage only while it stands at the root. A panel that ExitHandle has
// detached is no longer among its children, which is how the car outlives this call.
void ChooseCarState::OnDestroy() {
  chapter::DropStage(_stage);
  Singleton<ChooseCarState>::OnDestroy();
}

engine::Routine ChooseCarState::Opening() {
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode("orvo_game_screen_05");
  auto* canvas = CanvasMgr::Instance();
  if (canvas != nullptr) {
    canvas->SetPlayerActive(false, false, true);
    canvas->UpdateCar(_choosePanel.get());
  }
  if (auto* audio = AudioManager::Instance()) {
    audio->PlayBGM(kMusic, 0.8f, true);
    audio->PlayVoice(kOpening, 1, false, false);
  }
  // The first row starts its three-second slide here, before the worker sets off. His walk takes
  // 2.8 seconds after a one-frame wait, so the swipe listeners are normally in place shortly
  // before the row opens IsReady.
  Init();
  co_await engine::NextFrame();
  engine::Log::Info("开始组装");
  if (auto* man = _man.get()) {
    engine::tween::LocalMoveX(man->transform(), kManStandX, kManWalkSeconds).SetEase(engine::tween::Ease::Linear);
  }
  if (auto* audio = AudioManager::Instance()) {
    engine::Ref<ChooseCarState> self(this);
    // The source is kept so that the footsteps can be muted when this walk ends and turned up
    // again in DriveOff.
    StartRoutine(audio->Sound_v2(kSteps, 0.8f, true, [self](engine::audio::AudioSource* source) {
      if (auto* chapter = self.get()) chapter->_manWalkAudioSource = source;
    }, {}));
  }
  co_await engine::Seconds(kManWalkSeconds);
  SetVolume(_manWalkAudioSource, 0);
  SetManSpeed(_man, 0);
  auto* slides = _slideDetection.get();
  // Without the detector just the swipes are lost: dragging goes through ChooseCardInput and works
  // on.
  if (slides == nullptr) {
    engine::Log::Error("[excavator] assembly: no swipe detector, the rows cannot be swiped");
    co_return;
  }
  engine::Ref<ChooseCarState> self(this);
  // The listeners can outlive the chapter, so they hold a Ref and test it instead of capturing
  // this.
  slides->OnSlideRight.AddListener([self] {
    if (auto* chapter = self.get()) chapter->SlideRight(PointerWorld(engine::Camera::main()).y);
  });
  slides->OnSlideLeft.AddListener([self] {
    if (auto* chapter = self.get()) chapter->SlideLeft(PointerWorld(engine::Camera::main()).y);
  });
}

void ChooseCarState::SlideTo(float worldX, float pointerWorldY) {
  // A swipe counts from world y 0 upwards: 0 is taken, -0.1 is ignored. Before IsReady the
  // slide-in tween is still moving the same row, and a second tween would fight it over x.
  if (pointerWorldY < 0 || !IsReady) return;
  if (auto* row = Row(_curStepIndex)) engine::tween::MoveX(row->transform(), worldX, 0.5);
}

// The target is the step's own entry: world x -6.6 in steps 0 and 1, -6 in step 2, -3.2 in steps 3
// and 4. The range check guards the array, as the index is -1 before the first step.
void ChooseCarState::SlideRight(float pointerWorldY) {
  if (_curStepIndex < 0 || _curStepIndex > kLastStep) return;
  SlideTo(_groupMaxX[static_cast<size_t>(_curStepIndex)], pointerWorldY);
}

void ChooseCarState::SlideLeft(float pointerWorldY) { SlideTo(0, pointerWorldY); }

// The index starts at -1 so that the increment in ChangeNextStep lands on step 0. Marker 0 is left
// out of the hiding because that step shows it at once.
void ChooseCarState::Init() {
  _curStepIndex = -1;
  for (size_t i = 1; i < _dragTriggerGroups.size(); ++i) Show(_dragTriggerGroups[i], false);
  ChangeNextStep();
}

// Must run while _curStepIndex still names the finished step, whose marker it hides and whose row
// it sends off to local x -40. On the first call the index is -1 and just the sound plays. The
// next row slides in over the same three seconds, so both move together.
void ChooseCarState::ConveyorMove() {
  PlaySound(kConveyor, 0.8f);
  if (_curStepIndex < 0) return;
  Show(_curDragPoint, false);
  if (auto* row = Row(_curStepIndex)) engine::tween::LocalMove(row->transform(), _endPos, 3);
}

// Called once by Init and once after each install by hand. The index climbs from -1 to 4; a call
// that finds it at 4 means the bucket is on, so the marker is hidden and the car drives off.
// IsReady then stays false, as SetInstalling left it, and no further drag starts.
void ChooseCarState::ChangeNextStep() {
  if (_curStepIndex < kLastStep) {
    ConveyorMove();
    ++_curStepIndex;
    engine::Log::Info(std::string("[excavator] assembly: step ") + std::to_string(_curStepIndex) + ", the " +
                      kPartNames[_curStepIndex]);
    _curDragPoint = Marker(_curStepIndex);
    if (auto* marker = _curDragPoint.get()) {
      // The install point follows the parts already on, so it is placed in the world.
      marker->transform().SetPosition(GetInstallPartPoint(_curStepIndex));
      marker->SetActive(true);
    } else {
      engine::Log::Error("[excavator] assembly: no install point for step " + std::to_string(_curStepIndex));
    }
    auto* row = Row(_curStepIndex);
    if (row == nullptr) {
      engine::Log::Error("[excavator] assembly: no option row for step " + std::to_string(_curStepIndex));
      return;
    }
    engine::Ref<ChooseCarState> self(this);
    engine::tween::LocalMoveX(row->transform(), 0, 3).OnComplete([self] {
      if (auto* chapter = self.get()) chapter->IsReady = true;
    });
    return;
  }
  Show(_curDragPoint, false);
  DriveOff();
}

// Chains two moves: the worker walks to local x 0 in two seconds, then drive hides him and sends
// the panel to local x 24 in five, and end reports to the canvas. A missing worker or panel skips
// the walk, so that EndAni is still reached.
void ChooseCarState::DriveOff() {
  engine::Log::Info("[excavator] assembly: every part on, the worker climbs in");
  SetManSpeed(_man, 1);
  SetVolume(_manWalkAudioSource, 0.8f);
  engine::Ref<ChooseCarState> self(this);
  auto* man = _man.get();
  auto* panel = _choosePanel.get();
  auto end = [] {
    if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
  };
  auto drive = [self, end] {
    auto* chapter = self.get();
    if (chapter == nullptr) return;
    SetVolume(chapter->_manWalkAudioSource, 0);
    PlaySound(kClimbIn, 0.8f);
    Show(chapter->_man, false);
    if (auto* car = chapter->_choosePanel.get()) {
      engine::tween::LocalMoveX(car->transform(), 24, 5).OnComplete(end);
    } else {
      engine::Log::Error("[excavator] assembly: no assembly panel to drive off");
      end();
    }
  };
  if (man == nullptr || panel == nullptr) {
    drive();
    return;
  }
  engine::tween::LocalMoveX(man->transform(), 0, 2).OnComplete(drive);
}

// The body goes where marker 0 already stands, the base and the upper arm both hang on the body,
// the lower arm on the upper arm and the bucket on the lower arm. The point is read from the
// installed parts at each call, so it holds only once the part before it is in place.
engine::Vec3 ChooseCarState::GetInstallPartPoint(int index) const {
  switch (index) {
    case 0:
      if (auto* first = Marker(0)) return first->transform().position();
      return {0, 0, 0};
    case 1:
      return PointOf(_chooseBody, &CarBody::BasePoint, "body base point");
    case 2:
      return PointOf(_chooseBody, &CarBody::UpperArmPoint, "body upper-arm point");
    case 3:
      return PointOf(_chooseUpperArm, &CarUpperArm::UpPoint, "upper arm's top point");
    case 4:
      return PointOf(_chooseDownArm, &CarDownArm::DownPoint, "lower arm's lower point");
    default:
      return {0, 0, 0};
  }
}

engine::Vec3 ChooseCarState::GetCurrentConnectPoint() const {
  if (auto* marker = _curDragPoint.get()) return marker->transform().position();
  return {0, 0, 0};
}

// index is the option's place in its row, counted from 0, and stepIndex says which part it is. The
// body is placed by its own origin, the other parts by their StartPoint child.
void ChooseCarState::PutItemToConnectPoint(engine::SceneObject* item, int index, engine::Vec3 aimPos, int stepIndex) {
  if (item == nullptr || stepIndex < 0 || stepIndex > kLastStep) return;
  engine::Log::Info(std::string("[excavator] assembly: ") + kPartNames[stepIndex] + " " + std::to_string(index) +
                    " installed");
  auto* canvas = CanvasMgr::Instance();
  if (stepIndex == 0) {
    _chooseBody = item;
    item->transform().SetPosition(aimPos);
    if (canvas != nullptr) canvas->ResetPlayerBase(index);
    return;
  }
  if (auto* start = item->transform().Find("StartPoint")) {
    const engine::Vec3 from = start->position();
    const engine::Vec3 at = item->transform().position();
    // Shifts the part by the gap between its StartPoint and the aim, keeping its z. With the part
    // at (2, 1), its StartPoint at (2, 3) and the aim at (5, 4), the part moves to (5, 2) and the
    // StartPoint lands on (5, 4).
    item->transform().SetPosition({at.x + aimPos.x - from.x, at.y + aimPos.y - from.y, at.z});
  } else {
    engine::Log::Error("[excavator] assembly: " + item->name() + " has no StartPoint");
  }
  // The references saved here are what GetInstallPartPoint reads for the next part. The lower arm
  // and the bucket also pass the choice to the canvas; the base and the upper arm do not.
  switch (stepIndex) {
    case 1:
      _chooseBase = item;
      break;
    case 2:
      _chooseUpperArm = item;
      break;
    case 3:
      _chooseDownArm = item;
      if (canvas != nullptr) canvas->UpdatePlayerDownArm(index);
      break;
    default:
      _chooseBasket = item;
      if (canvas != nullptr) canvas->UpdatePlayerBasket(index);
      break;
  }
}

// The counterpart of a drag by hand, always with the row's first option. It works out the install
// point itself because the markers of later steps have not been moved into place yet.
void ChooseCarState::InstallDefault(int step) {
  auto* row = Row(step);
  auto* option = row ? row->GetChild(kFirstOption) : nullptr;
  if (option == nullptr) {
    engine::Log::Error("[excavator] assembly: no default option for step " + std::to_string(step));
    return;
  }
  option->transform().SetLocalScale({1, 1, 1});
  option->SetParent(_choosePanel.get(), true);
  if (auto* collider = option->GetComponent<engine::physics::Collider2D>()) collider->SetEnabled(false);
  PutItemToConnectPoint(option, 0, GetInstallPartPoint(step), step);
}

// The current step's part is not on yet, so the loop starts there: left in step 2, the chosen body
// and base stay and steps 2, 3 and 4 are filled in. Going upwards matters, since each default part
// may hang on the one before; max turns -1 into 0.
void ChooseCarState::AssembleDefaultCar() {
  for (int step = std::max(_curStepIndex, 0); step <= kLastStep; ++step) InstallDefault(step);
}

// In the last step the index stays 4 both before and after the bucket is installed, so
// _chooseBasket decides whether one is still needed.
void ChooseCarState::ExitHandle() {
  if (_curStepIndex < kLastStep) {
    AssembleDefaultCar();
  } else if (!_chooseBasket) {
    InstallDefault(kLastStep);
  }
  auto* panel = _choosePanel.get();
  if (panel == nullptr) {
    engine::Log::Error("[excavator] assembly: no assembly panel to hand over");
    return;
  }
  // Comes after the missing parts are on: a default body goes to marker 0's world position and
  // would miss a panel that had already been moved.
  panel->transform().SetLocalScale({kCarHandOverScale, kCarHandOverScale, kCarHandOverScale});
  panel->transform().SetPosition(kCarHandOver);
  // Off the chapter, so it outlives it as the controller's car.
  panel->SetParent(nullptr, true);
}

void ChooseCardInput::Update() {
  if (_camera == nullptr) _camera = engine::Camera::main();
  auto* chapter = ChooseCarState::Instance();
  if (chapter == nullptr || !chapter->IsReady) return;
  const engine::Vec2 at = PointerWorld(_camera);
  // Tested in this order so that a press and release seen in the same frame are picked up and put
  // down in one update.
  if (engine::Input::GetMouseButtonDown(0)) Press(at);
  if (engine::Input::GetMouseButton(0)) Hold(at);
  if (engine::Input::GetMouseButtonUp(0)) Release();
}

DragItem* ChooseCardInput::Target() const { return _dragTarget.get(); }

// The start is kept in local units and the grip in world units. A row swiped during the drag thus
// still gets its option back in the right slot. Pressing at (2.5, 1.5) on an option at (3, 2)
// gives the offset (0.5, 0.5), so the option does not jump to the pointer.
void ChooseCardInput::Press(engine::Vec2 world) {
  auto* hit = engine::physics::Physics2D::OverlapPoint(world);
  auto* item = hit ? hit->GetComponent<DragItem>() : nullptr;
  if (item == nullptr) return;
  _dragTarget = item;
  const engine::Vec3 local = item->transform().localPosition();
  const engine::Vec3 position = item->transform().position();
  _originPos = {local.x, local.y};
  _dragOffset = {position.x - world.x, position.y - world.y};
}

void ChooseCardInput::Hold(engine::Vec2 world) {
  if (auto* item = _dragTarget.get()) item->transform().SetPosition({world.x + _dragOffset.x, world.y + _dragOffset.y, 0});
}

void ChooseCardInput::Release() {
  auto* item = _dragTarget.get();
  // Cleared before the outcome is known, so that no later Hold can move a part that has been
  // installed.
  _dragTarget = nullptr;
  if (item == nullptr) return;
  if (item->IsTriggerSuccess()) {
    item->SetInstalling();
    return;
  }
  PlaySound(ChooseCarState::kReturn, 0.8f);
  item->transform().SetLocalPosition({_originPos.x, _originPos.y, 0});
}

// Compares the object itself with the current marker, so the answer changes as soon as
// ChangeNextStep moves to another marker.
bool DragItem::IsCurrentMarker(engine::physics::Collider2D* other) {
  auto* chapter = ChooseCarState::Instance();
  return other != nullptr && chapter != nullptr && chapter->_curDragPoint && &other->object() == chapter->_curDragPoint.get();
}

// Only the current install point counts: a neighbouring option's collider is no place to install.
void DragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  if (IsCurrentMarker(other)) _isTrigger = true;
}

void DragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  if (IsCurrentMarker(other)) _isTrigger = false;
}

void DragItem::SetInstalling() {
  auto* chapter = ChooseCarState::Instance();
  if (chapter == nullptr) return;
  // Read before SetParent, which gives the option a new sibling index. Sibling 11 minus the nine
  // leading children is option 2.
  const int sibling = transform().GetSiblingIndex();
  transform().SetLocalScale({1, 1, 1});
  object().SetParent(chapter->ChoosePanel.get(), true);
  // Uses the current marker and step, so it must come before ChangeNextStep, which replaces both.
  chapter->PutItemToConnectPoint(&object(), sibling - ChooseCarState::kFirstOption, chapter->GetCurrentConnectPoint(),
                                 chapter->CurrentStepIndex());
  // Closed before ChangeNextStep, whose slide-in opens it again when the next row arrives. The
  // collider is switched off below so that a press no longer finds the installed part.
  chapter->IsReady = false;
  _isTrigger = false;
  if (auto* collider = GetComponent<engine::physics::Collider2D>()) collider->SetEnabled(false);
  chapter->ChangeNextStep();
  PlaySound(ChooseCarState::kWeld, 0.8f);
}

void ChooseCardAnim::OnEnable() {
  for (auto& renderer : _renderers) FadeTool::SpriteRendererFadeInNOut(renderer.get(), 0.2f, 1, 0, 1, 1, -1);
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::ChooseCarState, "ChooseCarState") {
  using C = orvo::excavator::ChooseCarState;
  t.Base<engine::Behaviour>();
  t.Field("_optionGroups", &C::_optionGroups);
  t.Field("_dragTriggerGroups", &C::_dragTriggerGroups);
  // Options dropped by hand are put under ChoosePanel, while the defaults, the drive-off and the
  // hand-over use _choosePanel. The car moves as one only if the template sets both to the same
  // object.
  t.Field("ChoosePanel", &C::ChoosePanel);
  t.Field("_choosePanel", &C::_choosePanel);
  t.Field("_slideDetection", &C::_slideDetection);
  t.Field("_man", &C::_man);
  t.Field("_stage", &C::_stage);
}

ENGINE_REGISTER_TYPE(orvo::excavator::ChooseCardInput, "ChooseCardInput") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::excavator::DragItem, "DragItem") { t.Base<engine::Behaviour>(); }

ENGINE_REGISTER_TYPE(orvo::excavator::ChooseCardAnim, "ChooseCardAnim") {
  t.Base<engine::Behaviour>();
  t.Field("_renderers", &orvo::excavator::ChooseCardAnim::_renderers);
}

// Both points belong to the body: BasePoint takes the base in step 1 and UpperArmPoint the upper
// arm in step 2.
ENGINE_REGISTER_TYPE(orvo::excavator::CarBody, "CarBody") {
  t.Base<engine::Behaviour>();
  t.Field("UpperArmPoint", &orvo::excavator::CarBody::UpperArmPoint);
  t.Field("BasePoint", &orvo::excavator::CarBody::BasePoint);
}

ENGINE_REGISTER_TYPE(orvo::excavator::CarUpperArm, "CarUpperArm") {
  t.Base<engine::Behaviour>();
  t.Field("DownPoint", &orvo::excavator::CarUpperArm::DownPoint);
  t.Field("UpPoint", &orvo::excavator::CarUpperArm::UpPoint);
}

ENGINE_REGISTER_TYPE(orvo::excavator::CarDownArm, "CarDownArm") {
  t.Base<engine::Behaviour>();
  t.Field("DownPoint", &orvo::excavator::CarDownArm::DownPoint);
  t.Field("UpPoint", &orvo::excavator::CarDownArm::UpPoint);
}

ENGINE_REGISTER_TYPE(orvo::excavator::CarComponentInfo, "CarComponentInfo") {
  t.Base<engine::ConfigAsset>();
  t.Field("CarList", &orvo::excavator::CarComponentInfo::CarList);
}
