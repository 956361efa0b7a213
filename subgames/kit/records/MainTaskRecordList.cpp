#include "subgames/kit/records/MainTaskRecordList.h"

#include <stdexcept>

namespace orvo::kit {
namespace {

void RequireObject(const nlohmann::json& json) {
  if (!json.is_object()) throw std::invalid_argument("a progress entry is not a JSON object");
}

}  // namespace

void to_json(nlohmann::ordered_json& json, const SceneIdEntry& entry) {
  json = nlohmann::ordered_json::object();
  json["SceneID"] = entry.SceneID;
  json["Finished"] = entry.Finished;
}

void from_json(const nlohmann::json& json, SceneIdEntry& entry) {
  RequireObject(json);
  ReadMember(json, "SceneID", entry.SceneID);
  ReadMember(json, "Finished", entry.Finished);
}

void to_json(nlohmann::ordered_json& json, const SceneNameEntry& entry) {
  json = nlohmann::ordered_json::object();
  json["SceneName"] = entry.SceneName;
  json["Finished"] = entry.Finished;
}

void from_json(const nlohmann::json& json, SceneNameEntry& entry) {
  RequireObject(json);
  ReadMember(json, "SceneName", entry.SceneName);
  ReadMember(json, "Finished", entry.Finished);
}

}  // namespace orvo::kit
