/*
 * Turns a sprite, a colour and a rectangle into quads, and decides which points inside that
 * rectangle count as hits. DrawnRect is the shared step: the mesh code and the alpha test both
 * start from it, so the alpha is sampled where the picture is really drawn. OnPopulateMesh first
 * tries AsPlainQuad, and builds sliced, tiled or filled geometry when that declines. The sprite is
 * read through activeSprite, so an override changes size, hits, texture and mesh together.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

// Collapses the anchors onto the lower one first, because with equal anchors the size delta is the
// size itself. A sprite 200 pixels wide with a multiplier of 2 becomes 100 units wide. Without a
// sprite nothing changes.
void Image::SetNativeSize() {
  if (const auto& s = activeSprite()) {
    RectTransform& rt = rectTransform();
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta(s->rect.size() / std::max(1e-4f, pixelsPerUnitMultiplier));
  }
}

// Shrinks one side so that the sprite keeps its shape, and shares out the spare room by the pivot.
// A square sprite in a 200 by 100 rect with pivot x 0.5 gets width 100 and moves right by 50. The
// early return also keeps zero heights out of the divisions below.
Rect Image::DrawnRect() const {
  Rect r = rectTransform().rect();
  const auto& s = activeSprite();
  if (!preserveAspect || !s || s->rect.height <= 0 || r.height <= 0 ||
      (type != Type::Simple && type != Type::Filled))
    return r;
  const float spriteRatio = s->rect.width / s->rect.height;
  const float rectRatio = r.width / r.height;
  const Vec2 pivot = rectTransform().pivot();
  if (spriteRatio > rectRatio) {
    const float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    const float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

// The custom test replaces the alpha test entirely. A threshold above 1 refuses the hit without
// looking at the sprite, and an image with no texture accepts it, having no alpha to read.
bool Image::IsRaycastLocationValid(Vec2 local) const {
  if (hitTest) return hitTest(local, *this);
  if (alphaHitTestMinimumThreshold <= 0) return true;
  if (alphaHitTestMinimumThreshold > 1) return false;
  const auto& s = activeSprite();
  if (!s || !s->texture) return true;
  const Rect r = DrawnRect();
  // The drawn rect can be smaller than the rect that already passed, so the point is tested again.
  // The size checks guard the divisions that follow.
  if (!r.Contains(local) || r.width <= 0 || r.height <= 0) return false;
  const Vec2 f((local.x - r.x) / r.width, (local.y - r.y) / r.height);
  return s->AlphaAt(f) >= alphaHitTestMinimumThreshold;
}

float Image::preferredWidth() const {
  const auto& s = activeSprite();
  return s ? s->rect.width / std::max(1e-4f, pixelsPerUnitMultiplier) : 0.0f;
}
float Image::preferredHeight() const {
  const auto& s = activeSprite();
  return s ? s->rect.height / std::max(1e-4f, pixelsPerUnitMultiplier) : 0.0f;
}

std::shared_ptr<Asset> Image::mainTexture() const {
  const auto& s = activeSprite();
  return s ? s->texture : nullptr;
}

namespace {
bool HasBorder(const std::shared_ptr<Sprite>& s) {
  return s && (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0);
}
Rect UvOf(const std::shared_ptr<Sprite>& s) { return s ? s->uvRect() : Rect(0, 0, 1, 1); }
}  // namespace

// Filled images are never plain, even at a fill amount of 1. When this returns false, `quad` is
// left as it was.
bool Image::AsPlainQuad(PlainQuad& quad) const {
  const auto& s = activeSprite();
  // Sliced without borders and tiled without a picture draw as one plain quad too.
  const bool plain = type == Type::Simple || (type == Type::Sliced && !HasBorder(s)) ||
                     (type == Type::Tiled && !HasBorder(s) && !s);
  if (!plain) return false;
  const Rect r = DrawnRect();
  const Rect uv = UvOf(s);
  quad = PlainQuad{r.min(), r.max(), uv.min(), uv.max(), ToColor32(color)};
  return true;
}

void Image::OnPopulateMesh(std::vector<UIVertex>& stream) {
  if (PlainQuad quad; AsPlainQuad(quad)) {
    AddQuad(stream, quad);
    return;
  }
  // A sliced or tiled image that gets this far has a sprite, since AsPlainQuad took those without
  // one. A filled image may have none, so its case uses just `uv`, which then spans 0 to 1.
  const auto& s = activeSprite();
  const Color32 c = ToColor32(color);
  const Rect uv = UvOf(s);
  const float unitsPerPixel = 1.0f / std::max(1e-4f, pixelsPerUnitMultiplier);
  const Rect r = DrawnRect();
  switch (type) {
    case Type::Simple:
      break;
    case Type::Sliced:
      AddSliced(stream, r, s->border * unitsPerPixel, uv, s->uvBorder(), c, fillCenter);
      break;
    case Type::Tiled:
      if (HasBorder(s))
        AddTiledSliced(stream, r, s->rect.size() * unitsPerPixel, s->border * unitsPerPixel, uv, s->uvBorder(), c,
                       fillCenter);
      else AddTiled(stream, r, s->rect.size() * unitsPerPixel, uv, c);
      break;
    case Type::Filled:
      // The cast goes by number, so FillMethod and FillShape must keep matching values.
      AddFilled(stream, r, uv, static_cast<FillShape>(fillMethod), fillOrigin, fillClockwise, fillAmount_, c);
      break;
  }
}

ENGINE_REGISTER_TYPE(Image, "Image") {
  t.Base<Graphic>();
  t.Field("sprite", &Image::sprite);
  t.Field("overrideSprite", &Image::overrideSprite);
  t.Field("type", &Image::type);
  // A template's component entry spends "type" on the component's own type, so content names it so.
  t.Field("imageType", &Image::type);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Field("fillCenter", &Image::fillCenter);
  t.Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
  t.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
  // Goes through the setter so that loaded values are clamped to 0..1 as well.
  t.FieldAccessor("fillAmount", [](Image& i, float v) { i.SetFillAmount(v); },
                  [](const Image& i) { return i.fillAmount(); });
  t.Method("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace engine::ui
