/*
 * Runs the window-fitting chapter as a chain of callbacks around _curWindowIndex. Start raises the
 * stage and calls Init, which wires the openings to OptionClick and lets the truck drive in; its
 * arrival calls GetWindow. From there a loop runs: GetWindow lifts the current window and sets
 * _isReady, an accepted tap goes through DropWindow to Fitted, and JudgeEnd either advances the
 * index and calls GetWindow again or sends the truck away. The excavator is the shared Player,
 * which holds the window as its child between lifting and fitting. Callbacks reach their objects
 * through Refs and stop when one yields null.
 */
#include "subgames/excavator/chapters/S6State.h"

#include <sstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/story/FadeTool.h"
#include "subgames/excavator/story/ItmeEvent.h"

namespace orvo::excavator {

namespace tw = engine::tween;
using chapter::PlaySound;
using chapter::Show;
using Kind = ItmeEvent::Kind;

namespace {

constexpr float kTruckVolume = 0.35f;
constexpr float kVolume = 0.8f;
constexpr float kCarryLift = 4;
// Index 5: the window that takes the extra doorOffsetY, and the one whose fitting ends the
// chapter.
constexpr int kLast = S6State::kWindows - 1;

// Null both for an empty reference and for an object without an ItmeEvent, so callers need one
// test.
ItmeEvent* Events(const engine::Ref<engine::SceneObject>& object) {
  auto* o = object.get();
  return o ? o->GetComponent<ItmeEvent>() : nullptr;
}

void SetOrder(engine::SceneObject& object, int order) {
  if (auto* sprite = object.GetComponent<engine::ui::SpriteRenderer>()) sprite->sortingOrder = order;
}

// Stream output drops trailing zeros: 0.335 stays "0.335", where std::to_string would give
// "0.335000".
std::string Text(float seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

}  // namespace

// Windows 0 to 3 share one shape, so openings 0 to 3 are interchangeable for them. Windows 4 and 5
// fit only the opening of their own index: window 2 may go to opening 0, window 4 only to opening
// 4.
bool S6State::Accepts(int window, int option) {
  if (window < 4) return option >= 0 && option < 4;
  return option == window;
}

// The angle is first brought into 0 up to but not including 360, then the rest of the turn scales
// 0.335 s. Angle 0 gives 0.335, 90 gives about 0.251, and -90 becomes 270 and gives about 0.084. A
// full 360 wraps to 0 and so gets the longest time, not zero.
float S6State::SpinTime(float degrees) {
  // A window already turned part way spins back quicker.
  while (degrees < 0) degrees += 360;
  while (degrees >= 360) degrees -= 360;
  return (360 - degrees) / 360 * 0.67f * 0.5f;
}

void S6State::Start() {
  if (!IsRegistered()) return;
  chapter::RaiseStage(_stage);
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode("orvo_game_screen_12");
  if (auto* canvas = CanvasMgr::Instance()) canvas->SetPlayerActive(true, true, true);
  Init();
}

// The stage was raised out of this object in Start, so hiding and, in OnDestroy, dropping it have
// to be done explicitly.
void S6State::OnDisable() { chapter::HideStage(_stage, _windowsGroup); }

// The truck sound is stopped here too, because the chapter can end while the truck is still
// driving.
void S6State::OnDestroy() {
  if (auto* audio = AudioManager::Instance()) audio->StopAudio(_truckSource.get());
  chapter::DropStage(_stage);
  Singleton<S6State>::OnDestroy();
}

void S6State::Init() {
  chapter::PlayVoice(kOpening);
  if (auto* audio = AudioManager::Instance()) audio->PlayBGM(kMusic, 0.8f, true);
  Show(_man, false);
  Show(_rope, false);
  _curWindowIndex = 0;
  engine::Ref<S6State> self(this);
  for (size_t i = 0; i < _optionsGroup.size(); ++i) {
    auto* events = Events(_optionsGroup[i]);
    // An opening without a tap area is logged and skipped; the others still work, but this one
    // can't be chosen.
    if (events == nullptr) {
      engine::Log::Error("[excavator] windows: no tap area on opening " + std::to_string(i));
      continue;
    }
    events->RegiestItemEvent(
        [self, i](engine::ui::PointerEventData&) {
          if (auto* state = self.get()) state->OptionClick(static_cast<int>(i));
        },
        Kind::PointerClick);
  }
  CarEnter();
}

void S6State::CarEnter() { StartRoutine(ArriveAfterOpening()); }

// The voice started in Init plays on while this runs; its length L only spaces the steps: L/2 of
// waiting, 5 s of driving, L/2 more. With L = 8 the truck moves at 4 s, stands at 9 s and the
// first window is fetched at 13 s.
engine::Routine S6State::ArriveAfterOpening() {
  // A missing voice has no length: the truck then drives in at once.
  float length = 0;
  auto* audio = AudioManager::Instance();
  // The lambda writes to a local by reference; that local lives in the coroutine's frame, which
  // stays alive across the await.
  if (audio != nullptr) co_await audio->GetAudioLength(kOpening, [&length](float l) { length = l; });
  engine::Ref<S6State> self(this);
  if (audio != nullptr) {
    audio->PlaySound(kTruck, kTruckVolume, false, [self](engine::audio::AudioSource* source) {
      if (auto* s = self.get()) s->_truckSource = source;
    });
  }
  auto& arrive = tw::CreateSequence(this);
  arrive.AppendInterval(length / 2);
  if (auto* car = _car.get()) {
    arrive.Append(tw::LocalMoveX(car->transform(), S6Points::CarEnterPos.x, 5));
  } else {
    // The wait takes the drive's place, so the later steps keep their timing without a truck.
    engine::Log::Error("[excavator] windows: no truck, the windows wait where they are");
    arrive.AppendInterval(5);
  }
  arrive.AppendCallback([self] {
    auto* s = self.get();
    if (s == nullptr) return;
    if (auto* a = AudioManager::Instance()) a->StopAudio(s->_truckSource.get());
  });
  arrive.AppendInterval(length / 2);
  arrive.AppendCallback([self] {
    auto* s = self.get();
    if (s == nullptr) return;
    Show(s->_man, true);
    // The first window's parent is moved, so the windows under it change over to the stage
    // together and no longer depend on what carried them in.
    auto* first = s->_windowsGroup.empty() ? nullptr : s->_windowsGroup[0].get();
    if (auto* group = first ? first->transform().parent() : nullptr) group->SetParent(&s->_stage->transform(), true);
    engine::Log::Info("[excavator] windows: the truck has brought the windows");
    s->GetWindow();
    s->StartRoutine(s->ShineOptions());
  });
}

// The 3 s wait equals the rig's first trip to a window, so the openings flash about when the first
// window is being picked up.
engine::Routine S6State::ShineOptions() {
  co_await engine::Seconds(3);
  for (auto& option : _optionsGroup) {
    auto* sprite = option ? option->GetComponent<engine::ui::SpriteRenderer>() : nullptr;
    if (sprite == nullptr) continue;
    // Starting from alpha 0 keeps the fade-in from beginning with a visible jump.
    sprite->color = {1, 1, 1, 0};
    FadeTool::SpriteRendererFadeInNOut(sprite, 0.5f, 0.5f, 0, 0, 0.5f, 3);
  }
}

engine::SceneObject* S6State::Window() const {
  if (_curWindowIndex < 0 || _curWindowIndex >= static_cast<int>(_windowsGroup.size())) return nullptr;
  return _windowsGroup[static_cast<size_t>(_curWindowIndex)].get();
}

// Two moves are chained: 3 s to the window, then 2 s straight up by kCarryLift. Both aims are
// worked out before the first move, while the window still stands in its place. Without a window
// or a rig the chapter stops here with an error in the log.
void S6State::GetWindow() {
  auto* w = Window();
  auto* rig = Player::Instance();
  if (w == nullptr || rig == nullptr) {
    engine::Log::Error("[excavator] windows: no window " + std::to_string(_curWindowIndex) + " or no rig to lift it");
    return;
  }
  const float extra = _curWindowIndex == kLast ? S6Points::doorOffsetY : 0;
  const engine::Vec3 at = w->transform().position();
  const engine::Vec3 rigAim{at.x + S6Points::PlayerOffsetX, at.y + S6Points::PlayerOffsetY + extra, 0};
  const engine::Vec3 ropeAim{at.x + S6Points::RopeOffsetX, at.y + S6Points::RopeOffsetY + extra, at.z};
  SetOrder(*w, 0);
  engine::Log::Info("[excavator] windows: fetch window " + std::to_string(_curWindowIndex));
  engine::Ref<S6State> self(this);
  engine::Ref<Player> player(rig);
  rig->MoveToAim(rigAim, 3, {}, [self, player, rigAim, ropeAim] {
    auto* s = self.get();
    auto* p = player.get();
    auto* window = s ? s->Window() : nullptr;
    if (p == nullptr || window == nullptr) return;
    const int i = s->_curWindowIndex;
    chapter::PlayVoice(i < 4 ? kSquareVoice : i == 4 ? kCircleVoice : kRectangleVoice);
    p->StopArmMoveAudio();
    if (auto* rope = s->_rope.get()) {
      // The rope is placed while the window is still at its original spot and only then made its
      // child, so it rises and travels with the window.
      rope->transform().SetPosition(ropeAim);
      rope->SetActive(true);
      rope->SetParent(window, true);
    }
    window->SetParent(&p->object(), true);
    p->MoveToAim({rigAim.x, rigAim.y + kCarryLift, rigAim.z}, 2, {}, [self, player] {
      auto* s2 = self.get();
      auto* p2 = player.get();
      if (s2 == nullptr || p2 == nullptr) return;
      p2->StopArmMoveAudio();
      // Taps on the window and on the openings count only from now on, when the lift is finished.
      if (auto* events = Events(s2->_windowsGroup[static_cast<size_t>(s2->_curWindowIndex)]))
        events->RegiestItemEvent(ItmeEvent::Action::Bind(s2, &S6State::WindowClickEvent), Kind::PointerClick);
      s2->_isReady = true;
      engine::Log::Info("[excavator] windows: window " + std::to_string(s2->_curWindowIndex) + " is up, choose");
    });
  });
}

// A refused tap leaves _isReady set, so the child can try again at once. The index is within
// _optionsGroup because Init bound it from that list.
void S6State::OptionClick(int index) {
  if (!_isReady) return;
  const bool accepted = Accepts(_curWindowIndex, index);
  engine::Log::Info("[excavator] windows: opening " + std::to_string(index) + " for window " +
                    std::to_string(_curWindowIndex) + (accepted ? " accepted" : " refused"));
  if (!accepted) {
    chapter::PlayVoice(kWrongVoice);
    return;
  }
  auto* option = _optionsGroup[static_cast<size_t>(index)].get();
  DropWindow(option->transform().position());
}

void S6State::WindowClickEvent(engine::ui::PointerEventData&) {
  auto* w = Window();
  if (w == nullptr) return;
  // The running spin is killed before the angle is read, so two sequences don't turn the window at
  // once and the new time fits where it actually stopped.
  _windowRotateSeq.Kill();
  const float t = SpinTime(w->transform().localEulerAngles().y);
  engine::Log::Info("旋转时间：" + Text(t));
  auto& spin = tw::CreateSequence(this);
  Spin(spin, t);
  _windowRotateSeq = spin;
}

// Appends two legs of `half` seconds each, to y 90 and back to 0, so one call takes twice `half`.
// Without a current window nothing is appended.
void S6State::Spin(tw::Sequence& sequence, float half) {
  auto* w = Window();
  if (w == nullptr) return;
  sequence.Append(tw::LocalRotate(w->transform(), {0, 90, 0}, half));
  sequence.Append(tw::LocalRotate(w->transform(), {0, 0, 0}, half));
}

// The rig stops at the same offset from the opening as it had from the window when taking it, so
// the window lands on the opening. For a window taken at x 0 the rig stood at 2.54; for an opening
// at x 5 it goes to 7.54, moving the window by 5. The extra height is used on both ends and
// cancels out.
void S6State::DropWindow(engine::Vec3 pos) {
  auto* rig = Player::Instance();
  if (rig == nullptr) return;
  // Cleared before the carry starts, so further taps on openings are ignored until the next window
  // is up.
  _isReady = false;
  const int w = _curWindowIndex;
  const float extra = w == kLast ? S6Points::doorOffsetY : 0;
  const engine::Vec3 aim{pos.x + S6Points::PlayerOffsetX, pos.y + S6Points::PlayerOffsetY + extra, pos.z};
  engine::Ref<S6State> self(this);
  auto& drop = rig->MoveToAim(aim, kTravel[w], {}, [self] {
    if (auto* s = self.get()) s->Fitted();
  });
  const bool gust = engine::Random::Range(0, 2) == 0;
  engine::Log::Info("[excavator] windows: carry window " + std::to_string(w) + (gust ? " through a gust" : ""));
  if (gust) StopAndRotateWindow(drop);
}

// Runs beside the carry and halts it in the middle. The pause comes after 0.2 to 0.5 s of delay,
// 0.3 s of darkening, 0.3 s of wind and a 1 s spin, so at 1.8 to 2.1 s, before even the shortest
// carry of 3 s is over. Two more spins and the brightening hold it for 2.3 s, and a 3 s carry then
// ends after 5.3 s.
void S6State::StopAndRotateWindow(tw::TweenHandle dropWindowSeq) {
  engine::Ref<S6State> self(this);
  auto& gust = tw::CreateSequence(this);
  gust.AppendInterval(engine::Random::Range(0.2f, 0.5f));
  gust.AppendCallback([] { engine::Log::Info(" 旋转窗户"); });
  if (auto* cover = _darkCover.get()) {
    gust.Append(FadeTool::SpriteAlpha(*cover, 0.3f, 0.3));
  } else {
    gust.AppendInterval(0.3);
  }
  gust.AppendCallback([self] {
    auto* s = self.get();
    if (s == nullptr) return;
    if (auto* wind = s->_wind.get()) wind->Play();
    PlaySound(kWindSound, kVolume);
  });
  gust.AppendInterval(0.3);
  Spin(gust, kSpinHalf);
  // The first spin happens while the rig still moves; from here the window hangs still and spins
  // twice more.
  gust.AppendCallback([dropWindowSeq] {
    if (auto* rig = Player::Instance()) rig->StopArmMoveAudio();
    dropWindowSeq.Pause();
    PlaySound(kSurprise, kVolume);
  });
  Spin(gust, kSpinHalf);
  Spin(gust, kSpinHalf);
  if (auto* cover = _darkCover.get()) {
    gust.Append(FadeTool::SpriteAlpha(*cover, 0, 0.3));
  } else {
    gust.AppendInterval(0.3);
  }
  gust.AppendCallback([dropWindowSeq] {
    if (auto* rig = Player::Instance()) rig->PlayArmMoveAudio();
    dropWindowSeq.Play();
  });
}

void S6State::Fitted() {
  auto* w = Window();
  auto* rig = Player::Instance();
  if (w == nullptr || rig == nullptr) return;
  // WindowClickEvent acts on the current window, not on the one tapped. If this handler stayed, a
  // tap on a fitted window would spin the next one.
  if (auto* events = Events(_windowsGroup[static_cast<size_t>(_curWindowIndex)]))
    events->RemoveSignalEvent(ItmeEvent::Action::Bind(this, &S6State::WindowClickEvent), Kind::PointerClick);
  if (auto* effect = _effect.get()) {
    effect->transform().SetPosition(w->transform().position());
    effect->object().SetActive(true);
    effect->Play();
  }
  PlaySound(kFitted, kVolume);
  rig->StopArmMoveAudio();
  // The rope leaves the window before the next round, where GetWindow places it on another one.
  if (auto* rope = _rope.get()) {
    rope->SetActive(false);
    rope->SetParent(_stage.get(), true);
  }
  // Taken off the rig before ReturnOgPos, otherwise the window would leave the opening with it.
  w->SetParent(_stage.get(), true);
  SetOrder(*w, -9);
  engine::Log::Info("[excavator] windows: window " + std::to_string(_curWindowIndex) + " fitted");
  engine::Ref<S6State> self(this);
  engine::Ref<Player> player(rig);
  rig->ReturnOgPos(1, [self, player] {
    if (auto* p = player.get()) p->StopArmMoveAudio();
    if (auto* s = self.get()) s->StartRoutine(s->JudgeEnd());
  });
}

// Runs once the rig is back. Indexes 0 to 4 advance and fetch at once; index 5 waits 2 s and
// closes the chapter. EndAni is called as the truck sets off, not when its 5 s drive is over.
engine::Routine S6State::JudgeEnd() {
  if (_curWindowIndex < kLast) {
    ++_curWindowIndex;
    GetWindow();
    co_return;
  }
  co_await engine::Seconds(2);
  Show(_man, false);
  engine::Ref<S6State> self(this);
  if (auto* audio = AudioManager::Instance()) {
    audio->PlaySound(kTruck, kTruckVolume, false, [self](engine::audio::AudioSource* source) {
      if (auto* s = self.get()) s->_truckSource = source;
    });
  }
  if (auto* car = _car.get()) {
    tw::LocalMove(car->transform(), S6Points::CarEndPos, 5).OnComplete([self] {
      auto* s = self.get();
      if (auto* audio = AudioManager::Instance(); s && audio) audio->StopAudio(s->_truckSource.get());
    });
  }
  engine::Log::Info("[excavator] windows: all six windows are in, the truck leaves");
  if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
}

}  // namespace orvo::excavator

// Only the references to scene objects are listed; running state such as _curWindowIndex, _isReady
// and _truckSource is left out and starts from its defaults.
ENGINE_REGISTER_TYPE(orvo::excavator::S6State, "S6State") {
  using C = orvo::excavator::S6State;
  t.Base<engine::Behaviour>();
  t.Field("_car", &C::_car);
  t.Field("_man", &C::_man);
  t.Field("_windowsGroup", &C::_windowsGroup);
  t.Field("_optionsGroup", &C::_optionsGroup);
  t.Field("_rope", &C::_rope);
  t.Field("_effect", &C::_effect);
  t.Field("_wind", &C::_wind);
  t.Field("_darkCover", &C::_darkCover);
  t.Field("_stage", &C::_stage);
}
