/*
 * Runs a site where the excavator rig works on a stuck forklift: an opening shake, then rounds of
 * tapped spot, rig move, forklift motion, rig return and a new hint. Lifting and pushing both go
 * through Player::MoveToAim, whose first callback attaches the rig to the part that will move and
 * whose second starts the forklift's motion. _isMove is the shared gate that drops taps while a
 * step runs, and BackHome reopens it. _pushTimes decides between another lurch and the final
 * escape, which ends the chapter through CanvasMgr. Delayed callbacks look their objects up again
 * through engine::Ref, since these may be gone by then.
 */
#include "subgames/excavator/chapters/S2State.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/story/CanvasMgr.h"

namespace orvo::excavator {

namespace tw = engine::tween;
using chapter::PlaySound;
using chapter::Show;

namespace {
constexpr float kVolume = 0.8f;
}  // namespace

void S2State::Start() {
  if (!IsRegistered()) return;
  chapter::OpenSite(_stage, "orvo_game_screen_08", true, true, kMusic);
  // Closed before Intro starts, so taps during the opening shake do nothing; the shake's last
  // callback opens it.
  _isMove = true;
  // Entry 2 is the pose shown at rest: ManAni swaps it for another and brings it back. With fewer
  // than three entries _curManState stays empty.
  if (_manStates.size() > 2) _curManState = _manStates[2];
  StartRoutine(Intro());
  engine::Ref<S2State> self(this);
  // The order must match buttons: spot 0 lifts the front, spot 1 lifts the rear, spot 2 pushes.
  // Extra entries on either side are ignored, and an empty one is logged while the others are
  // still wired.
  const std::vector<void (S2State::*)()> actions{&S2State::LiftFront, &S2State::LiftRear, &S2State::Push};
  for (size_t i = 0; i < buttons.size() && i < actions.size(); ++i) {
    auto* button = buttons[i].get();
    if (button == nullptr) {
      engine::Log::Error("[excavator] site 2: no spot " + std::to_string(i));
      continue;
    }
    button->onClick.AddListener([self, action = actions[i]] {
      if (auto* state = self.get()) (state->*action)();
    });
  }
}

// Left by the back arrow the chapter is only hidden: what it raised to the scene's root goes off the
// screen with it.
void S2State::OnDisable() { chapter::HideStage(_stage); }

void S2State::OnDestroy() {
  // The rig may still ride on the forklift or a pivot; it belongs to the story, not to this site.
  if (auto* rig = Player::Instance(); rig && rig->transform().parent() != nullptr) rig->ReturnOgParent();
  // Comes after the rig has been detached, because whatever still hangs below _stage shares its
  // fate.
  chapter::DropStage(_stage);
  Singleton<S2State>::OnDestroy();
}

void S2State::ShowMud(bool shown) {
  for (size_t i = 0; i < 2 && i < _muds.size(); ++i) Show(_muds[i], shown);
}

// The routine itself ends as soon as the sequence is built. The forklift rocks one unit left and
// back in 3 s, and the sequence's callback then carries the chapter on.
engine::Routine S2State::Intro() {
  auto* car = _car.get();
  if (car == nullptr) {
    engine::Log::Error("[excavator] site 2: no forklift");
    co_return;
  }
  const float x0 = car->transform().localPosition().x;
  PlaySound(kSpinning, kVolume);
  ShowMud(true);
  engine::Ref<S2State> self(this);
  auto& shake = tw::CreateSequence(this);
  shake.Append(tw::LocalMoveX(car->transform(), x0 - 1, 1.5));
  shake.Append(tw::LocalMoveX(car->transform(), x0, 1.5));
  shake.AppendCallback([self] {
    auto* state = self.get();
    if (state == nullptr) return;
    state->ShowMud(false);
    state->StartRoutine(state->BtnShining(3));
    // Opened without waiting for BtnShining, so the spots already answer while the hint voice is
    // still speaking.
    state->_isMove = false;
  });
}

// The count also selects the kind of hint: 3 is the opening one, which speaks first and flashes
// once the clip's length has passed; other counts flash at once with the shorter sound. Without an
// AudioManager the length stays 0 and there is no wait for speech.
engine::Routine S2State::BtnShining(int times) {
  auto* audio = AudioManager::Instance();
  if (times == 3) {
    float length = 0;
    if (audio != nullptr) {
      audio->PlayVoice(kHintVoice, 1, false, false);
      co_await audio->GetAudioLength(kHintVoice, [&length](float l) { length = l; });
    }
    co_await engine::Seconds(length);
    PlaySound(kHint3, kVolume);
  } else {
    PlaySound(kHint2, kVolume);
  }
  engine::Log::Info("[excavator] site 2: the spots flash " + std::to_string(times) + " times");
  for (auto& spot : buttons) {
    auto* button = spot.get();
    auto* image = button ? button->GetComponent<engine::ui::Image>() : nullptr;
    if (image == nullptr) continue;
    image->color = engine::Color::White();
    // A yoyo needs two half-second loops for one flash, there and back, so 3 flashes are 6 loops
    // or 3 s and 2 flashes are 4 loops or 2 s. The even number also ends the tween where it began.
    tw::Scale(button->transform(), 0.6f, 0.5).SetLoops(2 * times, tw::LoopType::Yoyo);
    engine::Ref<engine::ui::Image> picture(image);
    tw::FadeTo(*image, 0.5f, 0.5).SetLoops(2 * times, tw::LoopType::Yoyo).OnComplete([picture] {
      // Invisible between hints, yet still taking taps.
      if (auto* p = picture.get()) {
        p->color = {1, 1, 1, 0};
        p->transform().SetLocalScale({1, 1, 1});
      }
    });
  }
}

void S2State::ManAni(int index) {
  PlaySound(kSurprise, kVolume);
  PlaySound(kSpinning, kVolume);
  // An index without a pose still gets both sounds, but the pose on show is left alone.
  if (index < 0 || index >= static_cast<int>(_manStates.size()) || !_manStates[static_cast<size_t>(index)]) return;
  Show(_curManState, false);
  auto* pose = _manStates[static_cast<size_t>(index)].get();
  pose->SetActive(true);
  _curManState = pose;
  auto* parent = pose->transform().parent();
  if (parent == nullptr) return;
  engine::Ref<S2State> self(this);
  engine::Ref<engine::SceneObject> shown(pose);
  // The punch shakes the parent rather than the pose, so swapping poses beneath it doesn't disturb
  // the motion. When it ends, the resting pose takes over again.
  tw::PunchRotation(*parent, {0, 0, 2}, 3, 6, 1).OnComplete([self, shown] {
    auto* state = self.get();
    if (state == nullptr) return;
    Show(shown, false);
    if (state->_manStates.size() > 2) {
      Show(state->_manStates[2], true);
      state->_curManState = state->_manStates[2];
    }
  });
}

// Keeps the rig's targets in step with the forklift, which ends each ordinary push kPushStep
// further left. After one push _upPos.x goes from 0.21 to -1.29 and _frontPos.x from -11.14 to
// -12.64. Moving the first pivot's parent takes along everything below it, so later lifts turn
// about the shifted place.
void S2State::UpdatePlayerAimPos() {
  _frontPos.x -= kPushStep;
  _downPos.x -= kPushStep;
  _upPos.x -= kPushStep;
  auto* pivot = _pivots.empty() ? nullptr : _pivots[0].get();
  if (auto* holder = pivot ? pivot->transform().parent() : nullptr) {
    const engine::Vec3 at = holder->position();
    holder->SetPosition({at.x - kPushStep, at.y, at.z});
  }
}

// Detaches the rig before sending it home, so the forklift or pivot no longer carries it. turnBack
// is for steps that turned the rig by 180 degrees. The gate opens before the rig arrives, so a new
// tap may interrupt the return; the next hint waits for its completion.
void S2State::BackHome(Player& rig, float seconds, bool turnBack) {
  rig.ReturnOgParent();
  if (turnBack) rig.ReturnOgRotation();
  _isMove = false;
  engine::Ref<S2State> self(this);
  engine::Ref<Player> player(&rig);
  CurPlayerBackTweener = rig.ReturnOgPos(seconds, [self, player] {
    if (auto* p = player.get()) p->StopArmMoveAudio();
    if (auto* state = self.get()) state->StartRoutine(state->BtnShining(2));
  });
}

void S2State::Lift(int side) {
  if (_isMove) return;
  auto* rig = Player::Instance();
  auto* car = _car.get();
  auto* pivot = static_cast<size_t>(side) < _pivots.size() ? _pivots[static_cast<size_t>(side)].get() : nullptr;
  // Tested before the gate closes, so a lift that can't start leaves the spots usable.
  if (rig == nullptr || car == nullptr || pivot == nullptr) {
    engine::Log::Error("[excavator] site 2: no rig, forklift or pivot to lift with");
    return;
  }
  _isMove = true;
  // The rig may still be on its way home from the last step; without this the old tween would go
  // on moving it against the new MoveToAim.
  CurPlayerBackTweener.Kill();
  engine::Log::Info(std::string("[excavator] site 2: lift the ") + (side == 0 ? "front" : "rear"));
  _curPivot = pivot;
  // The forklift hangs under the pivot for the lift, so that rotating the pivot tips it about that
  // point.
  car->SetParent(pivot, true);
  const bool front = side == 0;
  engine::Ref<S2State> self(this);
  engine::Ref<Player> player(rig);
  rig->MoveToAim(front ? _frontPos : _downPos, front ? 3 : 2,
                 [player, self, front] {
                   auto* p = player.get();
                   auto* state = self.get();
                   if (p == nullptr || state == nullptr || !state->_curPivot) return;
                   if (front) p->SetRotation({0, 180, 0});
                   p->SetParent(&state->_curPivot->transform());
                 },
                 [self, player, front] {
                   auto* state = self.get();
                   auto* pivotObject = state ? state->_curPivot.get() : nullptr;
                   if (pivotObject == nullptr) return;
                   auto& tilt = tw::CreateSequence(state);
                   // Placed at time 0, so mud and the surprised pose start together with the tilt
                   // instead of after it.
                   tilt.InsertCallback(0, [self, front] {
                     if (auto* s = self.get()) {
                       s->ShowMud(true);
                       s->ManAni(front ? 0 : 1);
                     }
                   });
                   // The sign picks the end that rises: -15 degrees for the front, 15 for the
                   // rear. Both take 2 s to tilt, but the front drops back in 1 s and the rear in
                   // 2 s.
                   tilt.Append(tw::LocalRotate(pivotObject->transform(), {0, 0, front ? -15.0f : 15.0f}, 2));
                   tilt.Append(tw::LocalRotate(pivotObject->transform(), {0, 0, 0}, front ? 1 : 2));
                   tilt.AppendCallback([self, player, front] {
                     auto* s = self.get();
                     auto* p = player.get();
                     if (s == nullptr || p == nullptr) return;
                     s->ShowMud(false);
                     // Back under _stage before BackHome opens the gate, because a push reads and
                     // tweens the forklift's local x, which depends on its parent.
                     if (auto* forklift = s->_car.get()) forklift->SetParent(s->_stage.get(), true);
                     s->BackHome(*p, front ? 3 : 2, front);
                   });
                 });
}

void S2State::Push() {
  if (_isMove) return;
  auto* rig = Player::Instance();
  auto* car = _car.get();
  if (rig == nullptr || car == nullptr) {
    engine::Log::Error("[excavator] site 2: no rig or forklift to push");
    return;
  }
  _isMove = true;
  CurPlayerBackTweener.Kill();
  engine::Log::Info("[excavator] site 2: push " + std::to_string(_pushTimes + 1));
  engine::Ref<S2State> self(this);
  engine::Ref<Player> player(rig);
  rig->MoveToAim(_upPos, 1.5f,
                 [self, player] {
                   auto* s = self.get();
                   auto* p = player.get();
                   if (s == nullptr || p == nullptr) return;
                   // Done once per push, before the second callback chooses Pushed or Freed.
                   s->UpdatePlayerAimPos();
                   p->SetRotation({0, 180, 0});
                   // As a child of the forklift the rig rides along with the lurch and needs no
                   // tween of its own.
                   if (auto* forklift = s->_car.get()) p->SetParent(&forklift->transform());
                   p->SetShovelLayer();
                 },
                 [self, player] {
                   auto* s = self.get();
                   auto* p = player.get();
                   if (s == nullptr || p == nullptr) return;
                   // _pushTimes counts finished pushes, so 0, 1 and 2 lead to Pushed, and the
                   // fourth tap finds 3 and goes to Freed.
                   if (s->_pushTimes <= 2) {
                     s->Pushed(*p);
                   } else {
                     s->Freed(*p);
                   }
                 });
}

void S2State::Pushed(Player& rig) {
  auto* car = _car.get();
  if (car == nullptr) return;
  PlaySound(kSpinning, kVolume);
  ShowMud(true);
  const float x0 = car->transform().localPosition().x;
  engine::Ref<S2State> self(this);
  engine::Ref<Player> player(&rig);
  auto& lurch = tw::CreateSequence(this);
  // The forklift surges 2 units left, then slides back half a unit as the mud stops. From x0 = 0
  // it passes -2 and rests at -1.5, the same kPushStep by which the aim points moved.
  lurch.Append(tw::LocalMoveX(car->transform(), x0 - 2, 1.5));
  lurch.AppendCallback([self] {
    if (auto* s = self.get()) s->ShowMud(false);
  });
  lurch.Append(tw::LocalMoveX(car->transform(), x0 - kPushStep, 1.5));
  lurch.AppendCallback([self, player] {
    auto* s = self.get();
    auto* p = player.get();
    if (s == nullptr || p == nullptr) return;
    ++s->_pushTimes;
    engine::Log::Info("[excavator] site 2: pushed " + std::to_string(s->_pushTimes) + " times");
    p->ReturnShovelLayer();
    s->BackHome(*p, 1.5f, true);
  });
}

// Doesn't go through BackHome, so _isMove stays true and the spots take no more taps while the
// chapter ends.
void S2State::Freed(Player& rig) {
  auto* car = _car.get();
  if (car == nullptr) return;
  ShowMud(true);
  engine::Ref<S2State> self(this);
  engine::Ref<Player> player(&rig);
  if (auto* audio = AudioManager::Instance()) {
    // The source is kept so that the spinning sound can be stopped the moment the forklift comes
    // free.
    audio->PlaySound(kSpinning, kVolume, false, [self](engine::audio::AudioSource* source) {
      if (auto* s = self.get()) s->_spinSource = source;
    });
  }
  const float x0 = car->transform().localPosition().x;
  tw::LocalMoveX(car->transform(), x0 - 1, 1.5).OnComplete([self, player] {
    auto* s = self.get();
    if (s == nullptr) return;
    s->ShowMud(false);
    if (auto* audio = AudioManager::Instance()) audio->StopAudio(s->_spinSource.get());
    PlaySound(kOut, kVolume);
    engine::Log::Info("[excavator] site 2: the forklift is out of the mud");
    if (auto* forklift = s->_car.get()) {
      engine::Ref<engine::SceneObject> gone(forklift);
      // The chapter ends only when the forklift has reached kDriveOffX, 3 s after coming free.
      tw::LocalMoveX(forklift->transform(), kDriveOffX, 3).OnComplete([gone] {
        if (auto* f = gone.get()) f->SetActive(false);
        if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
      });
    }
    if (auto* p = player.get()) {
      // Detached in the callback that starts the drive, or the rig would be carried off and hidden
      // with the forklift. Here the rotation and shovel layer are restored after the ride home,
      // not before it.
      p->ReturnOgParent();
      p->ReturnOgPos(1.5f, [player] {
        if (auto* q = player.get()) {
          q->ReturnOgRotation();
          q->ReturnShovelLayer();
          q->StopArmMoveAudio();
        }
      });
    }
  });
}

}  // namespace orvo::excavator

// Only the object references are registered; the gate, push counter and aim points start from the
// values in the header.
ENGINE_REGISTER_TYPE(orvo::excavator::S2State, "S2State") {
  using C = orvo::excavator::S2State;
  t.Base<engine::Behaviour>();
  t.Field("_manStates", &C::_manStates);
  t.Field("_muds", &C::_muds);
  t.Field("buttons", &C::buttons);
  t.Field("_pivots", &C::_pivots);
  t.Field("_car", &C::_car);
  t.Field("_stage", &C::_stage);
}
