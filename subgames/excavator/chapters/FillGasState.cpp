/*
 * Runs the refuelling chapter as a chain of timed tweens and routines, each starting the next.
 * Start waits briefly and calls Init, which brings the car in; the arrival ends with flashing
 * pumps, and the right pump leads through MoveToGas and MoveGas to StartGas. From there Update
 * counts the fuelling time until FinishGas, and Depart ends the chapter. The flags _isReady,
 * _isWalking and _isGas decide which taps count and what Update does, so each step must set them
 * in this order.
 */
#include "subgames/excavator/chapters/FillGasState.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Material.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Renderer.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/kit/rope/Rope.h"

namespace orvo::excavator {

namespace tw = engine::tween;
using chapter::PlaySound;
using chapter::PlayVoice;
using chapter::Show;

namespace {

constexpr float kSoundVolume = 0.8f;

// The car's parts in drawing order: its children, and the children of a holder among them that draws
// nothing itself (the parts dragged into place in assembly).
std::vector<engine::SceneObject*> CarParts(engine::SceneObject& car) {
  std::vector<engine::SceneObject*> parts;
  for (size_t i = 0; i < car.transform().childCount(); ++i) {
    auto& child = car.transform().GetChild(i)->object();
    // A child without a renderer counts as a holder only if it has children. An empty one is
    // listed itself: SetCarLayer skips it, but it still uses up an index.
    if (child.GetComponent<engine::ui::Renderer>() == nullptr && child.transform().childCount() > 0) {
      for (size_t j = 0; j < child.transform().childCount(); ++j) parts.push_back(&child.transform().GetChild(j)->object());
    } else {
      parts.push_back(&child);
    }
  }
  return parts;
}

void SetTurn(const engine::Ref<engine::SceneObject>& object, engine::Vec3 euler) {
  if (auto* o = object.get()) o->transform().SetLocalEulerAngles(euler);
}

}  // namespace

void FillGasState::Start() {
  // An instance that the singleton base did not register stops here and never starts the chapter.
  if (!IsRegistered()) return;
  chapter::RaiseStage(_stage);
  if (auto* canvas = CanvasMgr::Instance()) canvas->SetPlayerActive(false, false, true);
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode("orvo_game_screen_06");
  if (auto* audio = AudioManager::Instance()) {
    audio->PlayBGM(kMusic, 0.8f, true);
    audio->PlayVoice(kOpening, 1, false, false);
  }
  _start = DelayedStart(engine::CancelOnDestroy(this));
}

engine::Task<> FillGasState::DelayedStart(engine::CancellationToken token) {
  (void)token;
  co_await engine::Seconds(kStartDelay);
  try {
    // Nothing here awaits _start, so a failure in Init is caught and logged at this point instead
    // of being left inside the task.
    Init();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[excavator] refuelling: the start failed: ") + e.what());
  }
}

// The car stays the controller's; it waits hidden for whoever shows it next. What rode on it and the
// station go with the chapter.
// Left by the back arrow the chapter is only hidden: what it raised to the scene's root goes off the
// screen with it.
void FillGasState::OnDisable() { chapter::HideStage(_stage); }

void FillGasState::OnDestroy() {
  // Init hung the rider on the car, which outlives the chapter, so it has to be destroyed by hand
  // or it would stay on the car.
  if (auto* rider = _carRider.get()) engine::Object::Destroy(rider);
  if (auto* car = _car.get()) car->SetActive(false);
  chapter::DropStage(_stage);
  Singleton<FillGasState>::OnDestroy();
}

void FillGasState::Init() {
  auto* canvas = CanvasMgr::Instance();
  _car = canvas ? canvas->Car.get() : nullptr;
  if (auto* car = _car.get()) {
    car->transform().SetPosition({-25, 4.1f, 0});
    car->SetActive(true);
    if (auto* group = car->GetComponent<engine::ui::SortingGroup>()) group->SetEnabled(true);
    for (auto* part : CarParts(*car)) {
      if (auto* collider = part->GetComponent<engine::physics::Collider2D>()) collider->SetEnabled(false);
    }
    SetCarLayer("Car", true);
    std::string parts;
    for (auto* part : CarParts(*car)) parts += " " + part->name();
    engine::Log::Info("[excavator] refuelling: the car drives in with" + parts);
    // The rider is attached after the parts were numbered, so it takes no place in the drawing
    // order. The later switch to the "UI" layer walks the children again and does reach it.
    if (auto* rider = _carRider.get()) rider->SetParent(car, false);
  } else {
    engine::Log::Error("[excavator] refuelling: no car from the assembly, the car's steps are skipped");
  }
  _pumps.clear();
  for (auto& gun : _gasGun) {
    auto* nozzle = gun.get();
    auto* pump = nozzle ? nozzle->GetComponentInParent<engine::physics::Collider2D>(true) : nullptr;
    if (pump == nullptr) engine::Log::Error("[excavator] refuelling: a nozzle has no pump to press");
    // A nozzle without a pump still adds an entry, so _pumps keeps the indices of _gasGun. That
    // null entry makes PumpsEnabled return false.
    _pumps.push_back(pump);
  }
  SetPumps(false);
  CarMove(true);
  _isGas = false;
  _isReady = false;
  _countTime = 0;
  SetHose(kHoseStart);
}

void FillGasState::SetCarLayer(const char* layer, bool withOrder) {
  auto* car = _car.get();
  if (car == nullptr) return;
  const auto parts = CarParts(*car);
  for (size_t i = 0; i < parts.size(); ++i) {
    auto* renderer = parts[i]->GetComponent<engine::ui::Renderer>();
    if (renderer == nullptr) continue;
    renderer->sortingLayerName = layer;
    // The order follows the position in the list: part 0 gets -7, part 7 gets 0, part 9 gets 2.
    // Parts without a renderer leave a gap, so the others keep their places.
    if (withOrder) renderer->sortingOrder = static_cast<int>(i) - 7;
  }
}

void FillGasState::SetPumps(bool enabled) {
  for (auto& pump : _pumps)
    if (auto* p = pump.get()) p->SetEnabled(enabled);
}

bool FillGasState::PumpsEnabled() const {
  // The empty list is ruled out first because all_of is true for an empty range, which would
  // report pumps as tappable before Init has found them.
  return !_pumps.empty() && std::all_of(_pumps.begin(), _pumps.end(), [](const auto& p) { return p && p->enabled(); });
}

void FillGasState::SetHose(float length) {
  if (auto* hose = _hose.get()) hose->ropeSegLen = length;
}

float FillGasState::HoseLength() const {
  auto* hose = _hose.get();
  return hose ? hose->ropeSegLen : 0;
}

// A maximum of 0 leaves that range as it was, so the calls with four zeros only show or hide the
// exhaust.
void FillGasState::SetExhaust(bool shown, float speedMin, float speedMax, float sizeMin, float sizeMax) {
  auto* exhaust = _offGas.get();
  if (exhaust == nullptr) return;
  exhaust->object().SetActive(shown);
  if (speedMax > 0) exhaust->startSpeed = {speedMin, speedMax};
  if (sizeMax > 0) exhaust->startSize = {sizeMin, sizeMax};
}

void FillGasState::PlayCarAnimation(bool play) {
  auto* animation = _animation.get();
  if (animation == nullptr) return;
  if (play) {
    if (!animation->Play(kCarMoveAni)) engine::Log::Error(std::string("[excavator] refuelling: no animation ") + kCarMoveAni);
  } else {
    animation->Stop(kCarMoveAni);
  }
}

// Leaving is handed to Depart. Arriving is one sequence: the car stops and the door sounds at 5 s,
// and the driver is out at 6 s. The two inserted callbacks use times from the start of the
// sequence, so a change to the drive or to the pause after it means moving 6.8 and 7.0 as well.
void FillGasState::CarMove(bool arriving) {
  if (!arriving) {
    StartRoutine(Depart());
    return;
  }
  PlaySound(kArrive, 0.35f);
  PlayCarAnimation(true);
  SetExhaust(true, 0, 0, 0, 0);
  // The callbacks run seconds later, when the chapter may be gone. They keep a Ref and look it up
  // on each run, so a late one finds null and returns.
  engine::Ref<FillGasState> self(this);
  auto& arrival = tw::CreateSequence(this);
  if (auto* car = _car.get()) {
    arrival.Append(tw::LocalMoveX(car->transform(), kCarStopX, 5));
  } else {
    // Without a car the same 5 s pass, which keeps the inserted callbacks in step with the rest.
    arrival.AppendInterval(5);
  }
  arrival.AppendCallback([] { PlaySound(kDoor, kSoundVolume); });
  arrival.AppendInterval(1);
  arrival.AppendCallback([self] {
    auto* state = self.get();
    if (state == nullptr) return;
    state->PlayCarAnimation(false);
    state->SetExhaust(false, 0, 0, 0, 0);
    PlaySound(kDriverDown, kSoundVolume);
    // _isReady opens from the narration's callback while GasgunLight enables the colliders on its
    // own clock. A tap on a pump has an effect only after both have happened.
    PlayVoice(kInstruction, [self] {
      if (auto* s = self.get()) s->_isReady = true;
    });
    if (auto* man = state->_manStand.get()) {
      man->SetActive(true);
      man->transform().SetLocalPosition({-2.5f, -1.3f, 0});
    }
    if (auto* walk = state->_manAnimation.get()) walk->Play(kManWalkAni);
    state->StartRoutine(state->GasgunLight());
  });
  // The driver has stood still by now; the engine idles and the car draws among the station's pictures.
  arrival.InsertCallback(6.8, [self] {
    auto* state = self.get();
    if (auto* walk = state ? state->_manAnimation.get() : nullptr) walk->SampleAndStop(kManWalkAni, 0);
  });
  arrival.InsertCallback(7.0, [self] {
    auto* state = self.get();
    if (state == nullptr) return;
    if (auto* exhaust = state->_offGas.get()) {
      exhaust->startSpeed = {1, 3};
      exhaust->startSize = {3, 4};
    }
    state->SetCarLayer("UI", false);
  });
}

// The glow starts on and is switched five times, 0.5 s apart: off, on, off, on, off. That makes
// three flashes and ends dark after 2.5 s, and only then can the pumps be pressed.
engine::Routine FillGasState::GasgunLight() {
  PlaySound(kFlash, kSoundVolume);
  auto* material = _gasGunMaterial.get();
  if (material == nullptr) engine::Log::Error("[excavator] refuelling: the pumps have no material to glow");
  bool on = true;
  if (material) material->EnableKeyword(kGlow);
  for (int toggle = 0; toggle < 5; ++toggle) {
    co_await engine::Seconds(0.5);
    on = !on;
    if (auto* m = _gasGunMaterial.get()) on ? m->EnableKeyword(kGlow) : m->DisableKeyword(kGlow);
  }
  SetPumps(true);
}

// Leaves _isReady and the colliders as they are, so the child can try another pump straight away.
void FillGasState::ChooseWrong() {
  if (!_isReady) return;
  engine::Log::Info(" >>>>>wrong");
  PlayVoice(kWrongVoice);
  PlaySound(kWrongSound, kSoundVolume);
  if (auto* man = _manAnimation.get()) man->Play(kManWrongAni);
}

void FillGasState::MoveToGas() {
  if (!_isReady) return;
  // Both locks close before the routine starts, so a second tap can neither begin another fetch
  // nor set off the wrong-pump reaction.
  _isReady = false;
  SetPumps(false);
  StartRoutine(MoveGas());
}

engine::Routine FillGasState::MoveGas() {
  engine::Log::Info(">>>>>move");
  // Index 1 is the nozzle of the right pump; the fetch below and FinishGas rely on the same index.
  auto* nozzle = _gasGun.size() > 1 ? _gasGun[1].get() : nullptr;
  if (auto* renderer = nozzle ? nozzle->GetComponent<engine::ui::Renderer>() : nullptr) renderer->sortingLayerName = "High";
  PlaySound(kRightSound, kSoundVolume);
  co_await engine::NextFrame();
  if (auto* walk = _manAnimation.get()) walk->Play(kManWalkAni);
  PlaySound(kWalk, kSoundVolume);
  auto* man = _manStand.get();
  // Without a driver there is nobody to walk, so fuelling starts at once and the chapter can still
  // reach its end.
  if (man == nullptr) {
    engine::Log::Error("[excavator] refuelling: no driver to fetch the nozzle");
    StartGas();
    co_return;
  }
  engine::Ref<FillGasState> self(this);
  auto& fetch = tw::CreateSequence(this);
  fetch.Append(tw::MoveX(man->transform(), kManFetchX, 2));
  fetch.AppendCallback([self] {
    auto* state = self.get();
    if (state == nullptr) return;
    if (auto* walk = state->_manAnimation.get()) walk->Stop(kManWalkAni);
    PlaySound(kTakeNozzle, kSoundVolume);
    // Lets Update stretch the hose. From 0.01 to 0.3 at 0.1 per second takes 2.9 s, just inside
    // the 3 s that remain here, 1 s of pause and 2 s of walking. If the walk is made shorter, the
    // hose stops short of its longest.
    state->_isWalking = true;
    auto* gun = state->_gasGun.size() > 1 ? state->_gasGun[1].get() : nullptr;
    if (auto* hand = state->_manHand.get(); gun && hand) {
      gun->SetParent(hand, false);
      gun->transform().SetLocalPosition({0, 0, 0});
    }
    SetTurn(state->_manStand, {0, 180, 0});
  });
  fetch.AppendInterval(1);
  fetch.AppendCallback([self] {
    auto* state = self.get();
    if (state == nullptr) return;
    PlaySound(kWalk, kSoundVolume);
    if (auto* walk = state->_manAnimation.get()) walk->Play(kManWalkAni);
  });
  fetch.Append(tw::LocalMove(man->transform(), {-3.6f, -2.6f, 0}, 2));
  fetch.AppendCallback([self] {
    auto* state = self.get();
    if (state == nullptr) return;
    PlayVoice(kPressVoice);
    PlaySound(kGurgle, kSoundVolume);
    // Ends the stretching even if the hose has not reached its longest, before StartGas begins the
    // counting.
    state->_isWalking = false;
    if (auto* walk = state->_manAnimation.get()) walk->Stop(kManWalkAni);
    state->StartGas();
  });
}

// A tap moves the clock and the fill level by matching amounts: 0.4 s at 0.092 per second is
// 0.0368. Change one of these constants and the level no longer agrees with the time left.
void FillGasState::ClickSpeed() {
  PlaySound(kSpeedSound, 0.35f);
  PointerRotation();
  _countTime += kSpeedTapSeconds;
  if (auto* fill = _btnMask.get()) {
    const engine::Vec3 at = fill->transform().localPosition();
    fill->transform().SetLocalPosition({at.x, std::min(at.y + kSpeedTapFill, kFillTopY), 0});
  }
}

void FillGasState::PointerRotation() {
  // A kick lasts 3.2 s and taps can come faster, so the running one is stopped first; otherwise
  // two sequences would turn the same needle.
  _pointerRotate.Kill();
  auto* needle = _pointer.get();
  if (needle == nullptr) return;
  auto& kick = tw::CreateSequence(this);
  kick.Append(tw::LocalRotate(needle->transform(), {0, 0, 32}, 0.2));
  // 80 degrees is the resting angle that StartGas sets, so the needle swings to 32 and drifts back
  // to where it was.
  kick.Append(tw::LocalRotate(needle->transform(), {0, 0, 80}, 3));
  _pointerRotate = kick;
}

void FillGasState::NumJump(int num) {
  if (num != 10 && num <= _curGasText) return;
  _curGasText = num;
  engine::Log::Info("[excavator] refuelling: the counter shows " + std::to_string(num));
  if (num > 9 && !_texts.empty() && _texts[0]) tw::LocalMoveY(_texts[0]->transform(), 2.205f, 1);
  if (_texts.size() > 1 && _texts[1]) tw::LocalMoveY(_texts[1]->transform(), static_cast<float>(num) * 0.575f - 0.96f, 1);
}

void FillGasState::StartGas() {
  SetTurn(_pointer, {0, 0, 80});
  Show(_SpeedButton, true);
  // Set before the check for the fill picture, so without that picture the time still runs and the
  // chapter finishes.
  _isGas = true;
  auto* fill = _btnMask.get();
  if (fill == nullptr) return;
  fill->transform().SetLocalPosition({-0.62f, kFillStartY, 0});
  auto& sway = tw::CreateSequence(this);
  sway.Append(tw::LocalMoveX(fill->transform(), 0.7f, 2));
  sway.Append(tw::LocalMoveX(fill->transform(), -0.62f, 2));
  // The sway never ends by itself, so its handle is kept for FinishGas to kill. It drives only x,
  // while Update and ClickSpeed raise y and write back the x they read.
  sway.SetLoops(-1);
  moveLoop = sway;
}

void FillGasState::Update() {
  const float dt = engine::Time::deltaTime();
  if (_isWalking) {
    // Capped at its longest: the hose stops stretching once the driver has it in hand.
    const float length = std::min(HoseLength() + kHoseGrowth * dt, kHoseLongest);
    SetHose(length);
    if (length >= kHoseLongest) _isWalking = false;
  }
  if (!_isGas) return;
  _countTime += dt;
  if (_countTime <= kFuelSeconds) {
    if (auto* fill = _btnMask.get()) {
      const engine::Vec3 at = fill->transform().localPosition();
      // The level climbs from -1.8 to 0.04, which is 1.84, or 20 s at 0.092 per second. One long
      // frame lifts it by at most one second's worth, and the top is a hard stop.
      const float y = std::min(at.y + kFillPerSecond * std::clamp(dt, 0.0f, 1.0f), kFillTopY);
      fill->transform().SetLocalPosition({at.x, y, 0});
    }
    // The cast drops the fraction before the integer division: 13.9 s gives 13 / 2 = 6, and 19.9 s
    // gives 9. The 10 is therefore usually left to FinishGas.
    NumJump(static_cast<int>(_countTime) / 2);
    return;
  }
  FinishGas();
}

// Runs once per fuelling, because clearing _isGas makes Update return before it gets here again.
void FillGasState::FinishGas() {
  moveLoop.Kill();
  NumJump(10);
  PlaySound(kDone, kSoundVolume);
  _isGas = false;
  // A kick still running would carry the needle off the full mark.
  _pointerRotate.Kill();
  SetTurn(_pointer, {0, 0, 146});
  auto* gun = _gasGun.size() > 1 ? _gasGun[1].get() : nullptr;
  if (auto* root = _ogRoot.get(); gun && root) {
    // The nozzle has hung on the driver's hand since the fetch and must leave it before Depart
    // hides him, or it would vanish with him.
    gun->SetParent(root, false);
    gun->transform().SetLocalEulerAngles({0, 0, 0});
    gun->transform().SetLocalPosition({-1.46f, -0.88f, 0});
  }
  SetHose(kHoseStart);
  Show(_SpeedButton, false);
  SetExhaust(true, 5, 6, 2, 3);
  PlayVoice(kPraise);
  engine::Log::Info("[excavator] refuelling: the tank is full");
  CarMove(false);
}

// The driver is hidden after 1 s, the car moves off at 1.5 s and the chapter ends at 8 s. Without
// a car the same 6.5 s are waited out before the end.
engine::Routine FillGasState::Depart() {
  co_await engine::Seconds(1);
  Show(_manStand, false);
  PlaySound(kLeave, kSoundVolume);
  co_await engine::Seconds(0.5);
  PlayCarAnimation(true);
  auto end = [] {
    if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
  };
  if (auto* car = _car.get()) {
    tw::LocalMoveX(car->transform(), 25, 6.5).SetEase(tw::Ease::InQuart).OnComplete(end);
  } else {
    co_await engine::Seconds(6.5);
    end();
  }
}

}  // namespace orvo::excavator

// _car is not listed because Init takes it from CanvasMgr.
ENGINE_REGISTER_TYPE(orvo::excavator::FillGasState, "FillGasState") {
  using C = orvo::excavator::FillGasState;
  t.Base<engine::Behaviour>();
  t.Field("_animation", &C::_animation);
  t.Field("_offGas", &C::_offGas);
  t.Field("_manStand", &C::_manStand);
  t.Field("_manHand", &C::_manHand);
  t.Field("_manAnimation", &C::_manAnimation);
  t.Field("_gasGun", &C::_gasGun);
  t.Field("_ogRoot", &C::_ogRoot);
  t.Field("_gasGunMaterial", &C::_gasGunMaterial);
  t.Field("_pointer", &C::_pointer);
  t.Field("_btnMask", &C::_btnMask);
  t.Field("_texts", &C::_texts);
  t.Field("_SpeedButton", &C::_SpeedButton);
  t.Field("_hose", &C::_hose);
  t.Field("_stage", &C::_stage);
  t.Field("_carRider", &C::_carRider);
  t.Method("ChooseWrong", &C::ChooseWrong);
  t.Method("MoveToGas", &C::MoveToGas);
  t.Method("ClickSpeed", &C::ClickSpeed);
}
