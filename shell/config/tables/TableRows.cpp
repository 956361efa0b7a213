/*
 * Turns JSON rows into the two row types and builds both tables through a loader that is asked for
 * each table by name. The first missing or mistyped key throws, so no partly read row leaves
 * Deserialize.
 */
#include "shell/config/tables/TableRows.h"

namespace cfg {

TagData TagData::Deserialize(const JSONNode& json) {
  TagData row;
  row.Id = detail::ReadInt(json, "id");
  row.TagContent = detail::ReadText(json, "tagContent");
  row.Id表格用 = detail::ReadText(json, "id表格用");
  row.SystemTag = detail::ReadInt(json, "systemTag");
  return row;
}

std::string TagData::ToString() const {
  return "{ id:" + std::to_string(Id) + ",tagContent:" + TagContent + ",id表格用:" + Id表格用 +
         ",systemTag:" + std::to_string(SystemTag) + ",}";
}

TvData TvData::Deserialize(const JSONNode& json) {
  TvData row;
  row.Id = detail::ReadInt(json, "id");
  row.Name = detail::ReadText(json, "name");
  row.Type = detail::ReadInt(json, "type");
  row.Url = detail::ReadText(json, "url");
  return row;
}

std::string TvData::ToString() const {
  return "{ id:" + std::to_string(Id) + ",name:" + Name + ",type:" + std::to_string(Type) + ",url:" + Url + ",}";
}

// Members are initialised in the order of their declaration, so the tag table is loaded before the
// TV table. A TableError from either leaves no Tables object behind.
Tables::Tables(const std::function<JSONNode(const std::string&)>& loader)
    : _tagDataConfig(loader(TagDataConfigName)), _tvDataConfig(loader(TvDataConfigName)) {
  _tagDataConfig.ResolveRef();
  _tvDataConfig.ResolveRef();
}

}  // namespace cfg
