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

namespace engine::anim {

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
  float GetClipLength(std::string_view name);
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
