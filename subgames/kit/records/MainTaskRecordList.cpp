/*
 * Converts progress entries to and from JSON while a record list is loaded or saved. A member that
 * is absent or null on reading keeps its default, and writing puts the key before Finished. An
 * entry whose numeric SceneID cannot be held unchanged in an int32_t is carried through whole, so
 * saving the list does not lose it.
 */
#include "subgames/kit/records/MainTaskRecordList.h"

#include <cmath>
#include <cstdint>

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::kit {

namespace {
// Whether a SceneID read from a file is a page number the code can use unchanged.
bool FitsSceneId(const nlohmann::json& id) {
  // Unsigned comes first because is_number_integer is also true for unsigned values, and a huge
  // one would wrap in int64_t.
  if (id.is_number_unsigned()) return id.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  if (id.is_number_integer()) return id.get<int64_t>() >= INT32_MIN && id.get<int64_t>() <= INT32_MAX;
  const double d = id.get<double>();
  // 3.0 passes as page 3, 2.5 does not.
  return d >= INT32_MIN && d <= INT32_MAX && d == std::floor(d);
}
}  // namespace

void to_json(nlohmann::ordered_json& json, const SceneIdEntry& entry) {
  if (entry.asRead) {
    json = *entry.asRead;
    return;
  }
  json = nlohmann::ordered_json::object();
  json["SceneID"] = entry.SceneID;
  json["Finished"] = entry.Finished;
}

void from_json(const nlohmann::json& json, SceneIdEntry& entry) {
  RequireObject(json, "a progress entry");
  if (const auto* id = FindMember(json, "SceneID"); id != nullptr && id->is_number() && !FitsSceneId(*id)) {
    entry.asRead = json;
    return;
  }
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
