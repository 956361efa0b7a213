#pragma once
// Colour over a 0..1 parameter from separate colour and alpha keys.
#include <vector>

#include "engine/math/Math.h"

namespace engine::anim {

// Blend interpolates between neighbouring keys; Fixed holds each key's value up to and including its time.
enum class GradientMode { Blend, Fixed };

struct GradientColorKey {
  Color color;  // alpha ignored
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode = GradientMode::Blend);

  // Keys are kept sorted by time. No colour keys: white; no alpha keys: opaque.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  GradientMode mode = GradientMode::Blend;

  // t is clamped to [0, 1].
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine::anim
