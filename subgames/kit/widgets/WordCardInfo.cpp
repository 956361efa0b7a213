#include "subgames/kit/widgets/WordCardInfo.h"

ENGINE_REGISTER_TYPE(orvo::kit::WordCardInfo, "WordCardInfo") {
  t.Base<engine::ConfigAsset>();
  t.Field("Infos", &orvo::kit::WordCardInfo::Infos);
}
