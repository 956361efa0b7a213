/*
 * Registers the UI camera holder as a behaviour whose camera reference is a named field.
 */
#include "subgames/kit/glue/UICamera.h"

#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

ENGINE_REGISTER_TYPE(orvo::kit::UICamera, "UICamera") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
  t.Field("Camera", &orvo::kit::UICamera::Camera);
}
