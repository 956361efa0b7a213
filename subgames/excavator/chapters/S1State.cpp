/*
 * Runs a building site in two halves, digging and pouring. Each lever push makes the rig dig one
 * hole, and after the last one the mixer truck drives in and its driver opens the chute. Update
 * then counts the pour down, emptying the ring and raising the cement, until the driver closes the
 * chute and the truck leaves. S1State directs all this, while MixCar animates the truck and lets
 * it be dragged; _isCurDigFinish opens the lever, _isCount runs the pour and the truck's m_isReady
 * allows dragging.
 */
#include "subgames/excavator/chapters/S1State.h"

#include <algorithm>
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
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/story/Helpers.h"

namespace orvo::excavator {

namespace tw = engine::tween;
using chapter::PlaySound;
using chapter::PlayVoice;
using chapter::Show;

void S1State::Start() {
  if (!IsRegistered()) return;
  chapter::RaiseStage(_stage);
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode("orvo_game_screen_07");
  // Comes before Init, which looks for the lever on the player bar.
  if (auto* canvas = CanvasMgr::Instance()) canvas->SetPlayerActive(true, true, true);
  if (auto* audio = AudioManager::Instance()) {
    audio->PlayBGM(kMusic, 0.8f, true);
    audio->PlayVoice(kOpening, 1, false, false);
  }
  Init();
}

// Left by the back arrow the chapter is only hidden: what it raised to the scene's root goes off the
// screen with it.
void S1State::OnDisable() { chapter::HideStage(_stage); }

void S1State::OnDestroy() {
  // The lever belongs to the player bar and not to this chapter, so the handler Init gave it is
  // taken off here.
  if (auto* lever = Lever()) lever->CleanGreenBtnEvent();
  chapter::DropStage(_stage);
  Singleton<S1State>::OnDestroy();
}

ControlButton* S1State::Lever() const {
  // The bar's canvas may have been shown this frame, before its lever registered itself.
  auto* canvas = CanvasMgr::Instance();
  auto* bar = canvas ? canvas->_playerCanvas.get() : nullptr;
  if (auto* control = bar ? bar->GetComponent<ControlButton>() : nullptr) return control;
  return ControlButton::Instance();
}

// The picture sits on the first child of _timeCount. The result is null when any link is missing,
// so callers have to check it.
engine::ui::Image* S1State::Ring() const {
  auto* ring = _timeCount.get();
  auto* first = ring ? ring->GetChild(0) : nullptr;
  return first ? first->GetComponent<engine::ui::Image>() : nullptr;
}

float S1State::RingFill() const {
  auto* ring = Ring();
  return ring ? ring->fillAmount() : 0;
}

void S1State::Init() {
  if (auto* car = _car.get()) {
    car->Init();
  } else {
    engine::Log::Error("[excavator] site 1: no mixer truck");
  }
  _digTimes = 0;
  _mixTime = 0;
  _isCount = false;
  Show(_pipe, false);
  Show(_timeCount, false);
  if (auto* ring = Ring()) {
    ring->SetFillAmount(1);
  } else {
    engine::Log::Error("[excavator] site 1: the countdown ring has no ring picture");
  }
  // The holes start fully transparent; Dig hands them to the rig one by one.
  for (auto& hole : _holes)
    if (auto* h = hole.get()) h->color = {1, 1, 1, 0};
  if (auto* cement = _cements.get()) cement->transform().SetLocalPosition(_cementsOg);
  // The lever waits for the narration that asks for it.
  if (auto* lever = Lever()) {
    lever->DisGreenBtn();
    lever->CleanGreenBtnEvent();
  } else {
    engine::Log::Error("[excavator] site 1: no green lever on the player bar");
  }
  engine::Ref<S1State> self(this);
  PlayVoice(kLeverVoice, [self] {
    auto* state = self.get();
    if (state == nullptr) return;
    if (auto* lever = state->Lever()) {
      lever->EnGreenBtn();
      lever->GreenBtnEvent([self] {
        if (auto* s = self.get()) s->PushButton();
      });
    }
    // Set even when no lever was found. From here Update also counts towards the hint.
    state->_isCurDigFinish = true;
  });
}

// The flag stays false until the rig reports back through the home callback in Dig, so pushes
// during a dig are dropped. Dig gets the number counted from 0, and _digTimes already includes
// this hole when home reads it.
void S1State::PushButton() {
  if (!_isCurDigFinish) return;
  _isCurDigFinish = false;
  Dig(_digTimes);
  ++_digTimes;
}

void S1State::Dig(int d) {
  auto* rig = Player::Instance();
  if (rig == nullptr) {
    engine::Log::Error("[excavator] site 1: no rig to dig with");
    return;
  }
  auto* shovel = rig->Shovels[0].get();
  auto* bucket = shovel && shovel->transform().parent() ? &shovel->transform().parent()->object() : nullptr;
  engine::Log::Info("[excavator] site 1: dig " + std::to_string(d + 1) + " with " + (bucket ? bucket->name() : "no bucket"));
  const size_t i = static_cast<size_t>(d);
  engine::Ref<S1State> self(this);
  // Handed to the rig for the throw: shows this hole's mound and sends the clump flying from the
  // bucket. There is one clump for all the holes, so it is hidden again when it lands.
  auto heap = [self, i] {
    auto* state = self.get();
    if (state == nullptr) return;
    if (i < state->_mounds.size()) Show(state->_mounds[i], true);
    auto* clump = state->_macadam.get();
    auto* player = Player::Instance();
    auto* bucket = player ? player->Shovels[0].get() : nullptr;
    if (clump == nullptr) return;
    clump->SetActive(true);
    // The bucket is looked up at the moment of the throw, because the clump has to start where the
    // bucket is then.
    if (bucket != nullptr) clump->transform().SetPosition(bucket->transform().position());
    tw::LocalMoveX(clump->transform(), -15, 1);
    engine::Ref<engine::SceneObject> thrown(clump);
    tw::LocalMoveY(clump->transform(), 0, 1.5).OnComplete([thrown] {
      if (auto* c = thrown.get()) c->SetActive(false);
    });
  };
  // Handed to the rig for the end of a dig. While holes are left it opens the lever again; after
  // the last it shuts the lever down and sends for the truck, and Pour waits until the chute is
  // open.
  auto home = [self] {
    auto* state = self.get();
    if (state == nullptr) return;
    if (auto* player = Player::Instance()) player->StopArmMoveAudio();
    state->_isCurDigFinish = state->_digTimes < kHoles;
    engine::Log::Info("[excavator] site 1: hole " + std::to_string(state->_digTimes) + " dug");
    if (state->_digTimes < kHoles) return;
    if (auto* lever = state->Lever()) {
      lever->DisGreenBtn();
      lever->CleanGreenBtnEvent();
    }
    PlaySound(kTruckEngine, 0.35f);
    state->CarMove(0, [self] {
      if (auto* s = self.get()) s->Pour();
    }, true);
  };
  auto* hole = i < _holes.size() && _holes[i] ? &_holes[i]->object() : nullptr;
  // The two values taken from d always add up to 5, as d / 2 drops the remainder: holes 0 and 1
  // give 2 and 3, hole 2 gives 3 and 2. The position tables are indexed without a check, so they
  // need an entry for every hole up to kHoles.
  rig->DigHole(PlayerPos::DigStartPo[i], PlayerPos::DigEndPos[i], PlayerPos::DropPos, static_cast<float>(d / 2 + 2), 2,
               static_cast<float>(3 - d / 2), hole, heap, home, {});
}

// Serves both ends of the pour. With isOpen the truck drives in for 8 s, the chute appears 3 s
// later and the action runs at 14 s, plus any interval asked for. Without it the truck stays put,
// the chute goes after 3 s and the action runs at 6 s.
void S1State::CarMove(float intervaltime, Action action, bool isOpen) {
  auto* truck = _car.get();
  auto* man = _man.get();
  if (truck == nullptr || man == nullptr) {
    engine::Log::Error("[excavator] site 1: no mixer truck or driver, the pour is skipped");
    // The action still runs, so the chapter goes on without the scene.
    if (action) action();
    return;
  }
  engine::Ref<S1State> self(this);
  engine::Ref<engine::ui::SpriteRenderer> driver(man);
  auto& drive = tw::CreateSequence(this);
  drive.AppendInterval(intervaltime);
  // When closing, this is a move of no length to the truck's own x. That x is read while the
  // sequence is built, which holds because Update has already ended the dragging.
  drive.Append(tw::LocalMoveX(truck->transform(), isOpen ? 5.0f : truck->transform().localPosition().x, isOpen ? 8 : 0));
  drive.AppendCallback([driver] {
    if (auto* d = driver.get()) {
      // The driver steps down in front of the truck with order 1. At the end he goes back up to y
      // 0.07 with order -1.
      d->transform().SetLocalPosition({2.25f, -0.98f, 0});
      d->sortingOrder = 1;
      d->flipX = false;
    }
  });
  drive.Append(tw::LocalMoveX(man->transform(), -0.32f, 2));
  drive.AppendInterval(1);
  drive.AppendCallback([self, isOpen] {
    if (auto* state = self.get()) Show(state->_pipe, isOpen);
  });
  drive.AppendInterval(1);
  drive.AppendCallback([driver] {
    if (auto* d = driver.get()) d->flipX = true;
  });
  drive.Append(tw::LocalMoveX(man->transform(), 2.25f, 2));
  drive.AppendCallback([driver] {
    if (auto* d = driver.get()) {
      d->sortingOrder = -1;
      d->transform().SetLocalPosition({2.25f, 0.07f, 0});
    }
  });
  if (action) drive.OnComplete(std::move(action));
}

void S1State::Pour() {
  engine::Log::Info("[excavator] site 1: the chute is open, the pour begins");
  PlayVoice(kPourVoice);
  Show(_timeCount, true);
  if (auto* truck = _car.get()) truck->m_isReady = true;
  _isCount = true;
  engine::Ref<S1State> self(this);
  if (auto* audio = AudioManager::Instance()) {
    // The source arrives through a callback and is kept, because Update needs it to stop the sound
    // when the time is up.
    audio->PlaySound(kPourSound, 0.35f, true, [self](engine::audio::AudioSource* source) {
      if (auto* state = self.get()) state->_mixCarAudioSource = source;
    });
  }
}

void S1State::Leave() {
  engine::Log::Info("[excavator] site 1: the pour is done, the truck leaves");
  PlaySound(kTruckEngine, 0.35f);
  auto end = [] {
    if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
  };
  // The chapter ends when the truck has driven off, or at once if there is none.
  if (auto* truck = _car.get()) {
    tw::LocalMoveX(truck->transform(), 24, 3).OnComplete(end);
  } else {
    end();
  }
}

void S1State::Update() {
  const float dt = engine::Time::deltaTime();
  if (_isCurDigFinish) {
    // A push does not clear tipwaitTime, so the waits before and after a dig add up towards the
    // same hint.
    if (tipwaitTime > kHintEvery) {
      tipwaitTime = 0;
      auto* tip = ActionTip::Instance();
      auto* lever = Lever();
      if (tip != nullptr) {
        if (lever != nullptr) tip->transform().SetPosition(lever->GreenBtnPos());
        tip->OpenTip(kHintSeconds);
      }
    }
    tipwaitTime += dt;
  }
  if (!_isCount) return;
  if (auto* truck = _car.get()) {
    truck->MixcarAni();
    truck->ComentMoveAni();
  }
  _mixTime += dt;
  if (auto* cement = _cements.get()) {
    const engine::Vec3 at = cement->transform().localPosition();
    // The cement rises to local y 0 and stays there, however long the pour lasts.
    cement->transform().SetLocalPosition({at.x, std::min(at.y + kCementRise * dt, 0.0f), at.z});
  }
  // The share of time left: a quarter of kPourSeconds gone gives 0.75. From the full time on it is
  // exactly 0, which lets the check below end the pour in that same frame.
  const float fill = _mixTime >= kPourSeconds ? 0 : (kPourSeconds - _mixTime) / kPourSeconds;
  if (auto* ring = Ring()) ring->SetFillAmount(fill);
  if (fill > 0) return;
  // Cleared first, so the closing steps below run once.
  _isCount = false;
  if (auto* truck = _car.get()) {
    truck->m_isReady = false;
    truck->StopDrag();
  }
  if (auto* audio = AudioManager::Instance()) audio->StopAudio(_mixCarAudioSource.get());
  engine::Ref<S1State> self(this);
  CarMove(0, [self] {
    if (auto* s = self.get()) s->Leave();
  }, false);
}

void MixCar::Awake() { _spriteRenderer = GetComponent<engine::ui::SpriteRenderer>(); }

void MixCar::Init() {
  transform().SetLocalPosition({-24, kRoadY, 0});
  m_isReady = false;
  _dragging = false;
  _curWaitTime = 0;
  for (auto& frame : _comentLiquid) Show(frame, false);
}

// Shows the two liquid frames in turn, with the first one's state deciding. After Init has hidden
// both, the first call shows frame 0.
void MixCar::ToggleLiquid() {
  if (_comentLiquid.empty() || !_comentLiquid[0]) return;
  const bool first = !_comentLiquid[0]->activeSelf();
  _comentLiquid[0]->SetActive(first);
  if (_comentLiquid.size() > 1) Show(_comentLiquid[1], !first);
}

void MixCar::MixcarAni() {
  _curWaitTime += engine::Time::deltaTime();
  if (_curWaitTime < 0.2f) return;
  // The timer restarts from 0 and drops what ran over, so a change comes at least 0.2 s after the
  // last, never sooner.
  _curWaitTime = 0;
  if (auto* picture = _spriteRenderer.get(); picture && _carSprites.size() >= 2) {
    picture->sprite = picture->sprite == _carSprites[0] ? _carSprites[1] : _carSprites[0];
  }
  ToggleLiquid();
}

void MixCar::ComentMoveAni() {
  _curLiquidTime += engine::Time::deltaTime();
  if (_curLiquidTime < 0.1f) return;
  _curLiquidTime = 0;
  ToggleLiquid();
}

// Only sets the aim, kept within the truck's range; Update does the moving. Outside the pour the
// call is ignored.
void MixCar::DragTo(float worldX) {
  if (!m_isReady) return;
  _targetX = std::clamp(worldX, kMinX, kMaxX);
  _dragging = true;
}

void MixCar::OnDrag(engine::ui::PointerEventData& e) {
  auto* camera = engine::Camera::main();
  // The depth is the camera's distance to the plane z = 0, where the truck stands. Without a
  // camera the screen x is used as it is.
  const float x = camera ? camera->ScreenToWorldPoint({e.position.x, e.position.y, -camera->transform().position().z}).x
                         : e.position.x;
  DragTo(x);
}

void MixCar::Update() {
  if (!_dragging || !m_isReady) return;
  const engine::Vec3 at = transform().position();
  // Each frame covers a share of the distance left, so the truck slows as it nears the aim: with a
  // share of 0.25 and 4 units to go it moves 1, then 0.75. The cap at 1 keeps a long frame from
  // carrying it past the aim.
  const float step = std::clamp(kFollow * engine::Time::deltaTime(), 0.0f, 1.0f);
  const engine::Vec3 aim{_targetX, kRoadY, 0};
  transform().SetPosition(at + (aim - at) * step);
}

}  // namespace orvo::excavator

// PushButton needs no entry, because Init binds it to the lever in code.
ENGINE_REGISTER_TYPE(orvo::excavator::S1State, "S1State") {
  using C = orvo::excavator::S1State;
  t.Base<engine::Behaviour>();
  t.Field("_car", &C::_car);
  t.Field("_man", &C::_man);
  t.Field("_timeCount", &C::_timeCount);
  t.Field("_pipe", &C::_pipe);
  t.Field("_holes", &C::_holes);
  t.Field("_mounds", &C::_mounds);
  t.Field("_macadam", &C::_macadam);
  t.Field("_cements", &C::_cements);
  t.Field("_stage", &C::_stage);
}

// _spriteRenderer is not listed because Awake finds it on the same object.
ENGINE_REGISTER_TYPE(orvo::excavator::MixCar, "MixCar") {
  using C = orvo::excavator::MixCar;
  t.Base<engine::Behaviour>();
  t.Interface<engine::ui::IPointerDownHandler>();
  t.Interface<engine::ui::IPointerUpHandler>();
  t.Interface<engine::ui::IBeginDragHandler>();
  t.Interface<engine::ui::IDragHandler>();
  t.Interface<engine::ui::IEndDragHandler>();
  t.Field("_carSprites", &C::_carSprites);
  t.Field("_comentLiquid", &C::_comentLiquid);
}
