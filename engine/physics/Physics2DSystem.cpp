/*
 * Runs the 2D physics step and keeps components and the physics world in agreement. On a fixed
 * step it pushes poses, layers and shapes changed by code into the world, advances it, writes
 * moved bodies back to their transforms, and then delivers the contact events. Components sit in
 * unordered lists that store each item's index in its slot_, while separate maps of refs resolve
 * the user data found in hits and events. Hierarchy versions and the last written poses tell a
 * change made by code from one made by the step.
 */
#include "engine/physics/Physics2DSystem.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Pose2D.h"
#include "engine/physics/RendererSortingKey.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics {

namespace {

[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<Physics2DSystem>(100);

Vec2 ScaleOf(const Transform& t) {
  const Vec3 s = t.lossyScale();
  return {s.x, s.y};
}

// The signed difference b - a of two angles in degrees, in (-180, 180].
float AngleDelta(float a, float b) {
  // fmod leaves a value between -360 and 360, so one correction is enough. From 350 to 10 gives
  // -340, then 20; from 10 to 350 gives 340, then -20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// The tolerance is absolute and per axis. It absorbs rounding when a collider's offset is computed
// again from transforms.
bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) <= 1e-5f && std::abs(a.y - b.y) <= 1e-5f; }

}  // namespace

// A non-negative slot_ means the item is already listed, so adding it twice has no effect.
template <class T>
void Physics2DSystem::AddSlot(std::vector<T*>& list, T* item) {
  if (item->slot_ >= 0) return;
  item->slot_ = static_cast<int>(list.size());
  list.push_back(item);
}

// Removes in constant time by moving the last item into the gap: taking A out of [A, B, C] leaves
// [C, B] with C's slot_ at 0. List order is therefore not kept, and removing an unlisted item does
// nothing.
template <class T>
void Physics2DSystem::RemoveSlot(std::vector<T*>& list, T* item) {
  const int slot = item->slot_;
  if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot] != item) return;
  list[slot] = list.back();
  // When the item is itself the last one, this writes to the item being removed, so its slot_ must
  // be set to -1 only afterwards.
  list[slot]->slot_ = slot;
  list.pop_back();
  item->slot_ = -1;
}

SceneObject* Collision2D::gameObject() const { return collider ? &collider->object() : nullptr; }
Transform* Collision2D::transform() const { return collider ? &collider->transform() : nullptr; }

// Each runtime starts with the renderers' draw order for single-collider queries, whatever an
// earlier one (or a test) installed.
Physics2DSystem::Physics2DSystem() { InstallRendererSortingKeys(); }

// Clears the ids, slots and system pointer in every component still listed; a slot of -1 also lets
// a component be added to another system later.
Physics2DSystem::~Physics2DSystem() {
  // Components outliving the runtime must not reach back into this world.
  for (Collider2D* c : colliders_) {
    c->id_ = {};
    c->body_ = nullptr;
    c->slot_ = -1;
    c->system_ = nullptr;
  }
  for (Rigidbody2D* b : bodies_) {
    b->id_ = {};
    b->colliders_.clear();
    b->slot_ = -1;
    b->system_ = nullptr;
  }
  for (Joint2D* j : joints_) {
    j->id_ = {};
    j->slot_ = -1;
    j->system_ = nullptr;
  }
}

Physics2DSystem* Physics2DSystem::Current() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->GetSystem<Physics2DSystem>() : nullptr;
}

// The map is keyed by instance id, the same value that user data must carry for ColliderFor to
// find the component.
void Physics2DSystem::Add(Collider2D* c) {
  AddSlot(colliders_, c);
  colliderById_[c->instanceId()] = Ref<Collider2D>(c);
}
// Only the list entry goes. The map entry stays until Forget, so a collider that was removed but
// still lives can be resolved for its exit events.
void Physics2DSystem::Remove(Collider2D* c) { RemoveSlot(colliders_, c); }
void Physics2DSystem::Add(Rigidbody2D* b) {
  AddSlot(bodies_, b);
  bodyById_[b->instanceId()] = Ref<Rigidbody2D>(b);
}
void Physics2DSystem::Remove(Rigidbody2D* b) { RemoveSlot(bodies_, b); }
void Physics2DSystem::Add(Joint2D* j) { AddSlot(joints_, j); }
void Physics2DSystem::Remove(Joint2D* j) { RemoveSlot(joints_, j); }

// Exits of a removed collider still name it by id in the next step; after destruction the lookups
// below answer null and the dead side is skipped.
void Physics2DSystem::Forget(uint64_t userData) {
  // An id belongs to a collider or a body, and erasing a key that is absent does nothing, so both
  // maps can be tried.
  colliderById_.erase(userData);
  bodyById_.erase(userData);
}

// Null covers both a forgotten id and an entry whose component has died.
Collider2D* Physics2DSystem::ColliderFor(uint64_t userData) const {
  auto it = colliderById_.find(userData);
  return it == colliderById_.end() ? nullptr : it->second.get();
}

Collider2D* Physics2DSystem::ColliderFor(ColliderId id) const {
  const ColliderDef* def = world_.GetColliderDef(id);
  return def ? ColliderFor(def->userData) : nullptr;
}

Rigidbody2D* Physics2DSystem::BodyFor(uint64_t userData) const {
  auto it = bodyById_.find(userData);
  return it == bodyById_.end() ? nullptr : it->second.get();
}

// Searches the listed bodies one by one, so unlike the lookup by user data it does not find a body
// after Remove.
Rigidbody2D* Physics2DSystem::BodyFor(BodyId id) const {
  for (Rigidbody2D* b : bodies_)
    if (b->id_ == id) return b;
  return nullptr;
}

// The order matters: code changes must reach the world before it steps, and poses are written back
// before delivery so that handlers read transforms as they are after the step.
void Physics2DSystem::OnFixedStep(double dt) {
  SyncBeforeStep();
  const std::vector<ContactEvent>& events = world_.Step(static_cast<float>(dt));
  WriteBack();
  Deliver(events);
}

void Physics2DSystem::SyncBeforeStep() {
  // Bodies whose transform code wrote (or whose parent moved) are teleported, keeping their velocity.
  for (Rigidbody2D* b : bodies_) {
    const uint64_t version = b->transform().HierarchyVersion();
    // An unchanged version means that nothing in the transform chain was touched, which spares
    // computing the pose.
    if (version == b->syncedVersion_) continue;
    b->syncedVersion_ = version;
    // With writtenAngle_ at 730 and a transform angle of 15, the difference is fmod(-715, 360) =
    // -355, then 5, so the body is set to 735 and keeps its two full turns.
    const Pose2D pose = Pose2D::Of(b->transform());
    // The world's angle is continuous (joint limits rely on it); the transform's wraps at 360.
    const float angle = b->writtenAngle_ + AngleDelta(b->writtenAngle_, pose.angle);
    // A version can change without moving the body, for example through scale, and then no
    // teleport is needed. The angle gets a tolerance because it has been through the transform and
    // back.
    if (pose.position == b->writtenPosition_ && std::abs(angle - b->writtenAngle_) < 1e-4f) continue;
    world_.SetPose(b->id_, pose.position, angle);
    b->writtenPosition_ = pose.position;
    b->writtenAngle_ = angle;
  }

  for (Collider2D* c : colliders_) {
    // Checked before the version test below, so that a layer change on an object that has not
    // moved still reaches the world.
    const int layer = c->object().layer();
    if (layer != c->layer_) {
      c->layer_ = layer;
      world_.SetColliderLayer(c->id_, layer);
    }
    const Transform& t = c->transform();
    const uint64_t version = t.HierarchyVersion();
    const Transform* parent = t.parent();
    if (version == c->syncedVersion_ && parent == c->syncedParent_) continue;
    c->syncedVersion_ = version;
    c->syncedParent_ = parent;
    const Vec2 scale = ScaleOf(t);
    // True when the collider sits on another object than its body, where moving that object alone
    // changes the collider's offset within the body.
    const bool onChildOfBody = c->body_ && &c->body_->object() != &c->object();
    // A rebuild for scale uses a fresh definition that also carries the current offset and angle,
    // so the placement test below is not needed as well.
    if (scale != c->syncedScale_) {
      c->syncedScale_ = scale;
      world_.SetColliderShape(c->id_, c->BuildDef());
    } else if (onChildOfBody) {
      // Moved relative to its body: rebuilt only when the placement really changed.
      const ColliderDef def = c->BuildDef();
      const ColliderDef* now = world_.GetColliderDef(c->id_);
      if (!now || !Near(now->offset, def.offset) || std::abs(AngleDelta(now->angle, def.angle)) > 1e-4f)
        world_.SetColliderShape(c->id_, def);
    }
    // A collider without a body has its own pose in the world; one with a body is carried along by
    // it.
    if (!c->body_) {
      const Pose2D pose = Pose2D::Of(t);
      world_.SetColliderPose(c->id_, pose.position, pose.angle);
    }
  }

  for (Joint2D* j : joints_) {
    // A joint that could not be made is tried again on each step, after bodies and colliders have
    // been brought up to date.
    if (!j->IsCreated()) j->TryMake();
  }
}

void Physics2DSystem::WriteBack() {
  bool wrote = false;
  for (Rigidbody2D* b : bodies_) {
    // The step does not move these bodies, so their transforms are left to game code.
    if (b->type_ == RigidbodyType2D::Static || !b->def_.simulated) continue;
    const Vec2 position = world_.GetPosition(b->id_);
    const float angle = world_.GetAngle(b->id_);
    // A body at rest matches exactly and is skipped, which avoids needless transform writes and
    // version changes.
    if (position == b->writtenPosition_ && angle == b->writtenAngle_) continue;
    b->writtenPosition_ = position;
    b->writtenAngle_ = angle;
    WritePose(b->transform(), position, angle);
    wrote = true;
  }
  // Versions are read in a second pass, once all poses are written, because writing one transform
  // also affects those below it. A version read too early would look like a change by code at the
  // next step.
  if (!wrote) return;
  // What the write-back moved is in sync by definition.
  for (Rigidbody2D* b : bodies_) b->syncedVersion_ = b->transform().HierarchyVersion();
  for (Collider2D* c : colliders_) {
    // A collider without a body keeps its old version, so if a moved parent carried it along, the
    // next SyncBeforeStep pushes its new pose.
    if (c->body_) c->syncedVersion_ = c->transform().HierarchyVersion();
  }
}

namespace {

// Holds refs rather than pointers, so a component destroyed by a handler reads as null for the
// handlers that follow.
struct Side {
  Ref<Collider2D> collider;
  Ref<Rigidbody2D> body;
};

// Components of the side's collider object and of its body's object, snapshot before any call so
// that handlers adding or removing components do not disturb the walk.
void CollectReceivers(const Side& side, std::vector<Ref<Component>>& out) {
  out.clear();
  const SceneObject* colliderObject = side.collider ? &side.collider->object() : nullptr;
  const SceneObject* bodyObject = side.body ? &side.body->object() : nullptr;
  // When collider and body share an object it is walked once, so its handlers are not called
  // twice. Otherwise the collider's object comes first, then the body's.
  for (const SceneObject* o : {colliderObject, bodyObject == colliderObject ? nullptr : bodyObject}) {
    if (!o) continue;
    for (const auto& c : o->components()) out.emplace_back(c.get());
  }
}

// Each ref is resolved just before its call, since an earlier handler may have destroyed the
// component. The dynamic_cast picks out the components that implement the hook's interface.
template <class I, class F>
void CallEach(const std::vector<Ref<Component>>& receivers, const char* hook, F&& call) {
  for (const Ref<Component>& r : receivers) {
    Component* c = r.get();
    if (!c) continue;
    if (I* handler = dynamic_cast<I*>(c)) Runtime::SafeCall(c, hook, [&] { call(*handler); });
  }
}

}  // namespace

// Each event is told to side A, then to side B. Components are looked up when the event's turn
// comes, so what handlers of earlier events destroyed is already null.
void Physics2DSystem::Deliver(const std::vector<ContactEvent>& events) {
  std::vector<Ref<Component>> receivers;
  for (size_t i = 0; i < events.size(); ++i) {
    const ContactEvent& e = events[i];
    const Side sides[2] = {{Ref<Collider2D>(ColliderFor(e.userDataA)), Ref<Rigidbody2D>(BodyFor(e.bodyUserDataA))},
                           {Ref<Collider2D>(ColliderFor(e.userDataB)), Ref<Rigidbody2D>(BodyFor(e.bodyUserDataB))}};
    for (int s = 0; s < 2; ++s) {
      const Side& self = sides[s];
      const Side& other = sides[1 - s];
      if (!self.collider && !self.body) continue;  // destroyed: nobody left to tell
      CollectReceivers(self, receivers);
      if (receivers.empty()) continue;
      // Trigger handlers receive only the other collider, which is null if it has been destroyed,
      // as can happen on exit.
      if (e.isTrigger) {
        switch (e.phase) {
          case ContactPhase::Enter:
            CallEach<ITriggerEnter2D>(receivers, "OnTriggerEnter2D",
                                      [&](ITriggerEnter2D& h) { h.OnTriggerEnter2D(other.collider.get()); });
            break;
          case ContactPhase::Stay:
            CallEach<ITriggerStay2D>(receivers, "OnTriggerStay2D",
                                     [&](ITriggerStay2D& h) { h.OnTriggerStay2D(other.collider.get()); });
            break;
          case ContactPhase::Exit:
            CallEach<ITriggerExit2D>(receivers, "OnTriggerExit2D",
                                     [&](ITriggerExit2D& h) { h.OnTriggerExit2D(other.collider.get()); });
            break;
        }
        continue;
      }
      // The world's normal points from A to B; the receiver sees it pointing at itself.
      const float sign = s == 0 ? -1.0f : 1.0f;
      Collision2D collision;
      // Named from the receiver's view: `collider` and `rigidbody` are the other side, while the
      // two "other" fields are the receiver's own.
      collision.collider = other.collider.get();
      collision.otherCollider = self.collider.get();
      collision.rigidbody = other.body.get();
      collision.otherRigidbody = self.body.get();
      collision.normal = e.normal * sign;
      // The opposite sign to the normal: A gets the event's velocity unchanged and B gets it
      // negated, so (3, 0) reaches B as (-3, 0).
      collision.relativeVelocity = e.relativeVelocity * -sign;
      // Every contact repeats the normal already turned towards the receiver. An event with no
      // points leaves the list empty.
      for (int p = 0; p < e.pointCount; ++p) {
        const ContactPoint& cp = e.points[p];
        collision.contacts.push_back({cp.point, collision.normal, cp.separation, cp.normalImpulse});
      }
      switch (e.phase) {
        case ContactPhase::Enter:
          CallEach<ICollisionEnter2D>(receivers, "OnCollisionEnter2D",
                                      [&](ICollisionEnter2D& h) { h.OnCollisionEnter2D(collision); });
          break;
        case ContactPhase::Stay:
          CallEach<ICollisionStay2D>(receivers, "OnCollisionStay2D",
                                     [&](ICollisionStay2D& h) { h.OnCollisionStay2D(collision); });
          break;
        case ContactPhase::Exit:
          CallEach<ICollisionExit2D>(receivers, "OnCollisionExit2D",
                                     [&](ICollisionExit2D& h) { h.OnCollisionExit2D(collision); });
          break;
      }
    }
  }
}

}  // namespace engine::physics
