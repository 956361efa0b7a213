#include "subgames/kit/animation/AniSpeed.h"

#include "engine/anim/Animation.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

namespace orvo::kit {

// The component plays every clip at its one speed, which is the speed of each of its clip states.
void AniSpeed::Start() {
  m_ani = GetComponent<engine::anim::Animation>();
  if (auto* a = m_ani.get()) a->speed = m_speed;
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::AniSpeed, "AniSpeed") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
  t.Field("m_speed", &orvo::kit::AniSpeed::m_speed);
}
