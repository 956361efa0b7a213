/*
 * Washes the vehicles one after another, then shows the parade that ends the story. After the
 * title, each vehicle goes through CarEnter, WashStep on every frame, CheckCurWashDone, AfterClean
 * and CarExit, and then the next CarEnter or Parade follows. _carIndex names the vehicle whose
 * turn it is, _isReady is set when it stands in the bay and cleared when it is clean, and
 * _engineSource and _waterAudio keep the running sounds so that they can be stopped or muted.
 */
#include "subgames/excavator/chapters/S9State.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScratchMask.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/SceneMgr.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/kit/shellapi/OrvoGameManager.h"

namespace orvo::excavator {

namespace tw = engine::tween;
using chapter::Show;

namespace {

constexpr float kEngineVolume = 0.35f;
constexpr float kWaterVolume = 0.8f;
constexpr float kWaterHeldVolume = 0.3f;
constexpr float kSparkleVolume = 0.8f;

std::string VehicleName(int index) { return "vehicle " + std::to_string(index); }

}  // namespace

void S9State::Start() {
  if (!IsRegistered()) return;
  chapter::RaiseStage(_stage);
  if (auto* canvas = CanvasMgr::Instance()) canvas->SetPlayerActive(false, false, true);
  engine::Log::Info("s9");
  engine::Ref<S9State> self(this);
  // Shared by both branches, so Init also runs, at once, when there is no title to wait for.
  auto titled = [self] {
    auto* s = self.get();
    if (s == nullptr) return;
    if (auto* title = s->_startSprite.get(); title && title->parent()) title->parent()->SetActive(false);
    s->Init();
  };
  if (auto* title = _startSprite.get()) {
    tw::Scale(title->transform(), 1.0f, kTitleSeconds).OnComplete(titled);
  } else {
    engine::Log::Error("[excavator] wash: no title");
    titled();
  }
}

void S9State::OnDisable() {
  // Left by the back arrow: the bay and the jet go off the screen, and the water falls silent.
  chapter::SetVolume(_waterAudio, 0);
  chapter::HideStage(_stage);
}

void S9State::OnDestroy() {
  if (auto* audio = AudioManager::Instance()) {
    audio->StopAudio(_engineSource.get());
    audio->StopAudio(_waterAudio.get());
  }
  chapter::DropStage(_stage);
  Singleton<S9State>::OnDestroy();
}

void S9State::Init() {
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode("orvo_game_screen_15");
  if (auto* audio = AudioManager::Instance()) audio->PlayBGM(kMusic, 0.8f, true);
  chapter::PlayVoice(kOpening);
  // Every vehicle waits hidden at the entry, so CarEnter only has to switch one on and drive it to
  // local x 0.
  for (auto& car : _cars) {
    if (auto* c = car.get()) {
      c->SetActive(false);
      c->transform().SetLocalPosition({S9Points::CarEnterPosX, 0, 0});
    }
  }
  _carIndex = 0;
  _isReady = false;
  CarEnter();
}

// Gives null for an index outside _cars. CarExit steps past the last vehicle: with three of them,
// index 3 gives null here and makes AfterClean choose Parade.
engine::SceneObject* S9State::Car() const {
  if (_carIndex < 0 || _carIndex >= static_cast<int>(_cars.size())) return nullptr;
  return _cars[static_cast<size_t>(_carIndex)].get();
}

// The washable layer sits under child 0 of the vehicle. A missing link gives null, and
// CheckCurWashDone then never finds that vehicle clean.
engine::ui::ScratchMask* S9State::CurrentLayer() const {
  auto* car = Car();
  auto* layer = car ? car->GetChild(0) : nullptr;
  return layer ? layer->GetComponentInChildren<engine::ui::ScratchMask>() : nullptr;
}

// Calls started only after the source is stored, so that StopEngine can find it from then on.
// Without an AudioManager begin is called directly, so the vehicle still drives in.
void S9State::PlayEngine(std::function<void()> started) {
  engine::Ref<S9State> self(this);
  auto begin = [self, started = std::move(started)](engine::audio::AudioSource* source) {
    auto* s = self.get();
    if (s == nullptr) return;
    s->_engineSource = source;
    if (started) started();
  };
  if (auto* audio = AudioManager::Instance()) {
    audio->PlaySound(kEngine, kEngineVolume, false, begin);
  } else {
    begin(nullptr);
  }
}

void S9State::StopEngine() {
  if (auto* audio = AudioManager::Instance()) audio->StopAudio(_engineSource.get());
  // Cleared so that a later StopEngine does not stop a source that may be playing something else
  // by then.
  _engineSource = {};
}

// The drive begins in the engine sound's callback, and washing opens when the drive ends. Both
// callbacks may come late, so they compare the index they captured with _carIndex and do nothing
// if the turn has passed on.
void S9State::CarEnter() {
  const int index = _carIndex;
  if (Car() == nullptr) {
    // The wash waits for its vehicle: nothing comes into the bay.
    engine::Log::Error("[excavator] wash: no " + VehicleName(index) + ", the bay stays empty");
    return;
  }
  engine::Ref<S9State> self(this);
  PlayEngine([self, index] {
    auto* s = self.get();
    auto* car = s && s->_carIndex == index ? s->Car() : nullptr;
    if (car == nullptr) return;
    car->SetActive(true);
    engine::Log::Info("[excavator] wash: " + VehicleName(index) + " drives in");
    tw::LocalMoveX(car->transform(), 0, kDriveSeconds).OnComplete([self, index] {
      auto* s = self.get();
      if (s == nullptr || s->_carIndex != index) return;
      s->StopEngine();
      s->_isReady = true;
      if (auto* layer = s->CurrentLayer()) {
        layer->CanScartch = true;
      } else {
        engine::Log::Error("[excavator] wash: " + VehicleName(index) + " has no dirt layer, it cannot be washed");
      }
      engine::Log::Info("[excavator] wash: " + VehicleName(index) + " is in the bay");
    });
  });
}

void S9State::Update() {
  if (_isReady) WashStep();
}

// One frame of washing. While the button is held the jet follows the pointer; after a release the
// hose and the check for cleanliness still run, but before the first press nothing below does.
void S9State::WashStep() {
  if (engine::Input::GetMouseButton(0)) {
    if (!_waterStarted) {
      // Not cleared again here, so the sound is started once, at 0.8. Later held frames set it to
      // 0.3 and a release sets it to 0 without stopping it.
      _waterStarted = true;
      engine::Ref<S9State> self(this);
      if (auto* audio = AudioManager::Instance()) {
        // The source is handed over before the clip has loaded; a play that ends (a missing clip) gives
        // its pooled source back, which is then no longer the water's.
        audio->PlaySoundGetAudio(
            kWater, kWaterVolume, true, {},
            [self] {
              if (auto* s = self.get()) s->_waterAudio = {};
            },
            [self](engine::audio::AudioSource* source) {
              if (auto* s = self.get()) s->_waterAudio = source;
            });
      }
    } else {
      chapter::SetVolume(_waterAudio, kWaterHeldVolume);
    }
    if (auto* water = _water.get()) {
      const engine::Vec2 at = chapter::PointerWorld(engine::Camera::main());
      water->transform().SetPosition({at.x, at.y, 0});
      if (_changeSpriteCoolTime > kJetFrameSeconds) {
        // Swaps between the first two sprites; a jet showing any other sprite goes to the first.
        if (auto* jet = water->GetComponent<engine::ui::SpriteRenderer>(); jet && _waterSprites.size() >= 2) {
          jet->sprite = jet->sprite == _waterSprites[0] ? _waterSprites[1] : _waterSprites[0];
        }
        _changeSpriteCoolTime = 0;
      }
    }
    _changeSpriteCoolTime += engine::Time::deltaTime();
    Show(_water, true);
  } else {
    Show(_water, false);
    if (!_waterStarted) return;
    chapter::SetVolume(_waterAudio, 0);
  }
  UpdateRopeRotation();
  if (auto* line = _waterLine.get(); line && _waterStartPoint && _waterEndPoint) {
    line->SetPositionCount(2);
    line->SetPosition(0, _waterStartPoint->transform().position());
    line->SetPosition(1, _waterEndPoint->transform().position());
  }
  CheckCurWashDone();
}

// Points the rope head at the nozzle. A nozzle straight above gives 0 degrees, one to the right
// -90, one to the left 90.
void S9State::UpdateRopeRotation() {
  auto* head = _ropeHead.get();
  auto* nozzle = _waterStartPoint.get();
  if (head == nullptr || nozzle == nullptr) return;
  const engine::Vec3 d = nozzle->transform().position() - head->transform().position();
  // Up along the head-to-nozzle direction in the screen plane; with the two together there is no
  // direction, and the head stands unturned.
  const float turn = std::hypot(d.x, d.y) < 1e-5f ? 0.0f : std::atan2(-d.x, d.y) * engine::kRad2Deg;
  head->transform().SetEulerAngles({0, 0, turn});
}

// Checked on each wash frame but acted on once per vehicle, because clearing _isReady stops
// WashStep until the next vehicle has arrived.
void S9State::CheckCurWashDone() {
  auto* layer = CurrentLayer();
  if (layer == nullptr) return;
  const float erased = layer->erasedFraction();
  if (erased < kCleanAt) return;
  const int index = _carIndex;
  engine::Log::Info("[excavator] wash: " + VehicleName(index) + " is clean, " + std::to_string(erased) + " of its dirt gone");
  chapter::SetVolume(_waterAudio, 0);
  Show(_water, false);
  // Car() needs no null check here: the layer was found through it.
  if (auto* dirt = Car()->GetChild(1)) dirt->SetActive(false);
  layer->CanScartch = false;
  _isReady = false;
  // The effect has to be active and playing before AfterClean starts, since that routine takes an
  // effect that is not playing as finished.
  if (auto* effect = _washDoneEffect.get()) {
    if (!effect->object().activeSelf()) effect->object().SetActive(true);
  }
  chapter::PlaySound(kSparkle, kSparkleVolume);
  if (auto* effect = _washDoneEffect.get()) effect->Play();
  StartRoutine(AfterClean(index));
}

// Sends the vehicle out once the effect is over or gone. CarExit has to come before the
// comparison, because it is what raises _carIndex.
engine::Routine S9State::AfterClean(int index) {
  if (_washDoneEffect) {
    co_await engine::Until([this] {
      auto* effect = _washDoneEffect.get();
      return effect == nullptr || !effect->isPlaying();
    });
  } else {
    engine::Log::Error("[excavator] wash: no sparkle effect");
  }
  engine::Log::Info("[excavator] wash: " + VehicleName(index) + " drives out");
  CarExit();
  co_await engine::Seconds(kPauseSeconds);
  if (_carIndex < static_cast<int>(_cars.size())) {
    CarEnter();
  } else {
    StartRoutine(Parade());
  }
}

void S9State::CarExit() {
  PlayEngine({});
  if (auto* car = Car()) {
    engine::Ref<S9State> self(this);
    tw::LocalMoveX(car->transform(), S9Points::CarExitPosX, kDriveSeconds).OnComplete([self] {
      if (auto* s = self.get()) s->StopEngine();
    });
  }
  // Raised at once, while the vehicle is still driving out; the tween already holds its transform,
  // so Car() may name the next one.
  _carIndex += 1;
}

// Waits a fixed time whether or not the animation plays, so a missing clip does not keep the end
// from being reported.
engine::Routine S9State::Parade() {
  Show(_man, false);
  chapter::PlaySound(kParadeSound, kEngineVolume);
  if (auto* parade = _Animation.get()) {
    if (!parade->Play()) engine::Log::Error("[excavator] wash: the parade has no clip");
  } else {
    engine::Log::Error("[excavator] wash: no parade animation");
  }
  engine::Log::Info("All Done");
  co_await engine::Seconds(kParadeSeconds);
  engine::Log::Info("[excavator] wash: the story is over, the end is reported to the hub");
  kit::OrvoGameManager::Instance().SubTaskOver();
}

// Registered by name below, so it can be called through that name.
void S9State::ClickEnd() {
  if (auto* scenes = SceneMgr::Instance()) scenes->ChangeScene("MainMenuScene");
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::S9State, "S9State") {
  using C = orvo::excavator::S9State;
  t.Base<engine::Behaviour>();
  t.Field("_startSprite", &C::_startSprite);
  t.Field("_waterSprites", &C::_waterSprites);
  t.Field("_waterLine", &C::_waterLine);
  t.Field("_washDoneEffect", &C::_washDoneEffect);
  t.Field("_Animation", &C::_Animation);
  t.Field("_ropeHead", &C::_ropeHead);
  t.Field("_water", &C::_water);
  t.Field("_waterStartPoint", &C::_waterStartPoint);
  t.Field("_waterEndPoint", &C::_waterEndPoint);
  t.Field("_cars", &C::_cars);
  t.Field("_man", &C::_man);
  t.Field("_isReady", &C::_isReady);
  t.Field("_stage", &C::_stage);
  t.Method("ClickEnd", &C::ClickEnd);
}
