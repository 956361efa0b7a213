/*
 * Converts between JSON text and values through nlohmann-json, and registers the converter with
 * the engine under its type name, module and interface.
 */
#include "framework/utility/StandardJsonHelper.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {

std::string StandardJsonHelper::ToJson(const Utility::Json::Value& value) { return value.dump(); }

// Malformed text makes parse throw rather than return a value.
Utility::Json::Value StandardJsonHelper::ToObject(std::string_view json) { return Utility::Json::Value::parse(json); }

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::StandardJsonHelper, "OrvoFramework.StandardJsonHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Interface<OrvoFramework::Utility::Json::IJsonHelper>();
}
