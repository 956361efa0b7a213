#pragma once
// Moves a point along waypoints at constant speed, straight or on a Catmull-Rom curve through them.
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

enum class PathType { Linear, CatmullRom };

class PathTween : public Tween {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(Vec3)>;

  // The path starts at the value when the tween starts. `resolution` is the number of samples per
  // curved segment used to measure it. Relative waypoints are offsets from the start.
  PathTween(Getter getter, Setter setter, std::vector<Vec3> waypoints, double duration, PathType type,
            int resolution);

  // Valid once started: total length, and the point at a fraction (0..1) of that length.
  float Length() const { return length_; }
  Vec3 PointAt(float fraction) const;

 protected:
  void OnStartup() override;
  void Apply(float eased, int increments) override;

 private:
  struct Sample {
    float length;  // along the path up to here
    float u;       // segment index plus the parameter inside the segment
  };
  Vec3 Evaluate(float u) const;

  Getter getter_;
  Setter setter_;
  std::vector<Vec3> waypoints_;
  PathType type_;
  int resolution_;
  std::vector<Vec3> points_;  // start then waypoints
  std::vector<Sample> samples_;
  float length_ = 0.0f;
};

}  // namespace engine::tween
