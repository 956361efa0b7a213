/*
 * Stores animations, skin names and mix times, looked up by name. Names are unique within each
 * list, and both lists keep insertion order.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>

namespace engine::anim {

void SkeletonData::AddAnimation(SkeletonAnimationData animation) {
  std::stable_sort(animation.events.begin(), animation.events.end(),
                   [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
  for (auto& a : animations_) {
    if (a.name == animation.name) {
      // Replacing in place keeps the animation's position in the list; appending below may move
      // the vector and invalidate pointers from FindAnimation.
      a = std::move(animation);
      return;
    }
  }
  animations_.push_back(std::move(animation));
}

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

void SkeletonData::AddSkin(std::string name) {
  if (!HasSkin(name)) skins_.push_back(std::move(name));
}

bool SkeletonData::HasSkin(std::string_view name) const {
  return std::find(skins_.begin(), skins_.end(), name) != skins_.end();
}

void SkeletonData::SetMix(std::string_view from, std::string_view to, float duration) {
  // The key is ordered, so walk to run says nothing about run to walk; setting a pair again
  // overwrites it.
  mixes_[{std::string(from), std::string(to)}] = duration;
}

float SkeletonData::GetMix(std::string_view from, std::string_view to) const {
  auto it = mixes_.find(std::pair<std::string, std::string>(from, to));
  return it != mixes_.end() ? it->second : defaultMix;
}

}  // namespace engine::anim
