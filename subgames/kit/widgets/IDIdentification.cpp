#include "subgames/kit/widgets/IDIdentification.h"

#include "engine/core/TypeBuilder.h"

ENGINE_REGISTER_TYPE(orvo::kit::IDIdentification, "IDIdentification") {
  t.Base<engine::Behaviour>();
  t.Field("ID", &orvo::kit::IDIdentification::ID);
}
