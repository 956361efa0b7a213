/*
 * Switches a shape between its two looks, with `isSelected` as the one source for which is shown.
 */
#include "subgames/shapes/play/ShapeToggle.h"

#include "engine/core/Transform.h"
#include "subgames/shapes/play/SceneObjects.h"

namespace orvo::shapes {
namespace {

engine::Ref<engine::SceneObject> Child(engine::Transform& item, const char* name) {
  auto* child = item.Find(name);
  return child ? engine::Ref<engine::SceneObject>(&child->object()) : engine::Ref<engine::SceneObject>();
}

}  // namespace

void ShapeToggle::FindLooks(engine::Transform& item) {
  // A look missing under `item` keeps the reference it already had, instead of being overwritten
  // with an empty one.
  if (auto look = Child(item, "graphBtn")) unSelected = look;
  if (auto look = Child(item, "highLight")) selected = look;
  isSelected = false;
  SetHighLight();
}

void ShapeToggle::SetHighLight() {
  // Both looks are set from the same flag, so they are never switched on together.
  SetActive(unSelected, !isSelected);
  SetActive(selected, isSelected);
}

void ShapeToggle::SetShowHighLight() {
  isSelected = true;
  SetHighLight();
}

}  // namespace orvo::shapes
