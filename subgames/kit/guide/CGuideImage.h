#pragma once
// A full-screen overlay image that darkens everything but an elliptical hole. Hole coordinates are
// normalised to the overlay: x 0..1 from the left edge, y 0..1 from the top edge. Its material receives
// "_CenterX", "_CenterY", "_Width", "_Height" and "_LengthRate"; its hit test follows the same ellipse:
// a point is inside when u^2 / _Size.x^2 + v^2 / _Size.y^2 < radius (u, v from the centre), and pointers
// inside the hole reach what lies beneath.
//
// The alpha hit-test threshold t selects the mode: t <= 0 catches every pointer, t > 1 lets every pointer
// through, otherwise the hole decides.
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

namespace engine {
class Camera;
}

namespace orvo::kit {

class CGuideImage : public engine::ui::Image {
 public:
  static constexpr const char* kCenterX = "_CenterX";
  static constexpr const char* kCenterY = "_CenterY";
  static constexpr const char* kWidth = "_Width";
  static constexpr const char* kHeight = "_Height";
  static constexpr const char* kLengthRate = "_LengthRate";

  engine::Vec2 _Center{0.5f, 0.5f};
  engine::Vec2 _Size{0.5f, 0.15f};
  float radius = 0.1f;

  // Stores the hole and writes the five material parameters.
  void changePlace(engine::Vec2 pos, engine::Vec2 sz, float r);

  // True when the overlay catches a pointer at `screenPoint` seen through `eventCamera` (null for an
  // overlay canvas); false lets it through. A point that cannot be converted is let through.
  bool IsRaycastLocationValid(engine::Vec2 screenPoint, const engine::Camera* eventCamera) const;
  // The UI's form of the same test, for a point already in the rectangle's local space.
  bool IsRaycastLocationValid(engine::Vec2 localPoint) const override;

  void Awake() override;

 private:
  bool CatchesLocal(engine::Vec2 localPoint) const;
};

}  // namespace orvo::kit
