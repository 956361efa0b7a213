/*
 * Registers the word-card config asset under the kit module and exposes its card list.
 */
#include "subgames/kit/widgets/WordCardInfo.h"

#include "subgames/kit/KitModule.h"

ENGINE_REGISTER_TYPE(orvo::kit::WordCardInfo, "WordCardInfo") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::ConfigAsset>();
  t.Field("Infos", &orvo::kit::WordCardInfo::Infos);
}
