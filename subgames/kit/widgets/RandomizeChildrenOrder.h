#pragma once
// Shuffles the sibling order of its object's children once, when the object wakes, so that a layout
// group lays them out in a new order.
#include "engine/core/Component.h"

namespace orvo::kit {

class RandomizeChildrenOrder : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace orvo::kit
