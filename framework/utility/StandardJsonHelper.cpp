#include "framework/utility/StandardJsonHelper.h"

namespace OrvoFramework {

std::string StandardJsonHelper::ToJson(const nlohmann::json& value) { return value.dump(); }

nlohmann::json StandardJsonHelper::ToObject(std::string_view json) { return nlohmann::json::parse(json); }

}  // namespace OrvoFramework
