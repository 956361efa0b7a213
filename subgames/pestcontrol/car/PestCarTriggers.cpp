/*
 * Translates physics callbacks into calls that carry the car itself. The trigger and collision
 * bases resolve the collider to a PestCar and then call virtual handlers, so a level prop
 * overrides only the handlers it needs. CarStone and WinLevelTrigger are such props; they find the
 * current PestScene through the element manager at the moment of use and hold no pointer to it.
 */
#include "subgames/pestcontrol/car/PestCarTriggers.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/pestcontrol/scene/PestScene.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

// Searching upwards lets a collider on a child object, such as a wheel, count as its car.
PestCar* CarOfCollider(engine::physics::Collider2D* collider) {
  if (!collider || !collider->sceneObject()) return nullptr;
  return collider->object().GetComponentInParent<PestCar>(true);
}

bool PestCarTrigger::CheckCollider(engine::physics::Collider2D* collider) {
  return collider && collider->sceneObject() && collider->object().CompareTag(std::string(kPlayerTag));
}

namespace {
// Both conditions must hold: a tagged collider with no PestCar above it gives null, and the
// callbacks below then do nothing.
PestCar* PlayerCar(engine::physics::Collider2D* collider) {
  return PestCarTrigger::CheckCollider(collider) ? CarOfCollider(collider) : nullptr;
}
}  // namespace

void PestCarTrigger::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  if (auto* car = PlayerCar(other)) HandlePlayerEnter(*car);
}
void PestCarTrigger::OnTriggerStay2D(engine::physics::Collider2D* other) {
  if (auto* car = PlayerCar(other)) HandlePlayerStay(*car);
}
void PestCarTrigger::OnTriggerExit2D(engine::physics::Collider2D* other) {
  if (auto* car = PlayerCar(other)) HandlePlayerExit(*car);
}

// Contacts are not merged here, so a car with several colliders can cause several enters. An
// override has to cope with repeats.
void PestCarCollision::OnCollisionEnter2D(const engine::physics::Collision2D& collision) {
  if (auto* car = CarOfCollider(collision.collider)) HandlePlayerEnter(*car);
}
void PestCarCollision::OnCollisionStay2D(const engine::physics::Collision2D& collision) {
  if (auto* car = CarOfCollider(collision.collider)) HandlePlayerStay(*car);
}
void PestCarCollision::OnCollisionExit2D(const engine::physics::Collision2D& collision) {
  if (auto* car = CarOfCollider(collision.collider)) HandlePlayerExit(*car);
}

namespace {
// Gives null when there is no scene, no car system or no item of that type, so callers need a
// single check for all three.
std::shared_ptr<CarItem> ItemOf(CarType type) {
  auto* scene = Dox44::SElement::SceneElementManager::Instance().Resolve<PestScene>();
  if (!scene || !scene->SubSystem.CarSystem) return nullptr;
  return scene->SubSystem.CarSystem->GetItem(type);
}
}  // namespace

void CarStone::OnEnable() {
  auto item = ItemOf(Type);
  if (!item) {
    engine::Log::Error("[pestcontrol] the token " + object().name() + " names the car type " + ToString(Type) +
                       ", which no car has");
    object().SetActive(false);
    return;
  }
  // The check holds the token weakly: a token gone before it runs is left alone.
  engine::Ref<CarStone> self(this);
  // The unlock state is read when the delay is over and not when the token appears, so an unlock
  // in between still removes it. The captured shared pointer keeps the item alive until then.
  _check = Dox44::Utils::JobUtils::Delay(kCarStoneCheckDelay, [self, item] {
    if (self && item->IsUnlock.Value()) self->object().SetActive(false);
  });
}

// Drops a check that is still waiting, so a token that is disabled and enabled again has only its
// new check running.
void CarStone::OnDisable() {
  if (_check) _check->Kill();
  _check.reset();
}

void CarStone::HandlePlayerEnter(PestCar&) {
  auto* scene = Dox44::SElement::SceneElementManager::Instance().Resolve<PestScene>();
  auto item = ItemOf(Type);
  if (!scene || !item) return;
  // A non-null item already proves that CarSystem exists, since ItemOf goes through it. The car is
  // unlocked before the scene is asked to switch to it.
  scene->SubSystem.CarSystem->UnlockCar(Type);
  scene->ChangeCar(item);
  object().SetActive(false);
}

// Without a scene the goal does nothing.
void WinLevelTrigger::HandlePlayerEnter(PestCar&) {
  if (auto* scene = Dox44::SElement::SceneElementManager::Instance().Resolve<PestScene>()) scene->SetGameWin();
}

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

ENGINE_REGISTER_TYPE(P::PestCarTrigger, "PestCarTrigger") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(P::PestCarCollision, "PestCarCollision") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(P::CarStone, "CarStone") {
  t.Base<P::PestCarTrigger>();
  t.Field("Type", &P::CarStone::Type);
}
ENGINE_REGISTER_TYPE(P::WinLevelTrigger, "PestControlPlan.WinLevelTrigger") { t.Base<P::PestCarTrigger>(); }
