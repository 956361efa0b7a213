#pragma once
// The excavator the child built, in two pieces that outlive the chapters: the rig (arm and bucket, moved
// along fixed paths by the chapters) and the player bar's green lever that makes it work.
#include <array>
#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::tween {
class Sequence;
}
namespace engine::ui {
class Button;
}

namespace orvo::excavator {

// Fixed world places of the rig (z always 0).
struct PlayerPos {
  static constexpr engine::Vec3 OgPos{8.95f, 6.68f, 0};
  static constexpr std::array<engine::Vec3, 4> DigStartPo{
      {{11.7f, -2.63f, 0}, {7.64f, -2.63f, 0}, {2.44f, -2.63f, 0}, {-3.8f, -2.63f, 0}}};
  static constexpr std::array<engine::Vec3, 4> DigEndPos{
      {{10.31f, -2.63f, 0}, {5.7f, -2.63f, 0}, {-0.5f, -2.63f, 0}, {-9.24f, -2.63f, 0}}};
  static constexpr engine::Vec3 DropPos{-6.22f, 3.91f, 0};
  static constexpr engine::Vec3 DropRotation{0, 0, -15};
};

// The straight-line distance between two world points.
float Distance(engine::Vec3 a, engine::Vec3 b);

class Player : public Singleton<Player> {
 public:
  static constexpr std::string_view kTypeName = "Player";
  using Action = std::function<void()>;
  static constexpr const char* kArmMoveSound = "【公共音效】挖掘机手臂移动、挖土音效_sound";
  static constexpr float kArmMoveVolume = 0.35f;
  // How high a dig lifts the bucket out of the ground before it swings to the drop.
  static constexpr float kDigLiftY = 0.79f;

  // The rope under the bucket, shown only while the rig carries something.
  engine::Ref<engine::SceneObject> Rope;
  engine::Ref<engine::audio::AudioSource> _armMoveAudioSource;
  // [0] the bucket, [1] its load (shown through its colour's alpha).
  std::array<engine::Ref<engine::SceneObject>, 2> Shovels;
  engine::tween::TweenHandle _digSeq;

  // Only moves the rig home: it does not register itself, the first look-up finds it.
  void Awake() override;

  void Init();
  void PlayArmMoveAudio();
  void StopArmMoveAudio();
  engine::tween::Tween& ReturnOgPos(float time, Action endCallback);
  void ReturnOgRotation();
  void ReturnOgParent();
  void SetParent(engine::Transform* trans);
  void SetRotation(engine::Vec3 euler);
  void ReturnShovelLayer();
  void SetShovelLayer();
  engine::tween::Sequence& MoveToAim(engine::Vec3 endPos, float time, Action beginCallback, Action endCallback);
  // One scoop: to the start, scrape to the end, up, over to the drop, empty, home.
  engine::tween::Sequence& DigHole(engine::Vec3 startPos, engine::Vec3 endPos, engine::Vec3 dropPos, float toStarttime,
                                   float toEndTime, float toDroptime, engine::SceneObject* hole, Action midCallback,
                                   Action endCallback, Action callbackDropDust);
  // Carries catchObj to aimObj on the rope; ropeSwitch shows (true) or hides the rope, by default the
  // rig's own.
  // The bucket instance's first child is the bucket (holding the rope first), its second the load.
  void TakeBucket(engine::SceneObject* bucket);
  void CatchBucket(engine::SceneObject* catchObj, engine::SceneObject* aimObj, Action endCallback,
                   std::function<void(bool)> ropeSwitch = {});

 private:
  engine::SceneObject* Bucket() const;
  void SetLoadAlpha(float alpha);
  void SetDrawOrder(size_t shovel, int order);
};

// The green lever of the player bar on show.
class ControlButton : public Singleton<ControlButton> {
 public:
  static constexpr std::string_view kTypeName = "ControlButton";
  using Action = std::function<void()>;
  engine::Ref<engine::ui::Button> GreenBtn;

  engine::Vec3 GreenBtnPos() const;
  // The lever's place is the bar's: writing it changes nothing.
  void SetGreenBtnPos(engine::Vec3) {}
  void EnGreenBtn();
  void DisGreenBtn();
  void GreenBtnEvent(Action action);
  void CleanGreenBtnEvent();
};

}  // namespace orvo::excavator
