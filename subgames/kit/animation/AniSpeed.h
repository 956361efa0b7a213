#pragma once
// Sets the playback speed of the own legacy animation component's clips once, when it starts.
#include "engine/core/Component.h"

namespace engine::anim {
class Animation;
}

namespace orvo::kit {

class AniSpeed : public engine::Behaviour {
 public:
  float m_speed = 1.0f;
  void Start() override;

 private:
  engine::Ref<engine::anim::Animation> m_ani;
};

}  // namespace orvo::kit
