#pragma once
// One skeleton instance of shared data: current skin and flip (the sign of the scale).
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonData.h"

namespace engine::anim {

class Skeleton {
 public:
  // Starts with the "default" skin when the data has one, otherwise the first skin.
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

  // An unknown skin is logged and leaves the current one. Returns whether the skin was set.
  bool SetSkin(std::string_view name);
  const std::string& skin() const { return skin_; }

  float scaleX = 1;
  float scaleY = 1;
  bool flipX() const { return scaleX < 0; }
  bool flipY() const { return scaleY < 0; }
  void SetFlipX(bool flip);
  void SetFlipY(bool flip);

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::string skin_;
};

}  // namespace engine::anim
