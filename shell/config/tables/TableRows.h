#pragma once
// The rows of the two data tables and the tables built from them.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/config/tables/DataTable.h"

namespace cfg {

struct TagData {
  static constexpr int32_t __ID__ = 115170884;
  int32_t Id = 0;
  std::string TagContent;
  std::string Id表格用;
  int32_t SystemTag = 0;

  static TagData Deserialize(const JSONNode& json);
  std::string ToString() const;
};

struct TvData {
  static constexpr int32_t __ID__ = -1779020436;
  int32_t Id = 0;
  std::string Name;
  int32_t Type = 0;
  std::string Url;

  static TvData Deserialize(const JSONNode& json);
  std::string ToString() const;
};

class TagDataConfig : public DataTable<TagData> {
 public:
  using DataTable::DataTable;
};

class TvDataConfig : public DataTable<TvData> {
 public:
  using DataTable::DataTable;
};

class Tables {
 public:
  static constexpr const char* TagDataConfigName = "config_tagdataconfig";
  static constexpr const char* TvDataConfigName = "config_tvdataconfig";

  // `loader` gives the parsed text of a table by name; it and the tables throw TableError on bad input.
  explicit Tables(const std::function<JSONNode(const std::string&)>& loader);

  const cfg::TagDataConfig& TagDataConfig() const { return _tagDataConfig; }
  const cfg::TvDataConfig& TvDataConfig() const { return _tvDataConfig; }

 private:
  cfg::TagDataConfig _tagDataConfig;
  cfg::TvDataConfig _tvDataConfig;
};

}  // namespace cfg
