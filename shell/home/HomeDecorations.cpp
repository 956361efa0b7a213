/*
 * Places and animates the hub's decorations. The edge components derive positions from the main
 * camera's view when enabled, and the floaters move around a remembered position after a random
 * wait. The bubble shooter spends a timer on pooled bubbles, launches each one when it arrives and
 * hands it to HomeBubble, which delays its collider and moves its picture. References to scene
 * parts are optional almost throughout, and a missing one skips just its own step.
 */
#include "shell/home/HomeDecorations.h"

#include "engine/anim/Animator.h"
#include "engine/anim/FieldTraits.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "services/audio/HomeAudio.h"
#include "services/bundlepools/BundlePoolManager.h"
#include "services/fitting/ScreenSizeFitter.h"
#include "services/scenes/SceneManagerOrvo.h"

namespace orvo::shell {

namespace {

// The main camera's orthographic size and the screen's aspect; false without a main camera.
bool ViewExtent(float* size, float* aspect) {
  engine::Camera* camera = engine::Camera::main();
  // The outputs are left untouched on failure, so callers must stop on false.
  if (!camera) return false;
  *size = camera->orthographicSize;
  *aspect = services::ScreenSizeFitter::ScreenWidth() / services::ScreenSizeFitter::ScreenHeight();
  return true;
}

}  // namespace

// --- screen-edge blocks -------------------------------------------------------------------------------------

void FitScreenBlock::Fit() {
  float s = 0, a = 0;
  if (!ViewExtent(&s, &a)) return;
  // The orthographic size is half the view's height. With size 5 and aspect 2, the top goes to y =
  // 5 and the sides to x = -10 and 10, counted from the world origin.
  if (topBlock) topBlock->SetPosition({0, s, 0});
  if (leftBlock) leftBlock->SetPosition({-s * a, 0, 0});
  if (rightBlock) rightBlock->SetPosition({s * a, 0, 0});
}

void FitScreenBlock::OnEnable() { Fit(); }

void FitScreenRightBottom::Fit() {
  float s = 0, a = 0;
  if (!ViewExtent(&s, &a)) return;
  engine::Transform& t = object().transform();
  // With size 5, aspect 2 and disToRight 1, x becomes 9. The height is kept and z is set to 0.
  t.SetPosition({s * a - disToRight, t.position().y, 0});
}

void FitScreenRightBottom::OnEnable() { Fit(); }

// --- floating decorations -----------------------------------------------------------------------------------

void ObjectFloaterRandom::ResetOriginalPosition() {
  // Call this again after moving the object from outside; otherwise Update pulls it back to the
  // old position.
  if (!transform) transform = &object().transform();
  originalPos = transform->localPosition();
}

void ObjectFloaterRandom::Start() {
  ResetOriginalPosition();
  // Past its last key the curve runs backwards and then forwards again, so the floating has no
  // jump.
  Curve.postWrapMode = engine::anim::CurveWrapMode::PingPong;
  SetEnabled(false);
  // Disabling does not stop the routines of a component.
  StartRoutine(DelayedStart(engine::Random::Range(randomRange.x, randomRange.y)));
}

engine::Routine ObjectFloaterRandom::DelayedStart(float delay) {
  co_await engine::Seconds(delay);
  // Enabling runs OnEnable, which sets time to 0, so the motion begins at the start of the curve
  // whatever the delay was.
  SetEnabled(true);
}

void ObjectFloaterRandom::OnEnable() { time = 0; }

void ObjectFloaterRandom::Update() {
  time += engine::Time::deltaTime();
  if (Curve.length() == 0 || !transform) return;
  const float e = Curve.Evaluate(time);
  currentEva = e;
  // The offset is added to the remembered position, not the current one, so no drift builds up.
  // With Speed (0, 10, 0) and a curve value of 0.5, the object sits 5 units above its origin.
  transform->SetLocalPosition(originalPos + Speed * e);
}

// --- bubbles ---------------------------------------------------------------------------------------------

void HomeBubble::Awake() {
  body = GetComponent<engine::physics::Rigidbody2D>();
  collider = GetComponent<engine::physics::Collider2D>();
}

void HomeBubble::ShootOut() {
  if (collider) collider->SetEnabled(false);
  StartRoutine(OpenColliderLater());
  // As a sibling, the picture no longer turns with the physics body; Update copies only the
  // position. The world placement is kept during the move.
  if (bubbleImageTra) bubbleImageTra->SetParent(object().transform().parent(), true);
  shot_ = true;
}

engine::Routine HomeBubble::OpenColliderLater() {
  co_await engine::Seconds(delayOpenCollider);
  if (collider) collider->SetEnabled(true);
}

void HomeBubble::Update() {
  // Before the shot the picture is left where it is.
  if (shot_ && bubbleImageTra) bubbleImageTra->SetPosition(object().transform().position());
}

// Neither Begin nor Stop resets tick, so time already collected counts towards the next bubble.
void HomeBubbleShooter::Begin() {
  if (auto* audio = services::HomeAudio::Instance()) audio->PlayBearCameraKaCa();
  PlayBearCameraKACA();
  SetEnabled(true);
}

void HomeBubbleShooter::Stop() { SetEnabled(false); }

void HomeBubbleShooter::PlayBearCameraKACA() {
  if (bearAnimator) bearAnimator->SetTrigger("TriggerTake");
}

void HomeBubbleShooter::HandleUpdate() {
  tick += engine::Time::deltaTime();
  if (tick < shootCD) return;
  // Subtracting keeps the remainder and so the average rate: with shootCD 1, a tick of 1.25 leaves
  // 0.25. A long frame still yields one bubble, and the rest of its time is spent in later frames.
  tick -= shootCD;
  // The interval is already used up here, so a missing "Bubbles" object or an empty list skips
  // this bubble instead of queueing it.
  if (!engine::SceneObject::Find(BubblesObjectName) || locationsOfBubble.empty()) return;
  // Relies on Range leaving out its upper bound: three addresses give 0 to 2.
  const int index = engine::Random::Range(0, static_cast<int>(locationsOfBubble.size()));
  StartRoutine(CreateBubble(locationsOfBubble[static_cast<size_t>(index)]));
}

// The address is taken by value because the routine outlives the call that started it.
engine::Routine HomeBubbleShooter::CreateBubble(std::string address) {
  engine::Ref<HomeBubbleShooter> self(this);
  services::BundlePoolManager::Callback arrived = [self](engine::SceneObject* bubble) {
    // The bubble may arrive after the shooter is gone, or not at all.
    if (self && bubble) self->Shoot(bubble);
  };
  co_await services::BundlePoolManager::Instance()->Create(std::move(address), arrived);
}

void HomeBubbleShooter::Shoot(engine::SceneObject* bubble) {
  const std::string& current = services::SceneManagerOrvo::CurrentScene;
  // The scene may have changed while the bubble was loading; outside the home scene it is hidden.
  if (current.find(HomeSceneFile) == std::string::npos) {
    engine::Log::Info("当前激活的场景名称: " + current);
    bubble->SetActive(false);
  }
  if (bubbleSpawnParent) bubble->transform().SetParent(bubbleSpawnParent.get(), true);
  // Set after the parent, so the bubble ends up at the spawn point in world space.
  if (bubbleSpawnPoint) bubble->transform().SetPosition(bubbleSpawnPoint->position());
  const float speed = engine::Random::Range(shootSpeedRange.x, shootSpeedRange.y);
  // Without a direction object the shot goes along world x. A right vector of (0, 1, 0) and speed
  // 1.5 give the velocity (0, 1.5).
  const engine::Vec3 right = shootDirection ? shootDirection->right() : engine::Vec3{1, 0, 0};
  if (auto* body = bubble->GetComponent<engine::physics::Rigidbody2D>()) body->SetVelocity({right.x * speed, right.y * speed});
  // Must follow the parenting above, because ShootOut moves the picture to the bubble's current
  // parent.
  if (auto* shot = bubble->GetComponent<HomeBubble>()) shot->ShootOut();
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::FitScreenBlock, "FitScreenBlock") {
  using orvo::shell::FitScreenBlock;
  t.Base<engine::Behaviour>();
  t.Field("topBlock", &FitScreenBlock::topBlock);
  t.Field("leftBlock", &FitScreenBlock::leftBlock);
  t.Field("rightBlock", &FitScreenBlock::rightBlock);
}
ENGINE_REGISTER_TYPE(orvo::shell::FitScreenRightBottom, "FitScreenRightBottom") {
  t.Base<engine::Behaviour>();
  t.Field("disToRight", &orvo::shell::FitScreenRightBottom::disToRight);
}
// Only the tuning values are registered; the origin, time and last curve value are worked out at
// run time.
ENGINE_REGISTER_TYPE(orvo::shell::ObjectFloaterRandom, "ObjectFloaterRandom") {
  using orvo::shell::ObjectFloaterRandom;
  t.Base<engine::Behaviour>();
  t.Field("Curve", &ObjectFloaterRandom::Curve);
  t.Field("Speed", &ObjectFloaterRandom::Speed);
  t.Field("randomRange", &ObjectFloaterRandom::randomRange);
}
ENGINE_REGISTER_TYPE(orvo::shell::HomeBubble, "HomeBubble") {
  using orvo::shell::HomeBubble;
  t.Base<engine::Behaviour>();
  t.Field("bubbleImageTra", &HomeBubble::bubbleImageTra);
  t.Field("delayOpenCollider", &HomeBubble::delayOpenCollider);
}
ENGINE_REGISTER_TYPE(orvo::shell::HomeBubbleShooter, "HomeBubbleShooter") {
  using orvo::shell::HomeBubbleShooter;
  t.Base<engine::Behaviour>();
  t.Field("shootCD", &HomeBubbleShooter::shootCD);
  t.Field("shootSpeedRange", &HomeBubbleShooter::shootSpeedRange);
  t.Field("bubbleSpawnPoint", &HomeBubbleShooter::bubbleSpawnPoint);
  t.Field("bubbleSpawnParent", &HomeBubbleShooter::bubbleSpawnParent);
  t.Field("shootDirection", &HomeBubbleShooter::shootDirection);
  // Each entry is a pool address; listing one twice doubles its chance of being picked.
  t.Field("locationsOfBubble", &HomeBubbleShooter::locationsOfBubble);
  t.Field("bearAnimator", &HomeBubbleShooter::bearAnimator);
}
