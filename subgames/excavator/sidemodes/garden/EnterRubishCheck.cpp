/*
 * Passes trigger contacts with the bin on to the linked item as a single flag, which holds the
 * result of the latest contact.
 */
#include "subgames/excavator/sidemodes/garden/EnterRubishCheck.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "subgames/excavator/sidemodes/garden/ItemMoveControl.h"

namespace orvo::excavator {

// Contacts with other tags change nothing, and without a linked item the contact is dropped.
void EnterRubishCheck::Touch(engine::physics::Collider2D* other, bool over) {
  if (other == nullptr || other->sceneObject()->tag() != kBinTag) return;
  if (auto* item = itemMoveControl.get()) item->IsInRubishContainer = over;
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::EnterRubishCheck, "EnterRubishCheck") {
  t.Base<engine::Behaviour>();
  t.Field("itemMoveControl", &orvo::excavator::EnterRubishCheck::itemMoveControl);
}
