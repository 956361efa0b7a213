/*
 * Answers whether a path is listed in the shipped-files configuration and registers the fields of
 * both configuration types with the engine. FileExists looks in a process-wide map first and scans
 * the list on a miss, so a path costs one linear search until ClearCache.
 */
#include "services/packages/StreamingAssetsConfig.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::services {

bool StreamingAssetsConfig::IsExist(const std::string& filePath) const {
  // An exact match: a listed name that is only the tail of another file must not count as shipped.
  return std::find(FileNames.begin(), FileNames.end(), filePath) != FileNames.end();
}

void StreamingAssetsConfig::DebugLog() const {
  for (const auto& name : FileNames) engine::Log::Info(name);
}

std::unordered_map<std::string, bool>& FenrowStreamingAssetsHelper::Cache() {
  // 1000 is the initial number of buckets, not a limit on entries.
  static std::unordered_map<std::string, bool> cache(1000);
  return cache;
}

bool FenrowStreamingAssetsHelper::FileExists(const std::string& filePath) {
  auto& cache = Cache();
  if (auto it = cache.find(filePath); it != cache.end()) return it->second;
  const StreamingAssetsConfig* config = StreamingAssetsConfig::Instance();
  const bool exists = config && config->IsExist(filePath);
  // A negative answer is stored too, also the one given while there is no configuration instance,
  // and it stands until ClearCache.
  cache.emplace(filePath, exists);
  return exists;
}

void FenrowStreamingAssetsHelper::ClearCache() { Cache().clear(); }

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::StreamingAssetsConfig, "StreamingAssetsConfig") {
  t.Base<engine::ConfigAsset>();
  t.Field("FileNames", &orvo::services::StreamingAssetsConfig::FileNames);
}

ENGINE_REGISTER_TYPE(orvo::services::HotfixDllConfig, "HotfixDllConfig") {
  t.Base<engine::ConfigAsset>();
  t.Field("HotfixDLLNames", &orvo::services::HotfixDllConfig::HotfixDLLNames);
  t.Field("AotPatchDLLNames", &orvo::services::HotfixDllConfig::AotPatchDLLNames);
}
