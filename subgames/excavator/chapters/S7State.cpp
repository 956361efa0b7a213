/*
 * Plays the tree planting as a chain of steps in which each one opens the next. Lever pulls run
 * DigHole and Dug three times; then one click range calls GetTree, DropTree and CarFillPit in turn
 * as its handler is swapped, and Pushed ends the chapter. _curDigTime counts up to 2 while digging
 * and back to 0 while filling, so it names the current pit and mound in both phases. _isReady
 * shuts out taps while a step is moving, and _isCountTipTime with _coolTime times the idle tip.
 */
#include "subgames/excavator/chapters/S7State.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/story/FadeTool.h"
#include "subgames/excavator/story/Helpers.h"
#include "subgames/excavator/story/ItmeEvent.h"

namespace orvo::excavator {

namespace tw = engine::tween;
using chapter::PlaySound;
using chapter::PlayVoice;
using chapter::Show;
using Kind = ItmeEvent::Kind;

namespace {

constexpr float kEngineVolume = 0.35f;
// Pulls before the chapter goes on to the sapling; _pits and _Mounds need an entry for each one.
constexpr int kDigs = 3;

void Transparent(const engine::Ref<engine::ui::SpriteRenderer>& sprite) {
  if (auto* s = sprite.get()) s->color = {1, 1, 1, 0};
}

}  // namespace

// Both ends count: -6.8 and -4.2 are hits, -4.1 is a miss. The swing covers the 13 units from 2 to
// -11 in 5 s, or 2.6 units a second, so this window of 2.6 units stays open for about 1 s on each
// pass.
bool S7State::OverHole(float x) { return x >= S7Points::PlayerTreeDoneMinPosX && x <= S7Points::PlayerTreeDoneMaxPosX; }

void S7State::Start() {
  if (!IsRegistered()) return;
  chapter::RaiseStage(_stage);
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode("orvo_game_screen_13");
  if (auto* canvas = CanvasMgr::Instance()) canvas->SetPlayerActive(true, true, false);
  Init();
}

// The sapling and the rope are named besides the stage because GetTree hangs them under the rig,
// where hiding the stage alone would not reach them.
void S7State::OnDisable() { chapter::HideStage(_stage, {_tree, _rope}); }

void S7State::OnDestroy() {
  if (auto* audio = AudioManager::Instance()) audio->StopAudio(_engineSource.get());
  chapter::DropStage(_stage);
  Singleton<S7State>::OnDestroy();
}

// Sets the scene for the first dig. It does not touch _isReady but relies on it being false, so
// that a pull of the lever does nothing until CarEnter sets it.
void S7State::Init() {
  _curDigTime = 0;
  engine::Ref<S7State> self(this);
  if (auto* lever = ControlButton::Instance()) {
    lever->EnGreenBtn();
    lever->GreenBtnEvent([self] {
      if (auto* s = self.get()) s->DigHole();
    });
  } else {
    engine::Log::Error("[excavator] tree: no lever");
  }
  for (auto& pit : _pits) Transparent(pit);
  for (auto& mound : _Mounds) Show(mound, false);
  // CarEnter yields for a frame first, so the opening voice below has been asked for before the
  // routine checks whether a voice is playing.
  StartRoutine(CarEnter());
  if (auto* audio = AudioManager::Instance()) audio->PlayBGM(kMusic, 0.8f, true);
  PlayVoice(kOpening);
  if (auto* rig = Player::Instance()) rig->SetRotation({0, 180, 0});
}

// No manager or no voice source counts as silence, so the waits in CarEnter and DropTreeDone end
// instead of hanging.
bool S7State::VoicePlaying() const {
  auto* audio = AudioManager::Instance();
  auto* voice = audio ? audio->VoiceAudioSource.get() : nullptr;
  return voice != nullptr && voice->isPlaying();
}

// Opens the lever once the bulldozer has arrived and the opening voice is over. The two run side
// by side, so the longer one sets the wait: a 3 s drive under a 7 s voice opens it after about 7
// s.
engine::Routine S7State::CarEnter() {
  co_await engine::NextFrame();
  engine::Ref<S7State> self(this);
  // The bulldozer does not wait for its engine sound: a missing clip would hold it forever.
  if (auto* audio = AudioManager::Instance()) {
    audio->PlaySound(kEngine, kEngineVolume, false, [self](engine::audio::AudioSource* source) {
      if (auto* s = self.get()) s->_engineSource = source;
    });
  }
  if (auto* car = _car.get()) {
    bool arrived = false;
    tw::LocalMoveX(car->transform(), S7Points::CarAimPosX, 3).OnComplete([self, &arrived] {
      arrived = true;
      if (auto* s = self.get(); s && AudioManager::Instance()) AudioManager::Instance()->StopAudio(s->_engineSource.get());
    });
    co_await engine::Until([&arrived] { return arrived; });
  } else {
    engine::Log::Error("[excavator] tree: no bulldozer");
  }
  co_await engine::Until([this] { return !VoicePlaying(); });
  _curS7Step = S7Step::DigHole;
  OpenTipAtStep(3);
  _coolTime = 0;
  _isCountTipTime = true;
  PlayVoice(kLeverVoice);
  _isReady = true;
  engine::Log::Info("[excavator] tree: the lever is ready");
}

// Time counts only while a tap is awaited. Past 10 s the tip opens for 2 s and the count starts
// again from zero, so the tip keeps coming back until a step begins.
void S7State::Update() {
  if (!_isCountTipTime) return;
  _coolTime += engine::Time::deltaTime();
  if (_coolTime <= kIdleTip) return;
  _coolTime = 0;
  OpenTipAtStep(2);
}

// onScreen marks a point that is already in screen pixels, as the lever's is; other points are
// world places and go through the main camera first.
void S7State::OpenTipAt(engine::Vec3 point, bool onScreen, float seconds) {
  auto* tip = ActionTip::Instance();
  if (tip == nullptr) return;
  if (!onScreen) {
    // The tip lives on the overlay canvas, whose units are screen pixels.
    auto* camera = engine::Camera::main();
    point = camera ? camera->WorldToScreenPoint(point) : point;
    point.z = 0;
  }
  tip->transform().SetPosition(point);
  tip->OpenTip(seconds);
}

// The target follows _curS7Step, so a caller has to set the step before opening the tip. A missing
// target just means no tip.
void S7State::OpenTipAtStep(float seconds) {
  engine::Log::Info("[excavator] tree: the tip points at the " +
                    std::string(_curS7Step == S7Step::DigHole   ? "lever"
                                : _curS7Step == S7Step::GetTree ? "sapling"
                                                                : "mound"));
  switch (_curS7Step) {
    case S7Step::DigHole:
      if (auto* lever = ControlButton::Instance()) OpenTipAt(lever->GreenBtnPos(), true, seconds);
      break;
    case S7Step::GetTree:
      if (auto* tree = _tree.get()) OpenTipAt(tree->transform().position(), false, seconds);
      break;
    case S7Step::PushMounds:
      if (_Mounds.size() > 2 && _Mounds[2]) OpenTipAt(_Mounds[2]->transform().position(), false, seconds);
      break;
  }
}

// Runs one dig: the rig lines up over the hole at y 3.6, then its own DigHole works down at y
// -0.38. One callback of that dig shows the mound with the pit's index, the other calls Dug. Until
// then both flags stay false, so a second pull cannot start an overlapping dig.
void S7State::DigHole() {
  if (!_isReady) return;
  auto* rig = Player::Instance();
  if (rig == nullptr || _curDigTime >= static_cast<int>(_pits.size()) || !_pits[static_cast<size_t>(_curDigTime)]) {
    engine::Log::Error("[excavator] tree: no rig or pit to dig");
    return;
  }
  engine::Log::Info("dig start");
  _isReady = false;
  _isCountTipTime = false;
  auto* pit = _pits[static_cast<size_t>(_curDigTime)].get();
  if (auto* mask = _mask.get()) mask->sprite = pit->sprite;
  engine::Ref<S7State> self(this);
  engine::Ref<Player> player(rig);
  engine::Ref<engine::SceneObject> hole(&pit->object());
  rig->MoveToAim({S7Points::PlayerDigPos.x, 3.6f, 0}, 3, {}, [self, player, hole] {
    auto* p = player.get();
    if (p == nullptr || !self) return;
    p->DigHole(
        S7Points::PlayerDigPos, S7Points::PlayerDigPos, S7Points::PlayerDropDigPos, 2, 0, 2, hole.get(),
        [self] {
          auto* s = self.get();
          if (s && s->_curDigTime < static_cast<int>(s->_Mounds.size()))
            Show(s->_Mounds[static_cast<size_t>(s->_curDigTime)], true);
        },
        [self] {
          if (auto* s = self.get()) s->Dug();
        },
        {});
  });
}

// Counts the finished dig. After digs 0 and 1 the counter moves on and the lever opens again;
// after dig 2 it stays at 2, because CarFillPit starts with mound 2 and counts down.
void S7State::Dug() {
  if (auto* rig = Player::Instance()) rig->StopArmMoveAudio();
  engine::Log::Info("[excavator] tree: dig " + std::to_string(_curDigTime + 1) + " done");
  if (_curDigTime < kDigs - 1) {
    _isCountTipTime = true;
    ++_curDigTime;
    _coolTime = 0;
  } else {
    engine::Log::Info("dig Done!!!!");
    _curS7Step = S7Step::GetTree;
    // The lever and the click range share _isReady. If the lever stayed bound, a pull in a later
    // step would dig pit 2 once more.
    if (auto* lever = ControlButton::Instance()) lever->CleanGreenBtnEvent();
    PlayVoice(kTreeVoice);
    if (auto* range = _clickRange.get()) {
      if (auto* tree = _tree.get()) range->transform().SetPosition(tree->transform().position());
      range->RegiestItemEvent(ItmeEvent::Action::Bind(this, &S7State::GetTree), Kind::PointerClick);
    }
    OpenTipAtStep(3);
    _coolTime = 0;
    _isCountTipTime = true;
  }
  _isReady = true;
}

// Lifts the sapling and sets it swinging. This handler is removed at once, but DropTree is added
// only after the lift, so a tap in between has nothing to call.
void S7State::GetTree(engine::ui::PointerEventData&) {
  if (!_isReady) return;
  auto* rig = Player::Instance();
  auto* tree = _tree.get();
  if (rig == nullptr || tree == nullptr) {
    engine::Log::Error("[excavator] tree: no rig or sapling to lift");
    return;
  }
  _isReady = false;
  engine::Log::Info("[excavator] tree: the rig takes the sapling");
  if (auto* range = _clickRange.get()) {
    range->RemoveSignalEvent(ItmeEvent::Action::Bind(this, &S7State::GetTree), Kind::PointerClick);
    if (!_pits.empty() && _pits[0]) range->transform().SetPosition(_pits[0]->transform().position());
  }
  Show(_moundTip, true);
  // The idle tip stays off through the swing and the lowering; DropTreeDone turns it on again.
  _isCountTipTime = false;
  engine::Ref<S7State> self(this);
  engine::Ref<Player> player(rig);
  rig->MoveToAim(S7Points::PlayerGetTreePos, 1, {}, [self, player] {
    auto* s = self.get();
    auto* p = player.get();
    auto* sapling = s ? s->_tree.get() : nullptr;
    if (p == nullptr || sapling == nullptr) return;
    // Rope and sapling become children of the rig, so the tweens on the rig carry them along.
    if (auto* rope = s->_rope.get()) {
      rope->SetActive(true);
      rope->SetParent(&p->object(), true);
    }
    sapling->SetParent(&p->object(), true);
    auto& lift = tw::CreateSequence(s);
    // PlayerGetTreePos lies at y 6.27; 2 more makes 8.27, the height of both ends of the swing,
    // which therefore runs level.
    lift.Append(tw::MoveY(p->transform(), p->transform().position().y + 2, 2));
    lift.Join(tw::LocalRotate(sapling->transform(), {0, -180, 0}, 2));
    lift.AppendCallback([self, player] {
      auto* s2 = self.get();
      auto* p2 = player.get();
      if (s2 == nullptr || p2 == nullptr) return;
      // The swing runs at an even pace, endlessly to and fro.
      tw::Move(p2->transform(), S7Points::PlayerTreeMoveMaxPosX, 1).SetEase(tw::Ease::Linear).OnComplete([self, player] {
        auto* s3 = self.get();
        auto* p3 = player.get();
        if (s3 == nullptr || p3 == nullptr) return;
        // The loop is created only once the rig stands at x 2, which makes that one turning point
        // and -11 the other. The handle is kept so that DropTree can pause the swing and Lowered
        // can resume or kill it.
        s3->_moveTreeSeq =
            tw::Move(p3->transform(), S7Points::PlayerTreeMoveMinPosX, 5).SetEase(tw::Ease::Linear).SetLoops(-1, tw::LoopType::Yoyo);
      });
      if (auto* range = s2->_clickRange.get())
        range->RegiestItemEvent(ItmeEvent::Action::Bind(s2, &S7State::DropTree), Kind::PointerClick);
      s2->_isReady = true;
      engine::Log::Info("[excavator] tree: the sapling swings");
    });
  });
}

// Judges the tap by the rig's x at that moment and hands the result on to Lowered. The lowering
// keeps x, so the result still fits when the rig is down: a tap at x -5 is a hit, one at x -8 a
// miss.
void S7State::DropTree(engine::ui::PointerEventData&) {
  if (!_isReady) return;
  auto* rig = Player::Instance();
  if (rig == nullptr) return;
  _isReady = false;
  _moveTreeSeq.Pause();
  const engine::Vec3 at = rig->transform().position();
  const bool placed = OverHole(at.x);
  engine::Log::Info("[excavator] tree: lowered at x " + std::to_string(at.x) + (placed ? ", in the hole" : ", beside it"));
  engine::Ref<S7State> self(this);
  rig->MoveToAim(
      {at.x, 6, at.z}, 1.5f,
      [self, placed] {
        auto* s = self.get();
        if (s && placed && s->_tree) tw::LocalRotate(s->_tree->transform(), {0, -180, 0}, 1.5);
      },
      [self, placed] {
        if (auto* s = self.get()) s->Lowered(placed);
      });
}

// Settles the try after the rig has come down to y 6. A miss leaves DropTree bound and the swing
// paused, so the child can try again as often as needed; a hit goes on down to 4.75 and passes the
// click range to CarFillPit.
void S7State::Lowered(bool placed) {
  auto* rig = Player::Instance();
  if (rig == nullptr) return;
  engine::Ref<S7State> self(this);
  engine::Ref<Player> player(rig);
  if (!placed) {
    PlayVoice(kMissVoice);
    // The rig has to be back at the swing's height before the loop plays on, and taps are let in
    // only then.
    tw::MoveY(rig->transform(), S7Points::PlayerTreeMoveMaxPosX.y, 1.5).OnComplete([self] {
      auto* s = self.get();
      if (s == nullptr) return;
      s->_moveTreeSeq.Play();
      s->_isReady = true;
    });
    return;
  }
  Show(_moundTip, false);
  _isCountTipTime = false;
  // Up to here the swing is only paused. It loops without end, so it has to be killed before the
  // rig is used for anything else.
  _moveTreeSeq.Kill();
  PlayVoice(kPlacedVoice);
  tw::MoveY(rig->transform(), S7Points::PlayerTreeDonePosY, 1.5).OnComplete([self, player] {
    auto* s = self.get();
    if (s == nullptr) return;
    if (auto* p = player.get()) p->StopArmMoveAudio();
    if (auto* range = s->_clickRange.get()) {
      range->transform().SetLocalPosition({1.2f, -1.78f, 0});
      range->RemoveSignalEvent(ItmeEvent::Action::Bind(s, &S7State::DropTree), Kind::PointerClick);
      range->RegiestItemEvent(ItmeEvent::Action::Bind(s, &S7State::CarFillPit), Kind::PointerClick);
    }
    s->StartRoutine(s->DropTreeDone());
  });
}

// Lets the praise finish before the next instruction is spoken. Taps have been shut out since
// DropTree and are let in again only at the end.
engine::Routine S7State::DropTreeDone() {
  co_await engine::Until([this] { return !VoicePlaying(); });
  PlayVoice(kPushVoice);
  _curS7Step = S7Step::PushMounds;
  OpenTipAtStep(3);
  _coolTime = 0;
  _isReady = true;
  _isCountTipTime = true;
}

// Pushes one mound per tap. _curDigTime is 2, then 1, then 0, so the earth goes back in the
// reverse order of the digs. A refused tap changes nothing and can be repeated.
void S7State::CarFillPit(engine::ui::PointerEventData&) {
  if (!_isReady) return;
  auto* car = _car.get();
  const auto index = static_cast<size_t>(_curDigTime);
  auto* mound = index < _Mounds.size() ? _Mounds[index].get() : nullptr;
  auto* pit = index < _pits.size() ? _pits[index].get() : nullptr;
  if (car == nullptr || mound == nullptr || pit == nullptr) {
    engine::Log::Error("[excavator] tree: no bulldozer, mound or pit to fill");
    return;
  }
  _isReady = false;
  _isCountTipTime = false;
  engine::Log::Info("[excavator] tree: push mound " + std::to_string(_curDigTime));
  engine::Ref<S7State> self(this);
  if (auto* audio = AudioManager::Instance()) {
    audio->PlaySound(kEngine, kEngineVolume, false, [self](engine::audio::AudioSource* source) {
      if (auto* s = self.get()) s->_engineSource = source;
    });
  }
  const float k = static_cast<float>(_curDigTime);
  engine::Ref<engine::SceneObject> heap(mound);
  engine::Ref<engine::SceneObject> truck(car);
  auto& push = tw::CreateSequence(this);
  // The drive to the mound and the push always take 3 s together, (0.5k + 1) + (2 - 0.5k): mound 2
  // takes 2 s and 1 s, mound 0 takes 1 s and 2 s. That lets the pit's fade be set at a fixed 2 s
  // for every mound.
  push.Append(tw::LocalMoveX(car->transform(), mound->transform().position().x + 3.75f, 0.5f * k + 1));
  push.AppendCallback([heap, truck] {
    // The mound is coupled only when the bulldozer has reached it; from then on one tween moves
    // both.
    if (auto* m = heap.get(); m && truck) m->SetParent(truck.get(), true);
  });
  push.Append(tw::MoveX(car->transform(), 2, 2 - 0.5f * k));
  if (auto* sprite = mound->GetComponent<engine::ui::SpriteRenderer>())
    push.Join(FadeTool::SpriteAlpha(*sprite, 0, 1).SetDelay(1));
  push.Insert(2, FadeTool::SpriteAlpha(*pit, 0, 1));
  push.AppendCallback([self] {
    auto* s = self.get();
    if (s == nullptr) return;
    auto* mask = s->_mask.get();
    if (mask == nullptr) return;
    if (s->_curDigTime < 1) {
      mask->object().SetActive(false);
    } else {
      mask->sprite = s->_pits[static_cast<size_t>(s->_curDigTime)]->sprite;
    }
  });
  push.Append(tw::LocalMoveX(car->transform(), S7Points::CarAimPosX, 1));
  push.AppendCallback([self] {
    if (auto* s = self.get()) s->Pushed();
  });
}

// Runs when the bulldozer is back at its waiting place. Mounds 2 and 1 step the counter down and
// let in the next tap; mound 0 ends the chapter and leaves _isReady false, so further taps do
// nothing.
void S7State::Pushed() {
  engine::Log::Info("[excavator] tree: mound " + std::to_string(_curDigTime) + " is back in the hole");
  auto* audio = AudioManager::Instance();
  if (_curDigTime > 0) {
    _isReady = true;
    _isCountTipTime = true;
    --_curDigTime;
    _coolTime = 0;
    if (audio != nullptr) audio->StopAudio(_engineSource.get());
    return;
  }
  if (auto* tree = _tree.get()) {
    if (auto* grown = tree->GetChild(0)) grown->SetActive(true);
  }
  PlaySound(kGrown, 0.8f);
  // Rope and tree have to leave the rig before ReturnOgPos, or they would be carried off with it.
  if (auto* rope = _rope.get()) {
    rope->SetActive(false);
    rope->SetParent(_stage.get(), true);
  }
  if (auto* tree = _tree.get()) tree->SetParent(_stage.get(), true);
  engine::Ref<S7State> self(this);
  if (auto* rig = Player::Instance()) {
    engine::Ref<Player> player(rig);
    rig->ReturnOgPos(3, [player] {
      engine::Log::Info("[excavator] tree: the tree is planted");
      if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
      if (auto* p = player.get()) p->StopArmMoveAudio();
    });
  }
  if (auto* car = _car.get()) {
    // After the last push the engine sound was left running for this drive, and it is stopped at
    // its end.
    tw::LocalMoveX(car->transform(), S7Points::CarEndPosX, 5).OnComplete([self] {
      auto* s = self.get();
      if (auto* a = AudioManager::Instance(); s && a) a->StopAudio(s->_engineSource.get());
    });
  }
}

}  // namespace orvo::excavator

// Members are registered under strings, so renaming one in C++ does not rename it here. The dig
// counter, the step and the swing handle are left out, as the code sets them while the chapter
// runs.
ENGINE_REGISTER_TYPE(orvo::excavator::S7State, "S7State") {
  using C = orvo::excavator::S7State;
  t.Base<engine::Behaviour>();
  t.Field("_car", &C::_car);
  t.Field("_tree", &C::_tree);
  t.Field("_rope", &C::_rope);
  t.Field("_moundTip", &C::_moundTip);
  t.Field("_pits", &C::_pits);
  t.Field("_Mounds", &C::_Mounds);
  t.Field("_mask", &C::_mask);
  t.Field("_clickRange", &C::_clickRange);
  t.Field("_isReady", &C::_isReady);
  t.Field("_stage", &C::_stage);
}
