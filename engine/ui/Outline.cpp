/*
 * Turns a stream of n vertices into 5n: four tinted, shifted copies, then the untouched original.
 * A six-vertex quad leaves as thirty, still whole quads in order.
 */
#include "engine/ui/Outline.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/MeshBuilder.h"

namespace engine::ui {

void Outline::ModifyMesh(std::vector<UIVertex>& stream) {
  if (stream.empty()) return;
  // A copy, because the stream is cleared below and its old vertices are read five more times.
  const std::vector<UIVertex> original = stream;
  const Color32 tint = ToColor32(effectColor);
  const Vec2 d = effectDistance;
  const Vec2 offsets[] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  stream.clear();
  stream.reserve(original.size() * 5);
  for (const Vec2& offset : offsets) {
    for (UIVertex v : original) {
      v.position.x += offset.x;
      v.position.y += offset.y;
      Color32 c = tint;
      // A tint alpha of 128 on a vertex of alpha 128 gives 64.
      if (useGraphicAlpha) c.a = static_cast<uint8_t>(std::lround(tint.a * (v.color.a / 255.0f)));
      v.color = c;
      stream.push_back(v);
    }
  }
  // The graphic itself last, so that it is drawn over its outline.
  stream.insert(stream.end(), original.begin(), original.end());
}

ENGINE_REGISTER_TYPE(Outline, "Outline") {
  t.Base<Behaviour>();
  t.Field("effectColor", &Outline::effectColor);
  t.Field("effectDistance", &Outline::effectDistance);
  t.Field("useGraphicAlpha", &Outline::useGraphicAlpha);
}

}  // namespace engine::ui
