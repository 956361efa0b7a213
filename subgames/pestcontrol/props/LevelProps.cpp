/*
 * Makes level props react to the car, to water and to other colliders, and keeps a few of them up
 * to date each frame. Car handlers change the car's move model or act on a sprite, collider,
 * animator or sound; water handlers count hits or start a timeline. TimelineTrigger spans both
 * kinds: an enter freezes the car, and its Update frees it once the timeline is over. The eye, the
 * mirror camera and the mirror picture work from Update alone after their target or setup is
 * known. Optional references are checked before use, and the registrations at the end bind type
 * and field names to members.
 */
#include "subgames/pestcontrol/props/LevelProps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Material.h"
#include "foundation/motion/AnimatorHelper.h"
#include "subgames/pestcontrol/audio/PestAudio.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

namespace {
// Called before each new fade or turn here, since two live tweens would both write the same colour
// or angle.
void KillTweensOf(const void* target) { engine::tween::TweenSystem::Manager().Kill(target); }

engine::tween::Tween& ColorTo(engine::ui::SpriteRenderer& renderer, engine::Color end, double seconds) {
  // The start colour comes from the getter, so a caller that wants another start must set the
  // renderer's colour first.
  return engine::tween::To<engine::Color>(
      engine::Ref<engine::ui::SpriteRenderer>(&renderer), [](engine::ui::SpriteRenderer& r) { return r.color; },
      [](engine::ui::SpriteRenderer& r, engine::Color c) { r.color = c; }, end, seconds);
}

std::string Vec3Text(engine::Vec3 v) {
  char text[96];
  // snprintf cuts the text at 95 characters, so huge coordinates shorten the log line but cannot
  // overrun the buffer.
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return text;
}

void PlayCue(void (PestSceneAudio::*cue)()) {
  // The cue is passed as a member pointer so that the check for a missing audio instance sits in
  // one place.
  if (auto* audio = PestSceneAudio::Instance()) (audio->*cue)();
}
}  // namespace

void SpeedChangeArea::HandlePlayerStay(PestCar& car) {
  // Sent again on each stay call, so a changed _changePrec takes effect while the car is still
  // inside.
  if (car.MoveModel) car.MoveModel->SetSpeedChangePrec(_changePrec);
}
void SpeedChangeArea::HandlePlayerExit(PestCar& car) {
  // Puts back 1, not the value from before entry; an overlapping area applies its own again at its
  // next stay call.
  if (car.MoveModel) car.MoveModel->SetSpeedChangePrec(1);
}

void PestCarStopCollider::HandlePlayerEnter(PestCar& car) {
  // Sent once on entry, and it holds until the exit handler sends Null.
  if (car.MoveModel) car.MoveModel->SetLooseSpeedDirection(_looseDirection);
}
void PestCarStopCollider::HandlePlayerExit(PestCar& car) {
  if (car.MoveModel) car.MoveModel->SetLooseSpeedDirection(PestCarLooseSpeedDirection::Null);
}

// Blends the two scales by the squared share of the line that lies between the car and _point02,
// measured along the line. With points at x 0 and 10 and the car at 5, `along` is 0.5 and f is
// 0.25, so scales 1 and 2 give 1.25. Sideways distance from the line has no effect.
float DistanceScaler::GetCurrentScale(engine::Vec3 at) const {
  if (!_point01 || !_point02) return _point01Scale;
  const auto d = _point02->position() - _point01->position();
  const auto v = _point02->position() - at;
  const float dd = glm::dot(d, d);
  float f = 0;
  // Points that coincide would divide by zero; f then stays 0 and the result is _point01Scale.
  if (dd >= std::numeric_limits<float>::min()) {
    const float along = glm::dot(v, d) / dd;  // the projection of v on d is `along` × d
    f = std::min(1.0f, along * along);
  }
  return _point01Scale + (_point02Scale - _point01Scale) * f;
}

void DistanceScaler::HandlePlayerStay(PestCar& car) {
  if (!_scaleTarget) return;
  const float scale = GetCurrentScale(car.transform().position());
  _scaleTarget->SetLocalScale({scale, scale, scale});
}

void AlphaChanger::OnEnable() {
  // Colour and flag are reset together, so the next enter is accepted and fades from the colour
  // shown.
  if (_alphaTarget) _alphaTarget->color = OriginAlpha;
  _isIn = false;
}

void AlphaChanger::FadeTo(engine::Color from, engine::Color to) {
  if (!_alphaTarget) return;
  // The kill comes first so that an old fade cannot overwrite the start colour. A fade cut short
  // jumps to `from` before the new one runs.
  KillTweensOf(_alphaTarget.get());
  _alphaTarget->color = from;
  ColorTo(*_alphaTarget, to, kFade);
}

void AlphaChanger::HandlePlayerEnter(PestCar&) {
  // A repeated enter without an exit between them must not restart the fade.
  if (_isIn) return;
  _isIn = true;
  FadeTo(OriginAlpha, EnterAlpha);
}

void AlphaChanger::HandlePlayerExit(PestCar&) {
  if (!_isIn) return;
  _isIn = false;
  FadeTo(EnterAlpha, OriginAlpha);
}

void PestCarTriggerColliderChange::HandlePlayerEnter(PestCar&) {
  // Each enter swaps the two lists: when the flag turns true, the first list is enabled and the
  // second disabled; the next enter reverses both.
  _isTrigger = !_isTrigger;
  for (auto& collider : CloseCollider2ds)
    if (collider) collider->SetEnabled(_isTrigger);
  for (auto& collider : OpenCollider2ds)
    if (collider) collider->SetEnabled(!_isTrigger);
  // Goes off whichever way the flag turned, and nothing here enables it again.
  if (CloseCollider2d) CloseCollider2d->SetEnabled(false);
}

void PestCarTriggerPlayAnim::HandlePlayerEnter(PestCar&) {
  if (!_animator) {
    engine::Log::Warning("[pestcontrol] " + object().name() + " has no animator to fire " + TriggerName + " on");
    return;
  }
  // A disabled or inactive animator is passed over without a warning.
  if (_animator->isActiveAndEnabled()) Dox44::Utils::AnimatorHelper::SetTrigger(_animator.get(), TriggerName);
}

void FishCup::OnEnable() {
  if (_animator)
    _animator->SetEnabled(false);
  else
    engine::Log::Warning("[pestcontrol] the cup " + object().name() + " has no animator");
}

void FishCup::HandlePlayerEnter(PestCar&) {
  if (_animator) _animator->SetEnabled(true);
  PlayCue(&PestSceneAudio::PlayCollisionCup);
}

void JumpLand::HandlePlayerEnter(PestCar& car) {
  // _jumpTime is the number of jumps left: with 2, the first two contacts launch the car and the
  // third does nothing.
  if (_jumpTime <= 0) return;
  --_jumpTime;
  if (car.Controllers().Contains<PestCarMove>()) car.GetController<PestCarMove>()->HandleCarJump(_jumpSpeed);
}

void PestCarCollisionPlayAudio::HandlePlayerEnter(PestCar&) {
  if (!_soundProvider) {
    engine::Log::Warning("[pestcontrol] " + object().name() + " has no sound to play");
    return;
  }
  // The callback captures nothing, so it does not depend on this object when the clip arrives, and
  // it looks the audio manager up only then.
  _soundProvider->GetClip([](std::shared_ptr<engine::audio::AudioClip> clip) {
    if (auto* audio = PestAudioManager::Instance()) audio->PlaySoundEffect(clip, kCueDuration);
  });
}

void PestCarCollisionPlaySkeleton::HandlePlayerEnter(PestCar&) {
  auto* state = _animation ? _animation->state() : nullptr;
  // Plays once on track 0, in place of what runs there; a skeleton without a state ignores the
  // contact.
  if (state) state->SetAnimation(0, _animName, false);
}

engine::Color AlphaChangeByWater::GetCurrentColor() const {
  auto color = _renderer ? _renderer->color : engine::Color::White();
  // Opaque at no hits and clear when the count reaches _clearNeedTime. A limit of zero or less
  // gives 0 instead of a division.
  color.a = _clearNeedTime > 0 ? 1 - _currentTime / _clearNeedTime : 0;
  return color;
}

void AlphaChangeByWater::WaterTrigger() {
  if (IsMaxTime() || !_renderer) return;
  // Counted before GetCurrentColor is called, so the fade goes to the alpha that includes this
  // hit.
  _currentTime += 1;
  KillTweensOf(_renderer.get());
  engine::Ref<AlphaChangeByWater> self(this);
  ColorTo(*_renderer, GetCurrentColor(), kFade).OnComplete([self] {
    // Hiding waits for the end of a fade, so the sprite does not vanish half faded. An earlier
    // fade that ends below the limit leaves the object active.
    if (self && self->IsMaxTime()) self->object().SetActive(false);
  });
}

void WaterSwitch::TriggerRotate() {
  if (!_switchTransform) return;
  KillTweensOf(_switchTransform.get());
  // Read after the kill, so a hit in mid-turn adds to the angle reached: at 40 the switch turns on
  // to 130.
  const auto angles = _switchTransform->localEulerAngles();
  engine::tween::LocalRotate(*_switchTransform, {angles.x, angles.y, angles.z + 90}, _rotateTime,
                             engine::tween::RotateMode::FastBeyond360)
      .SetEase(engine::tween::Ease::OutCubic);
}

void WaterSwitch::WaterTrigger() {
  // Comes before the count check, so a switch that is used up still turns when hit but does not
  // start the timeline again.
  TriggerRotate();
  if (_currentTime >= _triggerTime) return;
  _currentTime += 1;
  if (!IsMaxTime()) return;
  if (_playable)
    _playable->Play();
  else
    engine::Log::Warning("[pestcontrol] the switch " + object().name() + " has no timeline to start");
  // Done on the hit that reaches the limit, with or without a timeline.
  if (auto* own = GetComponent<engine::physics::Collider2D>()) own->SetEnabled(false);
}

void TimelineWater::WaterTrigger() {
  // Hits during playback are ignored so that steady water does not restart it; a hit after the end
  // plays it again.
  if (_playable && !_playable->isPlaying()) _playable->Play();
}

void TimelineTrigger::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  // Nothing here clears the flag, so each trigger works for one car entry.
  if (_hasTrigger) return;
  if (auto* car = CarOfCollider(other)) TriggerWork(*car);
}

void TimelineTrigger::TriggerWork(PestCar& car) {
  _car = &car;
  _hasTrigger = true;
  if (_collider) _collider->SetEnabled(false);
  // The car is held before the timeline starts, so it is not driving when playback begins.
  car.Freeze(_carFreezePoint.get());
  if (_playable)
    _playable->Play();
  else
    engine::Log::Warning("[pestcontrol] the timeline trigger " + object().name() + " has no timeline");
}

void TimelineTrigger::Update() {
  // A missing timeline counts as finished, so the car is freed at the next update and not left
  // frozen. StopWork clears _car, which keeps this from running twice.
  if (_car && _hasTrigger && !(_playable && _playable->isPlaying())) StopWork(*_car);
}

void TimelineTrigger::StopWork(PestCar& car) {
  // Detached with its world position kept, so the car drives on from where the timeline left it.
  car.transform().SetParent(nullptr, true);
  car.UnFreeze();
  _car = nullptr;
}

void Seesaw::OnEnable() {
  // Contacts stay silent until the delay is over, so props settling as the seesaw is enabled make
  // no sound.
  _isWorking = false;
  // Holds the seesaw weakly: one gone before the second is up is left alone.
  engine::Ref<Seesaw> self(this);
  _wake = Dox44::Utils::JobUtils::Delay(kWakeDelay, [self] {
    if (self) self->_isWorking = true;
  });
}

void Seesaw::OnDisable() {
  // Without this, a wake left from an earlier enable could end the new wait too soon after a quick
  // off and on.
  if (_wake) _wake->Kill();
  _wake.reset();
}

void Seesaw::OnCollisionEnter2D(const engine::physics::Collision2D& collision) {
  auto* other = collision.gameObject();
  // The player's own contact is left out; other objects landing on the seesaw play the cue.
  if (!_isWorking || !other || other->CompareTag(std::string(kPlayerTag))) return;
  PlayCue(&PestSceneAudio::PlayChopsticksCLand);
}

void FishEye::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  // The latest collider to enter becomes the target, whatever it belongs to.
  if (other && other->sceneObject()) _followTarget = &other->transform();
}

// Puts the pupil on the lower half of a circle round the eye, at full radius however far the
// target is. With the eye at the origin, radius 0.5 and the target at (3, -3), `away` is (-3, 3),
// theta is 45 degrees and the pupil lands near (0.35, -0.35).
engine::Vec3 FishEye::PupilFor(engine::Vec3 target) const {
  const auto eye = transform().position();
  const auto away = eye - target;
  const engine::Vec3 left{-1, 0, 0};
  const float lengths = glm::length(away) * glm::length(left);
  float theta = 0;
  // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. A target on
  // the eye itself keeps theta at 0.
  if (lengths >= 1e-15f) theta = std::acos(std::clamp(glm::dot(away, left) / lengths, -1.0f, 1.0f));
  return {eye.x + _limitMoveRadius * std::cos(theta), eye.y - _limitMoveRadius * std::sin(theta), eye.z};
}

void FishEye::Update() {
  if (!_followTarget || !_moveEyeTransform) return;
  _moveEyeTransform->SetPosition(PupilFor(_followTarget->position()));
}

void MirrorCamera::Start() {
  if (Mirror) {
    // Sampled once, so moving the mirror later does not change what Update reflects about.
    MirrorPos = Mirror->position();
    MirrorRot = Mirror->up();
  }
  engine::Log::Info("镜子物体初始位置： " + Vec3Text(transform().position()));
}

void MirrorCamera::Update() {
  if (!bUseMirror || !objSrc) return;
  // Reflects through the point MirrorPos, which flips each axis: mirror (5, 0, 0) and source (3,
  // 1, 0) give (7, -1, 0).
  transform().SetPosition(2.0f * MirrorPos - objSrc->position());
  if (bUseLog) {
    engine::Log::Info("源来镜子物体位置： " + Vec3Text(objSrc->position()));
    engine::Log::Info("镜子物体位置： " + Vec3Text(transform().position()));
  }
}

// Needs a unit normal. Point (2, 3, 0) on a plane through the origin with normal (0, 1, 0) gives
// (2, 0, 0).
engine::Vec3 MirrorCamera::ProjectPointOntoPlane(engine::Vec3 point, engine::Vec3 planePoint, engine::Vec3 planeNormal) {
  return point - planeNormal * glm::dot(point - planePoint, planeNormal);
}

// A reflection is not itself a rotation, so one is rebuilt from the mirrored up and forward axes.
// The normal must have length 1.
engine::Quat MirrorCamera::ProjectReflectRt(const engine::Transform& target, engine::Vec3 planeNormal) {
  auto reflect = [&](engine::Vec3 v) {
    const auto r = v - 2.0f * glm::dot(v, planeNormal) * planeNormal;
    const float length = glm::length(r);
    // A vector too short to normalize becomes zero, which the checks below turn into the identity
    // or a +y up axis.
    return length > 0.00001f ? r / length : engine::Vec3{0, 0, 0};
  };
  const auto up = reflect(target.up());
  const auto forward = reflect(target.forward());
  if (glm::length(forward) == 0) return engine::Quat{1, 0, 0, 0};
  // The rotation whose +z is `forward` and whose +y is as close to `up` as it can be.
  return glm::quatLookAtLH(forward, glm::length(up) > 0 ? up : engine::Vec3{0, 1, 0});
}

namespace {
constexpr const char* kMirror = "Desk3-Mirror";
constexpr const char* kVrPen = "Desk3-VR-Pen";
constexpr const char* kOutline = "_OutlineWidth";

engine::ui::SpriteRenderer* SpriteOf(const char* name) {
  auto* object = engine::SceneObject::Find(name);
  return object ? object->GetComponent<engine::ui::SpriteRenderer>() : nullptr;
}
}  // namespace

void RenderTextureToSprite::Start() {
  if (!renderTexture || !spriteRenderer)
    engine::Log::Warning("[pestcontrol] the mirror image " + object().name() + " lacks its picture or its renderer");
  ConvertRenderTextureToSprite();
  const auto& name = object().name();
  // These three names override the registered `type`; an object with another name keeps the value
  // it was given.
  if (name == "Desk3-Mirror-Pen") type = 1;
  else if (name == "Desk3-Mirror-Phone") type = 2;
  else if (name == "Desk3-Mirror-Phone-Bug") type = 3;
}

void RenderTextureToSprite::ConvertRenderTextureToSprite() {
  if (!renderTexture || !spriteRenderer) return;
  // Made once at the picture's size and reused by later conversions; only the sprite is created
  // anew.
  if (!texture) texture = std::make_shared<engine::ui::Texture2D>(renderTexture->width, renderTexture->height);
  const engine::Rect whole{0, 0, static_cast<float>(renderTexture->width), static_cast<float>(renderTexture->height)};
  // Counts attempts, including those where no pixels could be read.
  ++conversions;
  // Until a renderer has drawn the mirror's picture there is nothing to show: the placeholder stays.
  if (!texture->ReadPixels(*renderTexture, whole, 0, 0)) return;
  spriteRenderer->sprite = engine::ui::Sprite::Create(texture, whole, {0.5f, 0.5f});
}

void RenderTextureToSprite::ShowOwn(bool shown) {
  // The renderer on this same object, which need not be the one in spriteRenderer.
  if (auto* own = GetComponent<engine::ui::SpriteRenderer>()) own->SetEnabled(shown);
}

void RenderTextureToSprite::Update() {
  auto* car = engine::SceneObject::Find(std::string(kCarObjectName));
  // Without a car, visibility and picture stay as they were.
  if (!car) return;
  const float x = car->transform().position().x;
  const bool onDesk = 78 < x && x < 87;
  switch (type) {
    case 1:
      if (63 < x && x < 71) {
        bNeedUpdate = true;
        ShowOwn(true);
        if (auto* pen = SpriteOf(kVrPen)) pen->SetEnabled(false);
        // The outline depends on how far the car has come: 0 at x 65, 3 at x 70.
        if (auto* mirror = SpriteOf(kMirror)) mirror->material()->SetFloat(kOutline, x > 68 ? 3.0f : 0.0f);
      } else {
        bNeedUpdate = false;
        ShowOwn(false);
        if (auto* pen = SpriteOf(kVrPen)) pen->SetEnabled(true);
      }
      break;
    case 2:
      bNeedUpdate = onDesk;
      ShowOwn(onDesk);
      // The picture slides with the car: x 81 puts it at (-4.2, -2.4), x 86 at (-3.2, -1.9).
      if (onDesk) transform().SetLocalPosition({(x - 81) * 0.2f - 4.2f, (x - 81) * 0.1f - 2.4f, -1});
      break;
    case 3:
      // This kind only switches refreshing on; it does not show, hide or move anything.
      if (onDesk) bNeedUpdate = true;
      break;
    default: break;
  }
  // Keeps the modulo below from dividing by zero. An interval of 3 converts on every third frame,
  // which limits the costly pixel reads.
  const int interval = std::max(1, renderInterval);
  if (bNeedUpdate && engine::Time::frameCount() % interval == 0) ConvertRenderTextureToSprite();
}

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

ENGINE_REGISTER_TYPE(P::SpeedChangeArea, "SpeedChangeArea") {
  t.Base<P::PestCarTrigger>();
  t.Field("_changePrec", &P::SpeedChangeArea::_changePrec);
}
ENGINE_REGISTER_TYPE(P::PestCarStopCollider, "PestCarStopCollider") {
  t.Base<P::PestCarTrigger>();
  t.Field("_looseDirection", &P::PestCarStopCollider::_looseDirection);
}
ENGINE_REGISTER_TYPE(P::DistanceScaler, "DistanceScaler") {
  t.Base<P::PestCarTrigger>();
  t.Field("_point01", &P::DistanceScaler::_point01);
  t.Field("_point02", &P::DistanceScaler::_point02);
  t.Field("_point01Scale", &P::DistanceScaler::_point01Scale);
  t.Field("_point02Scale", &P::DistanceScaler::_point02Scale);
  t.Field("_scaleTarget", &P::DistanceScaler::_scaleTarget);
}
ENGINE_REGISTER_TYPE(P::AlphaChanger, "AlphaChanger") {
  t.Base<P::PestCarTrigger>();
  t.Field("_alphaTarget", &P::AlphaChanger::_alphaTarget);
  t.Field("OriginAlpha", &P::AlphaChanger::OriginAlpha);
  t.Field("EnterAlpha", &P::AlphaChanger::EnterAlpha);
}
// _isTrigger is registered too, so an object can start in either state; the first enter flips that
// value.
ENGINE_REGISTER_TYPE(P::PestCarTriggerColliderChange, "PestCarTriggerColliderChange") {
  t.Base<P::PestCarTrigger>();
  t.Field("CloseCollider2ds", &P::PestCarTriggerColliderChange::CloseCollider2ds);
  t.Field("OpenCollider2ds", &P::PestCarTriggerColliderChange::OpenCollider2ds);
  t.Field("CloseCollider2d", &P::PestCarTriggerColliderChange::CloseCollider2d);
  t.Field("_isTrigger", &P::PestCarTriggerColliderChange::_isTrigger);
}
ENGINE_REGISTER_TYPE(P::PestCarTriggerPlayAnim, "PestCarTriggerPlayAnim") {
  t.Base<P::PestCarTrigger>();
  t.Field("TriggerName", &P::PestCarTriggerPlayAnim::TriggerName);
  t.Field("_animator", &P::PestCarTriggerPlayAnim::_animator);
}
ENGINE_REGISTER_TYPE(P::PestCarTurn, "PestCarTurn") { t.Base<P::PestCarTrigger>(); }
ENGINE_REGISTER_TYPE(P::FishCup, "FishCup") {
  t.Base<P::PestCarCollision>();
  t.Field("_animator", &P::FishCup::_animator);
}
ENGINE_REGISTER_TYPE(P::JumpLand, "JumpLand") {
  t.Base<P::PestCarCollision>();
  t.Field("_jumpSpeed", &P::JumpLand::_jumpSpeed);
  t.Field("_jumpTime", &P::JumpLand::_jumpTime);
}
ENGINE_REGISTER_TYPE(P::PestCarCollisionPlayAudio, "PestCarCollisionPlayAudio") {
  t.Base<P::PestCarCollision>();
  t.Field("_soundProvider", &P::PestCarCollisionPlayAudio::_soundProvider);
}
ENGINE_REGISTER_TYPE(P::PestCarCollisionPlaySkeleton, "PestCarCollisionPlaySkeleton") {
  t.Base<P::PestCarCollision>();
  t.Field("_animName", &P::PestCarCollisionPlaySkeleton::_animName);
  t.Field("_animation", &P::PestCarCollisionPlaySkeleton::_animation);
}
ENGINE_REGISTER_TYPE(P::AlphaChangeByWater, "AlphaChangeByWater") {
  t.Base<engine::Behaviour>();
  t.Field("_clearNeedTime", &P::AlphaChangeByWater::_clearNeedTime);
  t.Field("_renderer", &P::AlphaChangeByWater::_renderer);
}
// The hit count is not registered, as it is run state and not a setting.
ENGINE_REGISTER_TYPE(P::WaterSwitch, "WaterSwitch") {
  t.Base<engine::Behaviour>();
  t.Field("_rotateTime", &P::WaterSwitch::_rotateTime);
  t.Field("_triggerTime", &P::WaterSwitch::_triggerTime);
  t.Field("_switchTransform", &P::WaterSwitch::_switchTransform);
  t.Field("_playable", &P::WaterSwitch::_playable);
}
ENGINE_REGISTER_TYPE(P::TimelineWater, "TimelineWater") {
  t.Base<engine::Behaviour>();
  t.Field("_playable", &P::TimelineWater::_playable);
}
ENGINE_REGISTER_TYPE(P::TimelineTrigger, "TimelineTrigger") {
  t.Base<engine::Behaviour>();
  t.Field("_playable", &P::TimelineTrigger::_playable);
  t.Field("_collider", &P::TimelineTrigger::_collider);
  t.Field("_carFreezePoint", &P::TimelineTrigger::_carFreezePoint);
}
ENGINE_REGISTER_TYPE(P::Seesaw, "Seesaw") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(P::FishEye, "FishEye") {
  t.Base<engine::Behaviour>();
  t.Field("_limitMoveRadius", &P::FishEye::_limitMoveRadius);
  t.Field("_moveEyeTransform", &P::FishEye::_moveEyeTransform);
}
ENGINE_REGISTER_TYPE(P::MirrorCamera, "MirrorCamera") {
  t.Base<engine::Behaviour>();
  t.Field("objSrc", &P::MirrorCamera::objSrc);
  t.Field("Mirror", &P::MirrorCamera::Mirror);
  t.Field("Cam", &P::MirrorCamera::Cam);
  t.Field("bUseMirror", &P::MirrorCamera::bUseMirror);
  t.Field("bUseLog", &P::MirrorCamera::bUseLog);
}
// A registered `type` matters for names that Start does not recognize.
ENGINE_REGISTER_TYPE(P::RenderTextureToSprite, "RenderTextureToSprite") {
  t.Base<engine::Behaviour>();
  t.Field("renderTexture", &P::RenderTextureToSprite::renderTexture);
  t.Field("spriteRenderer", &P::RenderTextureToSprite::spriteRenderer);
  t.Field("type", &P::RenderTextureToSprite::type);
  t.Field("renderInterval", &P::RenderTextureToSprite::renderInterval);
}
