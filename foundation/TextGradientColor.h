#pragma once
// Mesh effects over a text's glyph quads. The engine's text has no mesh-modifier hook yet, so the
// effects work on a glyph vertex stream of their own: six vertices per glyph, triangles (s0, s1, s2)
// and (s3, s4, s5), s0 top-left, s1 top-right, s2 = s3 bottom-right, s4 bottom-left, s5 = s0.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

namespace Dox44::Utils {

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color32&) const = default;
};

struct UIVertex {
  engine::Vec3 position{0.0f};
  engine::Vec3 normal{0.0f, 0.0f, -1.0f};
  engine::Vec4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
  Color32 color;
  std::array<engine::Vec4, 4> uv{};
};

// Six vertices per glyph from the text's laid-out character rectangles (local space, y up).
std::vector<UIVertex> GlyphQuads(const std::vector<engine::Rect>& glyphRects, Color32 color = {});

class TextGradientColor : public engine::Behaviour {
 public:
  engine::anim::Gradient gradientColor;
  bool isVertical = true;
  bool isMultiplyTextColor = false;

  // Leaves the stream unchanged while the component is not active and enabled.
  void ModifyMesh(std::vector<UIVertex>& stream) const;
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

 private:
  float _radius = -1.0f;
  float _scaleFactor = -1.0f;
  float _circumference = -1.0f;
};

}  // namespace Dox44::Utils
