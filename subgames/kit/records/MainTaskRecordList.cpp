#include "subgames/kit/records/MainTaskRecordList.h"

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::kit {

void to_json(nlohmann::ordered_json& json, const SceneIdEntry& entry) {
  json = nlohmann::ordered_json::object();
  json["SceneID"] = entry.SceneID;
  json["Finished"] = entry.Finished;
}

void from_json(const nlohmann::json& json, SceneIdEntry& entry) {
  RequireObject(json, "a progress entry");
  ReadMember(json, "SceneID", entry.SceneID);
  ReadMember(json, "Finished", entry.Finished);
}

void to_json(nlohmann::ordered_json& json, const SceneNameEntry& entry) {
  json = nlohmann::ordered_json::object();
  json["SceneName"] = entry.SceneName;
  json["Finished"] = entry.Finished;
}

void from_json(const nlohmann::json& json, SceneNameEntry& entry) {
  RequireObject(json, "a progress entry");
  ReadMember(json, "SceneName", entry.SceneName);
  ReadMember(json, "Finished", entry.Finished);
}

}  // namespace orvo::kit
