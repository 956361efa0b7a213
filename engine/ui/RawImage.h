#pragma once
// A texture (a Texture2D or a RenderTexture) shown in a rect transform, without a sprite.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
 public:
  RawImage();
  ~RawImage() override;
  Rect uvRect{0, 0, 1, 1};

  const std::shared_ptr<Asset>& texture() const { return texture_; }
  // A sprite given here shows its texture. Render textures record the binding.
  void SetTexture(std::shared_ptr<Asset> texture);
  void SetNativeSize() override;
  std::shared_ptr<Asset> mainTexture() const override { return texture_; }

 protected:
  // One quad over the rect showing `uvRect` of the texture.
  void OnPopulateMesh(std::vector<UIVertex>& stream) override;

 private:
  std::shared_ptr<Asset> texture_;
};

}  // namespace engine::ui
