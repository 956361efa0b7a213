/*
 * Keeps the per-type cache entries inside a runtime system, so they live and end with the runtime,
 * and falls back to a process-wide map when there is none.
 */
#include "services/config/ConfigAssetCache.h"

#include "engine/assets/AssetHandle.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeSystem.h"

namespace Dox44::Utils {

namespace {

class ConfigAssetHolder : public engine::RuntimeSystem {
 public:
  std::map<std::type_index, ConfigAssetCache::Entry> entries;
};
[[maybe_unused]] const bool kHolderRegistered = engine::RuntimeSystems::Register<ConfigAssetHolder>(910);

std::map<std::type_index, ConfigAssetCache::Entry>& Entries() {
  if (auto* rt = engine::Runtime::TryCurrent()) {
    if (auto* holder = rt->GetSystem<ConfigAssetHolder>()) return holder->entries;
  }
  static std::map<std::type_index, ConfigAssetCache::Entry> process;  // no runtime (tools)
  return process;
}

}  // namespace

// The lookup makes an empty entry for a new type. The reference stays valid while other types are
// added, but Forget of this type ends it.
ConfigAssetCache::Entry& ConfigAssetCache::For(std::type_index type) { return Entries()[type]; }

void ConfigAssetCache::Forget(std::type_index type) { Entries().erase(type); }

}  // namespace Dox44::Utils
