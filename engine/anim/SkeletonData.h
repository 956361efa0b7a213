#pragma once
// Skeleton data stand-in: named animations with durations and events, skin names and the mix table.
// Shared by every skeleton and animation state made from it, so a mix set here is seen by all of them.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::anim {

struct SkeletonEvent {
  std::string name;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;
  std::vector<SkeletonEvent> events;  // sorted by time
};

class SkeletonData {
 public:
  std::string name;

  // Replaces an animation of the same name; sorts its events.
  void AddAnimation(SkeletonAnimationData animation);
  const SkeletonAnimationData* FindAnimation(std::string_view name) const;
  const std::vector<SkeletonAnimationData>& animations() const { return animations_; }

  void AddSkin(std::string name);
  bool HasSkin(std::string_view name) const;
  const std::vector<std::string>& skins() const { return skins_; }

  // Mix (cross-fade) seconds when `to` replaces `from`; pairs without an entry use defaultMix.
  void SetMix(std::string_view from, std::string_view to, float duration);
  float GetMix(std::string_view from, std::string_view to) const;
  float defaultMix = 0;

 private:
  std::vector<SkeletonAnimationData> animations_;
  std::vector<std::string> skins_;
  std::map<std::pair<std::string, std::string>, float, std::less<>> mixes_;
};

}  // namespace engine::anim
