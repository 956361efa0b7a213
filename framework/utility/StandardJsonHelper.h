#pragma once
// The framework's JSON converter: nlohmann-json with its default settings; compact output with
// non-ASCII text written as UTF-8.
#include "engine/core/Reflected.h"
#include "framework/utility/UtilityJson.h"

namespace OrvoFramework {

class StandardJsonHelper : public Utility::Json::IJsonHelper, public engine::Reflected {
 public:
  std::string ToJson(const nlohmann::json& value) override;
  nlohmann::json ToObject(std::string_view json) override;
};

}  // namespace OrvoFramework
