/*
 * Gives each object a unique id and a shared life token, and handles its death in a fixed order:
 * the token is marked dead, then the destroy listeners run. The token can outlive the object, so a
 * weak handle can still test it. Destroy requests are only filtered here; Runtime queues or
 * performs them.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
std::atomic<uint64_t> gNextInstanceId{1};
}

Object::Object() : instanceId_(gNextInstanceId++), token_(std::make_shared<detail::LifeToken>()) {}

Object::~Object() {
  if (token_->alive) Invalidate();
}

void Object::Invalidate() {
  if (!token_->alive) return;
  // Set before the listeners run, so a Ref to this object already tests false inside them and a
  // second Invalidate returns at once.
  token_->alive = false;
  // Moved out first, so a listener that adds or removes listeners does not disturb the loop.
  auto listeners = std::move(token_->onDestroyed);
  token_->onDestroyed.clear();
  for (auto& [id, fn] : listeners) {
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("destroy listener failed: ") + e.what());
    }
  }
}

int Object::AddDestroyListener(std::function<void()> fn) {
  const int id = token_->nextId++;
  token_->onDestroyed.emplace_back(id, std::move(fn));
  return id;
}

void Object::RemoveDestroyListener(int id) {
  auto& l = token_->onDestroyed;
  for (auto it = l.begin(); it != l.end(); ++it) {
    if (it->first == id) {
      l.erase(it);
      return;
    }
  }
}

void Object::Destroy(Object* obj, float delay) {
  if (!obj || !obj->token_->alive) return;
  Runtime::Current().QueueDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || !obj->token_->alive) return;
  Runtime::Current().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (!obj) return;
  SceneObject* o = dynamic_cast<SceneObject*>(obj);
  if (!o) {
    if (auto* c = dynamic_cast<Component*>(obj)) o = c->sceneObject();
  }
  if (!o) return;
  // The whole hierarchy moves, even when a child or one of its components was passed.
  o = o->root();
  auto& scenes = Runtime::Current().scenes();
  Scene* persistent = scenes.persistentScene();
  if (o->scene() == persistent) return;
  o->SetParent(nullptr, true);
  // Move the root between scenes without re-running activation hooks.
  Scene* from = o->scene();
  if (!from) return;
  for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it) {
    if (it->get() == o) {
      // Ownership leaves the slot before the slot is erased, so the object survives the move
      // between lists.
      auto owned = std::move(*it);
      from->roots_.erase(it);
      persistent->roots_.push_back(std::move(owned));
      o->SetSceneRecursive(persistent);
      SceneObject::NoteStructureChange();
      return;
    }
  }
}

}  // namespace engine
