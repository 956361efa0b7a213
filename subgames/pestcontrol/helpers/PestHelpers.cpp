/*
 * A set of small, independent scene behaviours: periodic saving, time scale switches, a delayed
 * enable, a floating motion, a background tiler and a template and ad example. They share no state
 * with one another and meet only in engine-wide services such as the time scale and the storage.
 */
#include "subgames/pestcontrol/helpers/PestHelpers.h"

#include <string>

#include "engine/anim/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/SpriteRenderer.h"
#include "foundation/store/Storage.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

using Dox44::Utils::WXStorage::Storage;

// Saves once the summed frame time exceeds the interval, then counts from 0 again. The overshoot
// is dropped, so saves come slightly further apart than the interval.
void OfflineTimeManager::Update() {
  _saveStorageTick += engine::Time::deltaTime();
  if (_saveStorageTick > kSaveStorageInterval) {
    _saveStorageTick = 0;
    Storage::Instance().SaveStorage();
  }
}

void OfflineTimeManager::OnApplicationPause(bool paused) {
  // Saves on the way into the pause only, since the application may not come back from it.
  if (paused) Storage::Instance().SaveStorage();
}

// Quitting and destruction both save, so changes made since the last periodic save are written
// whichever of the two comes.
void OfflineTimeManager::OnApplicationQuit() { Storage::Instance().SaveStorage(); }
void OfflineTimeManager::OnDestroy() { Storage::Instance().SaveStorage(); }

// These calls set the one global time scale to a fixed value and do not nest. After two pauses a
// single GameToNormalSpeed resumes play, and it goes to 1 even if the speed was 2 before.
void TimeManagerAgent::GameToPauseSpeed() { engine::Time::SetTimeScale(0); }
void TimeManagerAgent::GameToNormalSpeed() { engine::Time::SetTimeScale(1); }
void TimeManagerAgent::GameToADPauseSpeed() { engine::Time::SetTimeScale(0); }
void TimeManagerAgent::GameToX2Speed() { engine::Time::SetTimeScale(2); }

// The first other behaviour on the object replaces a _behaviour set beforehand; the preset one is
// used only when the object has no other.
engine::Routine BehaviourRandomEnbale::StartAsRoutine() {
  for (auto* behaviour : object().GetComponents<engine::Behaviour>()) {
    if (behaviour == this) continue;
    _behaviour = behaviour;
    break;
  }
  if (!_behaviour) co_return;
  _behaviour->SetEnabled(false);
  co_await engine::Seconds(engine::Random::Range(_randomRange.x, _randomRange.y));
  // The behaviour may have been destroyed during the wait, so it is checked again.
  if (_behaviour) _behaviour->SetEnabled(true);
}

// Takes the present local position as the centre of the floating. Call it after moving the object
// from outside, or the next Update puts it back around the old centre.
void ObjectFloaterRandom::ResetOriginalPosition() {
  if (!_transform) _transform = &transform();
  _originalPos = _transform->localPosition();
}

void ObjectFloaterRandom::Start() {
  // The random shift keeps several floaters with the same curve from moving in step.
  _offset = engine::Random::Range(0.0f, _randomRange);
  ResetOriginalPosition();
  // PingPong runs the curve forwards and backwards without end: on a curve from 0 to 2 s, time 3
  // reads the value at 1.
  Curve.preWrapMode = engine::anim::CurveWrapMode::PingPong;
  Curve.postWrapMode = engine::anim::CurveWrapMode::PingPong;
}

void ObjectFloaterRandom::Update() {
  if (Curve.length() == 0 || !_transform) return;
  _currentEva = Curve.Evaluate(engine::Time::time() + _offset);
  // The position is worked out from the stored centre each time, so errors do not add up. Speed
  // acts as a distance: a curve value of 0.5 with a Speed y of 2 lifts the object by 1.
  _transform->SetLocalPosition(_originalPos + Speed * _currentEva);
}

void BGInstaller::Install() {
  // The old tiles go first, so installing again does not stack a second set. They are removed even
  // when the column count is then rejected.
  auto children = object().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Object::DestroyImmediate(*it);
  // The count is a divisor below, so zero has to be turned away here.
  if (_colCount <= 0) {
    engine::Log::Error("[pestcontrol] BGInstaller on " + object().name() + " needs a column count above 0");
    return;
  }
  const float u = _lengthUnit;
  for (size_t i = 0; i < _listSprites.size(); ++i) {
    const int index = static_cast<int>(i);
    auto* tile = engine::SceneObject::Create(std::string(kBgTileName) + std::to_string(index), &object());
    tile->AddComponent<engine::ui::SpriteRenderer>()->sprite = _listSprites[i];
    tile->transform().SetLocalScale({1, 1, 1});
    // Tiles fill rows from left to right and then downwards. With a unit of 10 and 3 columns, tile
    // 0 sits at (5, 5) and tile 4, in column 1 of row 1, at (15, -5).
    tile->transform().SetLocalPosition(
        {u / 2 + u * static_cast<float>(index % _colCount), u / 2 - u * static_cast<float>(index / _colCount), 0});
  }
}

void SubTemplateExample::Start() {
  engine::Log::Info(std::string(kExampleLog));
  kit::OrvolandMiddleWare::LoadAsync<engine::TemplateAsset>(
      std::string(kExampleTemplate), [](std::shared_ptr<engine::TemplateAsset> asset) {
        // The template arrives later through this callback, and a failed load that yields null
        // creates nothing.
        if (asset) engine::Instantiate(*asset, nullptr);
      });
}

void SubTemplateExample::OnEnable() {
  if (_btnShowRewardAD)
    _btnShowRewardAD->onClick.AddListener(engine::Delegate<void()>::Bind(this, &SubTemplateExample::ShowRewardAd));
}

// Binds the same object and method as OnEnable so that the listener matches; otherwise each new
// enable would add one more ad request per click.
void SubTemplateExample::OnDisable() {
  if (_btnShowRewardAD)
    _btnShowRewardAD->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &SubTemplateExample::ShowRewardAd));
}

// The outcome is only logged; no reward is granted here.
void SubTemplateExample::ShowRewardAd() {
  kit::OrvolandMiddleWare::ShowRewardedAd(std::string(kExampleAdPlacement), "", [](bool success) {
    engine::Log::Info(std::string(kExampleAdLog) + (success ? "True" : "False"));
  });
}

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

ENGINE_REGISTER_TYPE(P::OfflineTimeManager, "PestControlPlan.OfflineTimeManager") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(P::TimeManagerAgent, "PestControlPlan.TimeManagerAgent") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(P::BehaviourRandomEnbale, "PestControlPlan.BehaviourRandomEnbale") {
  t.Base<engine::Behaviour>();
  t.Field("_randomRange", &P::BehaviourRandomEnbale::_randomRange);
  t.Field("_behaviour", &P::BehaviourRandomEnbale::_behaviour);
}
ENGINE_REGISTER_TYPE(P::ObjectFloaterRandom, "PestControlPlan.ObjectFloaterRandom") {
  t.Base<engine::Behaviour>();
  t.Field("Curve", &P::ObjectFloaterRandom::Curve);
  t.Field("Speed", &P::ObjectFloaterRandom::Speed);
  t.Field("_randomRange", &P::ObjectFloaterRandom::_randomRange);
  t.Field("_transform", &P::ObjectFloaterRandom::_transform);
}
ENGINE_REGISTER_TYPE(P::BGInstaller, "PestControlPlan.BGInstaller") {
  t.Base<engine::Behaviour>();
  t.Field("_lengthUnit", &P::BGInstaller::_lengthUnit);
  t.Field("_colCount", &P::BGInstaller::_colCount);
  t.Field("_listSprites", &P::BGInstaller::_listSprites);
}
ENGINE_REGISTER_TYPE(P::SubTemplateExample, "PestControlPlan.SubTemplateExample") {
  t.Base<engine::Behaviour>();
  t.Field("_btnShowRewardAD", &P::SubTemplateExample::_btnShowRewardAD);
}
