#include "subgames/pestcontrol/pages/PestPages.h"

#include "engine/core/TypeBuilder.h"

namespace P = orvo::pestcontrol;

ENGINE_REGISTER_TYPE(P::PestControlUI, "PestControlUI") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(P::CarChooseUI, "CarChooseUI") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(P::PestLevelPassUI, "PestLevelPassUI") { t.Base<engine::Behaviour>(); }
