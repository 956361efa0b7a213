/*
 * Shows a texture as a single quad over the transform's rect and tells render textures when they
 * become bound to it or stop being so. SetTexture releases the old texture before recording the
 * new one, and the destructor does the last release.
 */
#include "engine/ui/RawImage.h"

#include "engine/camera/RenderTexture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

RawImage::RawImage() = default;
RawImage::~RawImage() {
  if (auto rt = std::dynamic_pointer_cast<RenderTexture>(texture_)) rt->RecordBinding("RawImage", "", false);
}

void RawImage::SetTexture(std::shared_ptr<Asset> texture) {
  // Unwrapping the sprite comes before the comparison, so a sprite whose texture is already shown
  // counts as no change and records nothing.
  if (auto s = std::dynamic_pointer_cast<Sprite>(texture)) texture = s->texture;
  if (texture == texture_) return;
  const std::string owner = sceneObject() ? objectName() : std::string();
  if (auto rt = std::dynamic_pointer_cast<RenderTexture>(texture_)) rt->RecordBinding("RawImage", owner, false);
  texture_ = std::move(texture);
  if (auto rt = std::dynamic_pointer_cast<RenderTexture>(texture_)) rt->RecordBinding("RawImage", owner, true);
}

void RawImage::SetNativeSize() {
  Vec2 size(0);
  if (auto t = std::dynamic_pointer_cast<Texture2D>(texture_)) size = Vec2(t->width(), t->height());
  else if (auto rt = std::dynamic_pointer_cast<RenderTexture>(texture_)) size = Vec2(rt->width, rt->height);
  else return;
  RectTransform& r = rectTransform();
  // With both anchors at one point the parent adds nothing to the size, so sizeDelta is the whole
  // size. A 256 x 128 texture with a uvRect 0.5 wide and 1 high gives 128 x 128.
  r.SetAnchorMax(r.anchorMin());
  r.SetSizeDelta(size * Vec2(uvRect.width, uvRect.height));
}

void RawImage::OnPopulateMesh(std::vector<UIVertex>& stream) {
  const Rect r = rectTransform().rect();
  AddQuad(stream, r.min(), r.max(), uvRect.min(), uvRect.max(), ToColor32(color));
}

ENGINE_REGISTER_TYPE(RawImage, "RawImage") {
  t.Base<Graphic>();
  t.Field("uvRect", &RawImage::uvRect);
  t.FieldAccessor("texture", [](RawImage& r, std::shared_ptr<Asset> a) { r.SetTexture(std::move(a)); },
                  [](const RawImage& r) { return r.texture(); });
}

}  // namespace engine::ui
