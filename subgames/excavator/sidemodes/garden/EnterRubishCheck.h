/*
 * Maps the three trigger events of one collider to a yes or no on the linked item: enter and stay
 * report true, exit reports false, all through Touch.
 */
#pragma once
// An item's bin sensor: tells the item whether it is over the rubbish bin now.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

namespace orvo::excavator {

class ItemMoveControl;

class EnterRubishCheck : public engine::Behaviour,
                         public engine::physics::ITriggerEnter2D,
                         public engine::physics::ITriggerStay2D,
                         public engine::physics::ITriggerExit2D {
 public:
  // Compared exactly, so this spelling must match the tag on the bin.
  static constexpr std::string_view kBinTag = "RubishContanier";

  engine::Ref<ItemMoveControl> itemMoveControl;

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override { Touch(other, true); }
  // Stay repeats true, so the flag recovers if something else cleared it while the contact lasts.
  void OnTriggerStay2D(engine::physics::Collider2D* other) override { Touch(other, true); }
  void OnTriggerExit2D(engine::physics::Collider2D* other) override { Touch(other, false); }

 private:
  void Touch(engine::physics::Collider2D* other, bool over);
};

}  // namespace orvo::excavator
