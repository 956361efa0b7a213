#pragma once
// The legacy Animation component: named clips, a default clip played automatically when enabled, play
// by name, stop, clip length and speed, advanced in frame phase 6 on its object's subtree.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Object.h"

namespace engine::anim {

class Animation;

// A live view of one named clip of an Animation, kept and polled across frames: the clip's time and
// normalised time (time / length; past 1 while a looping clip keeps running) while it is the playing
// clip, 0 otherwise (a Once clip that ended is back at 0). Tests false while the component is gone or has
// no clip of that name.
class AnimationClipState {
 public:
  AnimationClipState() = default;
  AnimationClipState(Animation& owner, std::string name);

  explicit operator bool() const;
  const std::string& name() const { return name_; }
  float length() const;
  float time() const;
  float normalizedTime() const;
  bool isPlaying() const;

 private:
  Ref<Animation> owner_;
  std::string name_;
};

class Animation : public AnimatedBehaviour {
 public:
  // Catalogue fields: "clip" (the default), "clips", "playAutomatically", "speed".
  std::shared_ptr<AnimationClipAsset> clip;
  std::vector<std::shared_ptr<AnimationClipAsset>> clips;
  bool playAutomatically = true;
  float speed = 1;

  void AddClip(std::shared_ptr<AnimationClipAsset> asset, std::string name = {});
  void RemoveClip(std::string_view name);
  int clipCount();
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  void Stop(std::string_view name);
  bool isPlaying() const { return player_.IsPlaying(); }
  bool IsPlaying(std::string_view name) const { return player_.IsPlaying(name); }
  // Puts the named clip at `time` (clamped to the clip), samples it on the object at once and stops
  // playing, so that the object holds that frame. False (nothing changes) for an unknown name.
  bool SampleAndStop(std::string_view name, float time);
  float GetClipLength(std::string_view name);
  bool HasClip(std::string_view name);
  // The state of the named clip (see AnimationClipState); it tests false for an unknown name.
  AnimationClipState GetState(std::string_view name);
  AnimationClipState operator[](std::string_view name) { return GetState(name); }
  const std::string& currentClip() const { return player_.currentClip(); }
  float time() const { return player_.time(); }

  void Awake() override;
  void OnEnable() override;
  void Animate(float dt) override;

  void BoundPlay(std::string name) { Play(std::string_view(name)); }

 private:
  void Gather();

  AnimationPlayer player_;
  ObjectAnimationBinder binder_;
  bool gathered_ = false;
};

}  // namespace engine::anim
