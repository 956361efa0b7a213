/*
 * Scrolls the road to the left while the race runs, shows the lane arrows for the opening seconds
 * and handles the finish contact. When CheckEndLine meets the end tag, it stops the road and sets
 * the vehicle driving, so from then on the vehicle moves instead of the track. The road and the
 * arrows each have their own gameStart flag.
 */
#include "subgames/excavator/sidemodes/field/RaceTrack.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "subgames/excavator/sidemodes/RaceServices.h"
#include "subgames/excavator/sidemodes/field/RaceTemplates.h"
#include "subgames/excavator/sidemodes/field/Vehicle.h"

namespace orvo::excavator {

void BgSceneControl::Update() {
  if (!gameStart) return;
  // At speed 50, ratio 1.4 and a frame of 0.02 s the road moves 1.4 units.
  const float step = speedRatio * static_cast<float>(speed) * engine::Time::deltaTime();
  auto& road = transform();
  road.SetPosition(road.position() + engine::Vec3(-step, 0, 0));
  // The far layer drifts at half speed.
  if (auto* far = distantView.get()) far->transform().SetPosition(far->transform().position() + engine::Vec3(0.5f * step, 0, 0));
}

void BgSceneControl::SetRatioForASecond(float ratio) {
  speedRatio = ratio;
  // If ratios are set at 0 s and 0.6 s, the first return comes at 1 s and the second ratio lasts
  // 0.4 s.
  InvokeLater(kRatioSeconds, [this] { setspeedRatio1(); });
}

void ArrowControl::Update() {
  // The request flag is cleared before playing, so one request starts the animations once.
  if (ToPlayArrowAni) {
    ToPlayArrowAni = false;
    PlayArrowAni();
  }
  auto* clock = TimeSvc::Instance();
  // Clearing gameStart makes this shutdown run once. Without a clock the arrows stay up.
  if (gameStart && clock != nullptr && clock->GetTimeFromStart() > kShownSeconds) {
    gameStart = false;
    StopArrowAni();
    DisableArrow();
  }
}

void ArrowControl::PlayArrowAni() {
  if (auto* ani = arrowUpAni.get()) ani->Play();
  if (auto* ani = arrowDownAni.get()) ani->Play();
}

void ArrowControl::StopArrowAni() {
  if (auto* ani = arrowUpAni.get()) ani->Stop();
  if (auto* ani = arrowDownAni.get()) ani->Stop();
}

void ArrowControl::DisableArrow() { sceneObject()->SetActive(false); }

void CheckEndLine::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  const engine::SceneObject* object = other != nullptr ? other->sceneObject() : nullptr;
  engine::Log::Info(TagOf(object));
  // Contacts with other tags are logged but change nothing.
  if (!HasTag(object, RaceTags::end)) return;
  if (auto* track = BgSceneControl::Instance()) track->SetGameEnd();
  if (auto* vehicle = VehicleMoveControl::Instance()) vehicle->setToRunToEnd();
}

}  // namespace orvo::excavator

// The ratio setters are not registered by name; the code calls them directly.
ENGINE_REGISTER_TYPE(orvo::excavator::BgSceneControl, "BgSceneControl") {
  using M = orvo::excavator::BgSceneControl;
  t.Base<engine::Behaviour>();
  t.Field("speed", &M::speed);
  t.Field("speedRatio", &M::speedRatio);
  t.Field("gameStart", &M::gameStart);
  t.Field("distantView", &M::distantView);
  t.Method("SetGameStart", &M::SetGameStart);
  t.Method("SetGameEnd", &M::SetGameEnd);
}

ENGINE_REGISTER_TYPE(orvo::excavator::ArrowControl, "ArrowControl") {
  using M = orvo::excavator::ArrowControl;
  t.Base<engine::Behaviour>();
  t.Field("arrowUp", &M::arrowUp);
  t.Field("arrowDown", &M::arrowDown);
  t.Field("arrowUpAni", &M::arrowUpAni);
  t.Field("arrowDownAni", &M::arrowDownAni);
  t.Field("gameStart", &M::gameStart);
  t.Field("ToPlayArrowAni", &M::ToPlayArrowAni);
}

ENGINE_REGISTER_TYPE(orvo::excavator::CheckEndLine, "CheckEndLine") { t.Base<engine::Behaviour>(); }
