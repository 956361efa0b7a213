#pragma once
// Loads the data tables once from the default package's files tagged "Table" (JSON, named by the file
// name without extension). A load that fails for any reason leaves the tables unset. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "foundation/runtime/Singleton.h"
#include "shell/config/tables/TableRows.h"

namespace orvo::shell {

class TableConfigManager : public Dox44::Utils::Singleton<TableConfigManager> {
 public:
  static constexpr const char* ConfigTag = "Table";

  // Ends at once when the tables are loaded.
  engine::Routine Init();

  const cfg::Tables* Tables() const { return _tables.get(); }
  bool HasInit() const { return static_cast<bool>(_tables); }

  // Builds the tables from table texts by name (what Init does once the files are read).
  static std::unique_ptr<cfg::Tables> BuildTables(const std::map<std::string, std::string>& texts);

 private:
  friend class Dox44::Utils::Singleton<TableConfigManager>;
  TableConfigManager() = default;
  void OnDispose() override { _tables.reset(); }

  std::unique_ptr<cfg::Tables> _tables;
};

}  // namespace orvo::shell
