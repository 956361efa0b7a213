#pragma once
// The small behaviours of the level templates: zones that change how the car drives, colliders that
// open and close, fades, sounds on contact, jump pads, water-worked dirt and switches, timelines that
// carry the frozen car, the fish eye, and the desk level's mirror images.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/anim/Timeline.h"
#include "engine/camera/RenderTexture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Texture2D.h"
#include "foundation/motion/ASyncSoundProvider.h"
#include "foundation/runtime/Job.h"
#include "subgames/pestcontrol/car/PestCarAttack.h"
#include "subgames/pestcontrol/car/PestCarTriggers.h"

namespace orvo::pestcontrol {

// While the car is inside, it drives at `_changePrec` of its speed; out again at full speed.
class SpeedChangeArea : public PestCarTrigger {
 public:
  float _changePrec = 1;
  void HandlePlayerStay(PestCar& car) override;
  void HandlePlayerExit(PestCar& car) override;
};

// The car inside loses its drive towards one side.
class PestCarStopCollider : public PestCarTrigger {
 public:
  PestCarLooseSpeedDirection _looseDirection = PestCarLooseSpeedDirection::Null;
  void HandlePlayerEnter(PestCar& car) override;
  void HandlePlayerExit(PestCar& car) override;
};

// Shrinks a target as the car goes from point 2 towards point 1.
class DistanceScaler : public PestCarTrigger {
 public:
  engine::Ref<engine::Transform> _point01, _point02, _scaleTarget;
  float _point01Scale = 1;
  float _point02Scale = 0.8f;
  engine::Ref<PestCar> _car;
  void HandlePlayerStay(PestCar& car) override;
  // The scale for a car at `at`.
  float GetCurrentScale(engine::Vec3 at) const;
};

// Fades a sprite to `EnterAlpha` while the car is inside and back to `OriginAlpha` when it leaves.
class AlphaChanger : public PestCarTrigger {
 public:
  static constexpr double kFade = 0.5;
  engine::Ref<engine::ui::SpriteRenderer> _alphaTarget;
  engine::Color OriginAlpha = engine::Color::White();
  engine::Color EnterAlpha = engine::Color::White();
  bool _isIn = false;
  void OnEnable() override;
  void HandlePlayerEnter(PestCar& car) override;
  void HandlePlayerExit(PestCar& car) override;

 private:
  void FadeTo(engine::Color from, engine::Color to);
};

// Each entry of the car swaps which of two collider sets is on; the single one shuts for good.
class PestCarTriggerColliderChange : public PestCarTrigger {
 public:
  std::vector<engine::Ref<engine::physics::Collider2D>> CloseCollider2ds, OpenCollider2ds;
  engine::Ref<engine::physics::Collider2D> CloseCollider2d;
  bool _isTrigger = false;
  void HandlePlayerEnter(PestCar& car) override;
};

// The car entering fires a trigger of an animator.
class PestCarTriggerPlayAnim : public PestCarTrigger {
 public:
  std::string TriggerName;
  engine::Ref<engine::anim::Animator> _animator;
  void HandlePlayerEnter(PestCar& car) override;
};

// A turning point of the road that needs nothing done.
class PestCarTurn : public PestCarTrigger {};

// A cup that wobbles and clinks when the car hits it.
class FishCup : public PestCarCollision {
 public:
  engine::Ref<engine::anim::Animator> _animator;
  void OnEnable() override;
  void HandlePlayerEnter(PestCar& car) override;
};

// A jump pad good for `_jumpTime` jumps per level.
class JumpLand : public PestCarCollision {
 public:
  float _jumpSpeed = 5;
  int _jumpTime = 1;
  void HandlePlayerEnter(PestCar& car) override;
};

class PestCarCollisionPlayAudio : public PestCarCollision {
 public:
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _soundProvider;
  void HandlePlayerEnter(PestCar& car) override;
};

class PestCarCollisionPlaySkeleton : public PestCarCollision {
 public:
  std::string _animName;
  engine::Ref<engine::anim::SkeletonAnimation> _animation;
  void HandlePlayerEnter(PestCar& car) override;
};

// Dirt the spray washes off in `_clearNeedTime` hits.
class AlphaChangeByWater : public engine::Behaviour, public IWaterTrigger {
 public:
  static constexpr double kFade = 0.3;
  float _clearNeedTime = 3;
  engine::Ref<engine::ui::SpriteRenderer> _renderer;
  float _currentTime = 0;
  bool IsMaxTime() const { return _currentTime >= _clearNeedTime; }
  engine::Color GetCurrentColor() const;
  void WaterTrigger() override;
};

// A switch the spray turns a quarter per hit; the `_triggerTime`th hit starts its timeline.
class WaterSwitch : public engine::Behaviour, public IWaterTrigger {
 public:
  float _rotateTime = 0.5f;
  float _triggerTime = 3;
  engine::Ref<engine::Transform> _switchTransform;
  engine::Ref<engine::anim::Timeline> _playable;
  float _currentTime = 0;
  bool IsMaxTime() const { return _currentTime >= _triggerTime; }
  void TriggerRotate();
  void WaterTrigger() override;
};

class TimelineWater : public engine::Behaviour, public IWaterTrigger {
 public:
  engine::Ref<engine::anim::Timeline> _playable;
  void WaterTrigger() override;
};

// Freezes the car that enters onto a point that its timeline carries, and frees it when the timeline
// ends; once per level.
class TimelineTrigger : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  engine::Ref<PestCar> _car;
  engine::Ref<engine::anim::Timeline> _playable;
  engine::Ref<engine::physics::Collider2D> _collider;
  engine::Ref<engine::Transform> _carFreezePoint;
  bool _hasTrigger = false;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void Update() override;
  void TriggerWork(PestCar& car);
  void StopWork(PestCar& car);
};

// Clacks when something other than the car lands on it, from 1 s after it appears.
class Seesaw : public engine::Behaviour, public engine::physics::ICollisionEnter2D {
 public:
  static constexpr float kWakeDelay = 1;
  bool _isWorking = false;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const engine::physics::Collision2D& collision) override;

 private:
  std::optional<Dox44::Utils::Job> _wake;
};

// A pupil on the lower half of a circle around the eye, looking at whatever entered last.
class FishEye : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  float _limitMoveRadius = 2;
  engine::Ref<engine::Transform> _moveEyeTransform;
  engine::Ref<engine::Transform> _followTarget;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void Update() override;
  // Where the pupil goes for a target at `target`.
  engine::Vec3 PupilFor(engine::Vec3 target) const;
};

// An object mirrored through a point: its position is the source's reflected through the mirror's.
class MirrorCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> objSrc, Mirror, Cam;
  bool bUseMirror = true;
  bool bUseLog = false;
  engine::Vec3 MirrorPos{0, 0, 0}, MirrorRot{0, 1, 0};
  void Start() override;
  void Update() override;
  static engine::Vec3 ProjectPointOntoPlane(engine::Vec3 point, engine::Vec3 planePoint, engine::Vec3 planeNormal);
  static engine::Quat ProjectReflectRt(const engine::Transform& target, engine::Vec3 planeNormal);
};

// A live picture of what a mirror camera sees, shown and moved by where the car is on the desk.
class RenderTextureToSprite : public engine::Behaviour {
 public:
  std::shared_ptr<engine::RenderTexture> renderTexture;
  engine::Ref<engine::ui::SpriteRenderer> spriteRenderer;
  int type = 0;
  std::shared_ptr<engine::ui::Texture2D> texture;
  bool bNeedUpdate = false;
  int renderInterval = 1;
  int conversions = 0;  // read-backs done, for the tests and the log

  void Start() override;
  void Update() override;
  void ConvertRenderTextureToSprite();

 private:
  void ShowOwn(bool shown);
};

}  // namespace orvo::pestcontrol
