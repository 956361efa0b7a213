/*
 * Simulates a hanging rope as a chain of points in the x-y plane and draws it through a line
 * renderer. Start lays out the chain, FixedUpdate moves it and then restores the link lengths, and
 * Update copies the current points to the renderer. Each point stores its present and previous
 * position, and their difference serves as its velocity.
 */
#include "subgames/kit/rope/Rope.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"
#include "engine/ui/LineRenderer.h"

namespace orvo::kit {

namespace {

engine::Vec2 Flat(const engine::Transform& t) {
  const engine::Vec3 p = t.position();
  return {p.x, p.y};
}

}  // namespace

void Rope::Start() {
  lineRenderer = GetComponent<engine::ui::LineRenderer>();
  ropeSegments.clear();
  auto* start = StartPoint.get();
  if (!start || segmentLength < 1) {
    engine::Log::Warning("Rope on '" + objectName() + "' needs a StartPoint, an EndPoint and at least one point");
    // The chain stays empty, so Ready stops the simulation and Update draws no points.
    return;
  }
  const engine::Vec2 p = Flat(*start);
  ropeSegments.reserve(static_cast<size_t>(segmentLength));
  for (int i = 0; i < segmentLength; ++i) {
    // Points hang straight down: with y = 2 and a link length of 0.25 they start at 2, 1.75, 1.5.
    // Equal old and new positions mean that they start at rest.
    const engine::Vec2 at(p.x, p.y - static_cast<float>(i) * ropeSegLen);
    ropeSegments.push_back({at, at});
  }
}

// The chain keeps the size it was built with; a missing end transform stops the rope where it is.
bool Rope::Ready() const { return !ropeSegments.empty() && StartPoint && EndPoint; }

void Rope::Update() {
  auto* line = lineRenderer.get();
  if (!line) {
    if (!warned_) engine::Log::Warning("Rope on '" + objectName() + "' has no line renderer");
    warned_ = true;
    return;
  }
  line->startWidth = lineWidth;
  line->endWidth = lineWidth;
  std::vector<engine::Vec3> positions;
  positions.reserve(ropeSegments.size());
  for (const auto& s : ropeSegments) positions.emplace_back(s.posNow.x, s.posNow.y, 0.0f);
  line->SetPositionCount(static_cast<int>(positions.size()));
  line->SetPositions(std::move(positions));
}

void Rope::FixedUpdate() { Simulate(engine::Time::fixedDeltaTime()); }

void Rope::Simulate(float dt) {
  if (!Ready()) return;
  const engine::Vec2 pull(0.0f, -kPull * dt);
  for (size_t i = 1; i < ropeSegments.size(); ++i) {
    RopeSegment& s = ropeSegments[i];
    // This is a distance per step, not per second, so it is added below without dt; changing the
    // fixed step changes how the rope moves.
    const engine::Vec2 velocity = s.posNow - s.posOld;
    s.posOld = s.posNow;
    s.posNow += velocity + pull;
  }
  // Correcting one link disturbs its neighbour, so repeated passes bring the lengths closer
  // together.
  for (int pass = 0; pass < kRelaxationPasses; ++pass) ApplyConstraint();
}

void Rope::ApplyConstraint() {
  // Pinning is repeated in each pass because correcting the last link can move the end point off
  // its transform.
  ropeSegments.front().posNow = Flat(*StartPoint);
  ropeSegments.back().posNow = Flat(*EndPoint);
  for (size_t i = 0; i + 1 < ropeSegments.size(); ++i) {
    RopeSegment& a = ropeSegments[i];
    RopeSegment& b = ropeSegments[i + 1];
    const engine::Vec2 d = a.posNow - b.posNow;
    const float dist = glm::length(d);
    const float error = std::fabs(dist - ropeSegLen);
    engine::Vec2 dir(0.0f);
    if (dist > ropeSegLen) {
      // Points that nearly coincide give no usable direction; dir then stays zero, which avoids
      // the division and leaves the link alone for this pass.
      if (dist > kMinDirection) dir = d / dist;
    } else if (dist < ropeSegLen) {
      const engine::Vec2 back = b.posNow - a.posNow;
      const float len = glm::length(back);
      if (len > kMinDirection) dir = back / len;
    }
    const engine::Vec2 change = dir * error;
    // Inner links share the correction. With a length of 0.25 and points at y 0 and -0.45, the
    // error is 0.2, so they move to -0.1 and -0.35. In the first link only the second point moves,
    // which keeps the start pinned.
    if (i > 0) {
      a.posNow -= change * 0.5f;
      b.posNow += change * 0.5f;
    } else {
      b.posNow += change;
    }
  }
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::Rope, "Rope") {
  t.Module(std::string(orvo::kit::kKitModule));
  using orvo::kit::Rope;
  t.Base<engine::Behaviour>();
  // Only the settings are registered as fields; Start finds the renderer and builds the points
  // itself.
  t.Field("StartPoint", &Rope::StartPoint);
  t.Field("EndPoint", &Rope::EndPoint);
  t.Field("ropeSegLen", &Rope::ropeSegLen);
  t.Field("segmentLength", &Rope::segmentLength);
  t.Field("lineWidth", &Rope::lineWidth);
}
