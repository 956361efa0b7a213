#pragma once
// Renderers visible while a scene is edited and hidden once it runs. The engine has no tile maps, so
// the tile-map variant switches off whatever renderer its object carries (a tile layer drawn as
// sprites, for instance).
#include "engine/core/Component.h"

namespace Dox44::Utils {

class SpriteRendererRuntionInvisibity : public engine::Behaviour {
 public:
  void Start() override;
};

class TilemapRuntimeInvisiblity : public engine::Behaviour {
 public:
  void Start() override;
};

}  // namespace Dox44::Utils
