#include "framework/utility/StandardJsonHelper.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {

std::string StandardJsonHelper::ToJson(const nlohmann::json& value) { return value.dump(); }

nlohmann::json StandardJsonHelper::ToObject(std::string_view json) { return nlohmann::json::parse(json); }

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::StandardJsonHelper, "OrvoFramework.StandardJsonHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Interface<OrvoFramework::Utility::Json::IJsonHelper>();
}
