/*
 * Hashes names and searches the controller's data with linear scans.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine::anim {

// Unsigned arithmetic lets the multiplication wrap; the final cast may give a negative number.
int StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// States using clips A, B, A yield [A, B]; states without a clip add nothing.
std::vector<std::string> AnimatorController::ClipReferences() const {
  std::vector<std::string> out;
  for (const auto& layer : layers)
    for (const auto& state : layer.states)
      if (!state.clip.empty() && std::find(out.begin(), out.end(), state.clip) == out.end())
        out.push_back(state.clip);
  return out;
}

}  // namespace engine::anim
