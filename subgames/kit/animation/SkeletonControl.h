#pragma once
// Control of one skeleton of the skeletal runtime on the own object: play, queue, mix times, speed, stop,
// mirroring and animation length. SkeletonControl drives the UI graphic and keeps a keyed queue of
// animation names; WorldSkeletonControl drives the world-space renderer and has no queue.
//
// Every operation needs the skeleton taken at wake; without one it logs and does nothing (a length of 0).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
namespace anim {
class AnimationState;
class SkeletonComponent;
class SkeletonData;
}  // namespace anim
}  // namespace engine

namespace orvo::kit {

class SkeletonControlBase : public engine::Behaviour {
 public:
  // `weight` is the track. Replaces what the track plays (mixing from it by the mix table).
  void SkeletonPlay(int weight, const std::string& name, bool flag);
  // Queues behind what the track holds, with the runtime's rule for the delay; logs the entry now
  // current on track 0.
  void SkeletonAdd(int weight, const std::string& name, bool flag, float delay);
  // The mix table belongs to the skeleton data, so the time holds for every skeleton of that data.
  void SkeletonMix(const std::string& beforeName, const std::string& afterName, float time);
  void SkeletonSpeed(float speed);
  // Track 0 to the empty animation with mix time 0.
  void SkeletonStop();
  void SkeletonAnyPointPlay(int weight, const std::string& name, bool flag, float frames);
  // `model`'s local scale to (1, 1, 1) when `flag`, else (-1, 1, 1).
  void SkeletonRotat(bool flag, engine::SceneObject* model);
  // The own object's local scale to (-1, 1, 1) when `isLeft`, else (1, 1, 1).
  void SkeletonRotatBySkeleton(bool isLeft);
  // Seconds of the named animation in the skeleton data; the time scale is not applied.
  float GetSkeletonClipLength(const std::string& name);

  engine::anim::SkeletonComponent* skeleton() const;

 protected:
  // Finds the skeleton (of the variant's kind) and its data's mix table.
  void TakeSkeleton(engine::anim::SkeletonComponent* found);
  engine::anim::AnimationState* State(const char* operation);

 private:
  engine::Ref<engine::anim::SkeletonComponent> skeletonAnimation;
  std::shared_ptr<engine::anim::SkeletonData> animStateData;
};

class SkeletonControl : public SkeletonControlBase {
 public:
  static constexpr int kLoopPasses = 30;

  void Awake() override;

  // Keyed queue: names kept in the order their slots were first stored; storing under a used slot
  // replaces the name in place.
  void SkeletonAddDic(int location, const std::string& name);
  // Queues the stored names on track 0, one pass, or kLoopPasses passes when `flag`.
  void SkeletonPlayDic(bool flag);
  void showDic();
  void SkeletonClear();

  const std::vector<std::pair<int, std::string>>& playDic() const { return playDic_; }

 private:
  void QueuePass();
  std::vector<std::pair<int, std::string>> playDic_;
};

class WorldSkeletonControl : public SkeletonControlBase {
 public:
  void Awake() override;
};

}  // namespace orvo::kit
