/*
 * Fits an image's rect to the aspect ratio of its sprite, and assigns a material across a list of
 * images.
 */
#include "foundation/widgets/ImageExtension.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"

namespace Dox44::Utils {

void ImageExtension::SetNativeProportion(engine::ui::Image& image, bool fixedWidth) {
  const auto& sprite = image.activeSprite();
  // Both sprite sides serve as divisors below, so an empty size is refused and the rect stays as
  // it is.
  if (!sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0) {
    engine::Log::Warning(image.objectName() + ": no sprite size to take the proportion from");
    return;
  }
  auto& rt = image.rectTransform();
  const engine::Rect r = rt.rect();
  using Axis = engine::ui::RectTransform::Axis;
  // A 200 x 100 sprite in a rect 300 wide gets height 150.
  if (fixedWidth) rt.SetSizeWithCurrentAnchors(Axis::Vertical, r.width * sprite->rect.height / sprite->rect.width);
  else rt.SetSizeWithCurrentAnchors(Axis::Horizontal, r.height * sprite->rect.width / sprite->rect.height);
}

// The images share one material object, so a later change to it reaches them all.
void ImageGroup::SetMaterials(const std::shared_ptr<engine::ui::Material>& material) {
  for (auto& img : All)
    if (img) img->material = material;
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::ImageGroup, "Dox44.Utils.ImageGroup") {
  t.Base<engine::Behaviour>();
  t.Field("All", &Dox44::Utils::ImageGroup::All);
}
