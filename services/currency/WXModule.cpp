/*
 * Registers WXSDKEntrence with the type catalogue as a behaviour without fields.
 */
#include "services/currency/WXModule.h"

#include "engine/core/TypeBuilder.h"

ENGINE_REGISTER_TYPE(orvo::services::WXSDKEntrence, "WXSDKEntrence") { t.Base<engine::Behaviour>(); }
