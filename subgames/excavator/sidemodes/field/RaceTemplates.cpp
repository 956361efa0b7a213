/*
 * Creates the field's objects from built-in templates and supplies the tag tests and stepping that
 * its scripts share. CreateRaceObject goes from short name to address, loaded template and placed
 * object, and logs the outcome. StepTowards joins MoveTowards and Near into a per-frame move that
 * reports arrival.
 */
#include "subgames/excavator/sidemodes/field/RaceTemplates.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace orvo::excavator {

engine::SceneObject* CreateRaceObject(std::string_view name, engine::Transform* parent, engine::Vec3 at,
                                      std::string_view kind) {
  const std::string address = std::string(kTemplateFolder) + std::string(name) + ".template";
  std::string error;
  auto asset = engine::assets::AssetSystem::Current().LoadBuiltin<engine::TemplateAsset>(address, &error);
  engine::SceneObject* created = nullptr;
  if (asset) created = engine::Instantiate(*asset, parent != nullptr ? parent->sceneObject() : nullptr, &error);
  // A failed load skips Instantiate and leaves created null, so both kinds of failure end here
  // with whatever text error received.
  if (created == nullptr) {
    engine::Log::Warning("get " + std::string(kind) + " failed");
    engine::Log::Warning(address + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  created->transform().SetPosition(at);
  created->transform().SetRotation(engine::Quat(1, 0, 0, 0));
  engine::Log::Info("get " + std::string(kind) + " success");
  return created;
}

bool HasTag(const engine::SceneObject* object, std::string_view tag) {
  return object != nullptr && object->tag() == tag;
}

std::string TagOf(const engine::SceneObject* object) { return object != nullptr ? object->tag() : std::string(); }

engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
  const engine::Vec3 delta = to - from;
  const float distance = glm::length(delta);
  // From 0 to 100 with maxStep 4 the result is 4; from 97 it is 100, never past the target. The
  // zero test prevents a division by zero even for a negative maxStep.
  if (distance <= maxStep || distance == 0.0f) return to;
  return from + delta / distance * maxStep;
}

bool Near(engine::Vec3 a, engine::Vec3 b, float range) {
  return std::abs(a.x - b.x) < range && std::abs(a.y - b.y) < range;
}

bool StepTowards(engine::Transform& moved, engine::Vec3 point, float speed, float range) {
  moved.SetPosition(MoveTowards(moved.position(), point, speed * engine::Time::deltaTime()));
  // The range is a square, not a circle: with range 15, an offset of (14, 14) has arrived.
  if (!Near(moved.position(), point, range)) return false;
  moved.SetPosition(point);
  return true;
}

}  // namespace orvo::excavator
