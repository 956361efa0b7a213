#pragma once
// Task 9's harvesting: a patch of wheat is marked by a WheatSign that lists the objects of the patch; the
// cutter on the harvester harvests every marked patch it starts touching on its way, the tapped one or
// not: the patch's objects are hidden, then the marked object itself (a harvested wheat button so
// becomes inactive, which is how its stage sees it gone).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision2D.h"

namespace orvo::tractor {

class WheatSign : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> ChildObj;
};

class Task9TriggerControl : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
};

}  // namespace orvo::tractor
