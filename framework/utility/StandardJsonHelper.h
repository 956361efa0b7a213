#pragma once
// The framework's JSON converter: nlohmann-json with its default settings; compact output, members in
// their order, non-ASCII text written as UTF-8 as it is (only what JSON requires is escaped).
#include "engine/core/Reflected.h"
#include "framework/utility/UtilityJson.h"

namespace OrvoFramework {

class StandardJsonHelper : public Utility::Json::IJsonHelper, public engine::Reflected {
 public:
  std::string ToJson(const Utility::Json::Value& value) override;
  Utility::Json::Value ToObject(std::string_view json) override;
};

}  // namespace OrvoFramework
