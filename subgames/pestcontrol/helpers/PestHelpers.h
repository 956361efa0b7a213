#pragma once
// Small helpers of the sub-game's scene: the saver of the key-value store, a time-scale switch, random
// start delays and floating motion for decoration, a background tiler for building levels, and the
// example component of the sub-game template.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "foundation/runtime/BehaviourSingleton.h"

namespace orvo::pestcontrol {

// Saves the store at most every 15 s of play, and at once on pause and quit; sends no online notices.
class OfflineTimeManager : public Dox44::Utils::BehaviourSingleton<OfflineTimeManager> {
 public:
  float _saveStorageTick = 0;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  // Leaving the sub-game for the hub ends the scene: what the child chose just before is kept too.
  void OnDestroy() override;
};

class TimeManagerAgent : public Dox44::Utils::BehaviourSingleton<TimeManagerAgent> {
 public:
  void GameToPauseSpeed();
  void GameToNormalSpeed();
  void GameToADPauseSpeed();
  void GameToX2Speed();
};

// Holds back the first other behaviour of its object for a random time after the start.
class BehaviourRandomEnbale : public engine::Behaviour {
 public:
  engine::Vec2 _randomRange{0, 1};
  engine::Ref<engine::Behaviour> _behaviour;
  engine::Routine StartAsRoutine() override;
};

// Floats its object about its rest position along a curve played back and forth.
class ObjectFloaterRandom : public engine::Behaviour {
 public:
  engine::anim::AnimationCurve Curve;
  engine::Vec3 Speed{0, 0, 0};
  float _randomRange = 1;
  float _offset = 0;
  float _currentEva = 0;
  engine::Vec3 _originalPos{0, 0, 0};
  engine::Ref<engine::Transform> _transform;

  void ResetOriginalPosition();
  void Start() override;
  void Update() override;
};

// Lays the background sprites out in rows of `_colCount` tiles of `_lengthUnit` world units.
class BGInstaller : public engine::Behaviour {
 public:
  float _lengthUnit = 10.24f;
  int _colCount = 0;
  std::vector<std::shared_ptr<engine::ui::Sprite>> _listSprites;
  void Install();
};

// The sub-game template's example: loads a demo template and offers a rewarded advert.
class SubTemplateExample : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> _btnShowRewardAD;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowRewardAd();
  int _listener = 0;
};

}  // namespace orvo::pestcontrol
