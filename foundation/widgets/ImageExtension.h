#pragma once
// Image helpers: sizing to the sprite's proportions, and one material for a group of images.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
class Material;
}  // namespace engine::ui

namespace Dox44::Utils {

class ImageExtension {
 public:
  // Keeps the width (fixedWidth) or the height and sets the other side to the sprite's proportion.
  static void SetNativeProportion(engine::ui::Image& image, bool fixedWidth);
};

class ImageGroup : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ui::Image>> All;
  void SetMaterials(const std::shared_ptr<engine::ui::Material>& material);
};

}  // namespace Dox44::Utils
