/*
 * Registers the tag component and exposes its ID, so that scene JSON can fill it by name.
 */
#include "subgames/kit/widgets/IDIdentification.h"

#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

ENGINE_REGISTER_TYPE(orvo::kit::IDIdentification, "IDIdentification") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
  t.Field("ID", &orvo::kit::IDIdentification::ID);
}
