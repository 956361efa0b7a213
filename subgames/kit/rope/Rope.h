#pragma once
// A slack rope between two scene points: a chain of points moved by Verlet integration with a downward
// pull in each fixed step, pulled back to the rest distance of their links in 50 relaxation passes, the
// ends pinned to StartPoint and EndPoint, drawn once per frame with the own line renderer (z = 0). The
// rope passes through everything; no physics body is involved.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
namespace ui {
class LineRenderer;
}
}  // namespace engine

namespace orvo::kit {

struct RopeSegment {
  engine::Vec2 posNow{0, 0};
  engine::Vec2 posOld{0, 0};
};

class Rope : public engine::Behaviour {
 public:
  static constexpr int kRelaxationPasses = 50;
  static constexpr float kPull = 10.0f;  // units downward per step, scaled by the step once
  static constexpr float kMinDirection = 1e-5f;

  engine::Ref<engine::Transform> StartPoint;
  engine::Ref<engine::Transform> EndPoint;
  // Rest distance of neighbouring points; read at every step, so callers may change it while it runs.
  float ropeSegLen = 0.0f;
  // The number of points in the chain.
  int segmentLength = 35;
  float lineWidth = 0.1f;

  const std::vector<RopeSegment>& segments() const { return ropeSegments; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // One fixed step of `dt` seconds.
  void Simulate(float dt);

 private:
  void ApplyConstraint();
  bool Ready() const;

  engine::Ref<engine::ui::LineRenderer> lineRenderer;
  std::vector<RopeSegment> ropeSegments;
  bool warned_ = false;
};

}  // namespace orvo::kit
