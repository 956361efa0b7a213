#pragma once
// Mesh effects over a text's glyph quads (six vertices per glyph, see engine::ui::UIVertex): they run
// as mesh modifiers whenever the graphic builds its vertex stream.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Dox44::Utils {

using Color32 = engine::ui::Color32;
using UIVertex = engine::ui::UIVertex;

// Six vertices per glyph from the text's laid-out character rectangles (local space, y up).
std::vector<UIVertex> GlyphQuads(const std::vector<engine::Rect>& glyphRects, Color32 color = {255, 255, 255, 255});

class TextGradientColor : public engine::Behaviour, public engine::ui::IMeshModifier {
 public:
  engine::anim::Gradient gradientColor;
  bool isVertical = true;
  bool isMultiplyTextColor = false;

  // Leaves the stream unchanged while the component is not active and enabled.
  void ModifyMesh(std::vector<UIVertex>& stream) override;
  // Cuts every glyph into one band per pair of neighbouring colour keys; one key colours it whole.
  void ModifyVertices(std::vector<UIVertex>& stream) const;
  UIVertex& multiplyColor(UIVertex& vertex, const engine::Color& color) const;
  static Color32 Multiply(Color32 a, Color32 b);
  UIVertex CreateVertexByTime(const UIVertex& start, const UIVertex& end, float time) const;
  static Color32 ToColor32(const engine::Color& c);
};

// A text bent around a circle whose centre lies Radius x ScaleFactor below the text's origin.
class CurvedText : public engine::ui::Text {
 public:
  float Radius = 0.5f;
  float WrapAngle = 360.0f;
  float ScaleFactor = 100.0f;

  float circumference();
  void Update() override;
  void BendVertices(std::vector<UIVertex>& stream);

 protected:
  // The text's glyph quads, bent around the circle.
  void OnPopulateMesh(std::vector<UIVertex>& stream) override;

 private:
  float _radius = -1.0f;
  float _scaleFactor = -1.0f;
  float _circumference = -1.0f;
};

}  // namespace Dox44::Utils
