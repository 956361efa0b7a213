#pragma once
// The racer's track: the scrolling road with its speed ratios, the lane arrows shown at the start, and
// the finish sensor ahead of the vehicle.
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision2D.h"
#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

class BgSceneControl : public Singleton<BgSceneControl> {
 public:
  static constexpr std::string_view kTypeName = "BgSceneControl";
  static constexpr float kFastRatio = 1.4f;
  static constexpr float kSlowRatio = 0.6f;
  static constexpr float kPitRatio = 0.5f;
  static constexpr float kRatioSeconds = 1.0f;

  int speed = 50;
  float speedRatio = 1;
  bool gameStart = false;
  engine::Ref<engine::SceneObject> distantView;

  void Update() override;

  void SetGameStart() { gameStart = true; }
  void SetGameEnd() { gameStart = false; }
  void setspeedRatioFast() { SetRatioForASecond(kFastRatio); }
  void setspeedRatioSlow() { SetRatioForASecond(kSlowRatio); }
  void setspeedRatio05() { SetRatioForASecond(kPitRatio); }
  void setspeedRatio1() { speedRatio = 1; }
  void setMoveSpeed(int value) { speed = value; }

 private:
  // Each change schedules its own return; an earlier return is not cancelled, so a newer change can end
  // early.
  void SetRatioForASecond(float ratio);
};

class ArrowControl : public Singleton<ArrowControl> {
 public:
  static constexpr std::string_view kTypeName = "ArrowControl";
  static constexpr double kShownSeconds = 5.0;

  engine::Ref<engine::SceneObject> arrowUp;
  engine::Ref<engine::SceneObject> arrowDown;
  engine::Ref<engine::anim::Animation> arrowUpAni;
  engine::Ref<engine::anim::Animation> arrowDownAni;
  bool gameStart = false;
  bool ToPlayArrowAni = false;

  void Update() override;

  void SetGamestart() {
    gameStart = true;
    ToPlayArrowAni = true;
  }
  void PlayArrowAni();
  void StopArrowAni();
  void DisableArrow();
};

class CheckEndLine : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
};

}  // namespace orvo::excavator
