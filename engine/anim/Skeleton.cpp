/*
 * Picks a skeleton instance's starting skin, switches skins by name and flips by setting the sign
 * of the scale.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine::anim {

// data must not be null; without any skins the name stays empty.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (data_->HasSkin("default")) {
    skin_ = "default";
  } else if (!data_->skins().empty()) {
    skin_ = data_->skins().front();
  }
}

bool Skeleton::SetSkin(std::string_view name) {
  if (!data_->HasSkin(name)) {
    Log::Warning("Skeleton '" + data_->name + "': no skin named '" + std::string(name) + "'");
    return false;
  }
  skin_ = name;
  return true;
}

// Taking the magnitude first keeps repeated calls from toggling: -2 flipped again stays -2, and
// unflipped becomes 2.
void Skeleton::SetFlipX(bool flip) { scaleX = flip ? -std::fabs(scaleX) : std::fabs(scaleX); }
void Skeleton::SetFlipY(bool flip) { scaleY = flip ? -std::fabs(scaleY) : std::fabs(scaleY); }

}  // namespace engine::anim
