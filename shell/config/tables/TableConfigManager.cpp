/*
 * Reads the tagged table files into a map of texts by name, then builds all tables from that map
 * in one go. _tables is assigned only after every file has been read, so callers see either a
 * complete set or none.
 */
#include "shell/config/tables/TableConfigManager.h"

#include <filesystem>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"

namespace orvo::shell {

std::unique_ptr<cfg::Tables> TableConfigManager::BuildTables(const std::map<std::string, std::string>& texts) {
  try {
    return std::make_unique<cfg::Tables>([&texts](const std::string& name) {
      auto it = texts.find(name);
      if (it == texts.end()) throw cfg::TableError("the table file '" + name + "' is missing");
      // With exceptions switched off, parse returns a discarded value for bad JSON; it is rethrown
      // as a TableError so that the single catch below covers it.
      cfg::JSONNode json = cfg::JSONNode::parse(it->second, nullptr, false);
      if (json.is_discarded()) throw cfg::TableError("the table file '" + name + "' is not valid JSON");
      return json;
    });
  } catch (const cfg::TableError& e) {
    engine::Log::Error(std::string("TableConfigManager: the tables cannot be loaded: ") + e.what());
    return nullptr;
  }
}

engine::Routine TableConfigManager::Init() {
  if (_tables) co_return;
  const auto package = engine::assets::AssetSystem::Current().defaultPackage();
  if (!package) {
    engine::Log::Error("TableConfigManager: no default package to read the tables from");
    co_return;
  }
  std::map<std::string, std::string> texts;
  bool failed = false;
  for (const auto& info : package->GetAssetInfos(ConfigTag)) {
    engine::Log::Info(info.address);
    // The stem is the lookup key: "x/config_tvdataconfig.json" gives "config_tvdataconfig", which
    // has to equal the name that cfg::Tables asks its loader for.
    const std::string name = std::filesystem::path(info.address).stem().string();
    engine::Log::Info(name);
    auto handle = package->LoadRawFileAsync(info.address);
    co_await handle;
    if (!handle->succeeded()) {
      engine::Log::Error("TableConfigManager: cannot read '" + info.address + "': " + handle->error());
      failed = true;
      break;
    }
    // Folders are not part of the key, so files of the same name in two folders collide here and
    // fail the load.
    if (!texts.emplace(name, handle->bytes()).second) {
      engine::Log::Error("TableConfigManager: two table files are named '" + name + "'");
      failed = true;
      break;
    }
  }
  if (failed) co_return;
  _tables = BuildTables(texts);
}

}  // namespace orvo::shell
