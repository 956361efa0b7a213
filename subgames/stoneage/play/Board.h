#pragma once
// The parts of the two-player board: the ring of cells with the marker that walks a move and the die's
// roll, the reward window that hands an animal to a counter, the counters, the die button's pulse, a star
// burst and an object that hides itself a while after it is shown.
#include <memory>
#include <vector>

#include "engine/anim/SkeletonComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/kernel/IEventManager.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/stoneage/models/PVPDataModel.h"

namespace orvo::stoneage {

class PVPCellItem : public engine::Behaviour {
 public:
  int Step = 0;  // the cell's index on the track
  EPVPCellType CellType = EPVPCellType::Chicken;
};

class PVPGlobalControl : public engine::Behaviour {
 public:
  static constexpr double kRollSeconds = 1.333;
  static constexpr double kStepSeconds = 1.0;
  static constexpr double kArrivalSeconds = 1.0;

  std::vector<engine::Ref<PVPCellItem>> mCellItems;  // in walking order
  engine::Color mPlayer1MoveItemColor = engine::Color::White();
  engine::Color mPlayer2MoveItemColor = engine::Color::White();
  engine::Ref<engine::ui::Image> mPlayerMoveItem;
  engine::Ref<engine::anim::SkeletonGraphic> mPlayerMoveEndSkeleton;
  engine::Ref<engine::anim::SkeletonGraphic> rollRet;
  std::shared_ptr<engine::audio::AudioClip> rollAudio, moveAudio, moveEndAudio;

  // The cell at `playerStep`, taken round the ring; none on an empty track or a negative position.
  PVPCellItem* GetTargetCell(int playerStep) const;
  // The cells from `start` to `end` in walking order, both included, over the end of the ring.
  std::vector<PVPCellItem*> GetCellRange(const PVPCellItem* start, const PVPCellItem* end) const;
  // Both end when this component goes.
  engine::RoutineHandle PlayRollAnimation(int mPlayerID, int randomStep);
  engine::RoutineHandle GlobalMoveTween(int mPlayerID, PVPCellItem* sourceCell, PVPCellItem* targetCell);
  void OnDestroy() override;

 private:
  int IndexOf(const PVPCellItem* cell) const;
  engine::Routine Roll(int mPlayerID, int randomStep);
  engine::Routine Walk(int mPlayerID, engine::Ref<PVPCellItem> sourceCell, engine::Ref<PVPCellItem> targetCell);
  engine::tween::TweenHandle markerTween_;
};

class RewardWindow : public engine::Behaviour {
 public:
  static constexpr double kGrowSeconds = 1.0;
  static constexpr double kShowSeconds = 3.0;
  static constexpr double kFlySeconds = 0.5;
  static constexpr double kLandSeconds = 0.4;
  static constexpr double kPulseSeconds = 0.2;

  engine::Ref<kit::SkeletonControl> mSkeletonControl;
  engine::Ref<engine::SceneObject> Ji, yang, Zhu, Niu;
  engine::Ref<engine::Transform> Ani;
  engine::Ref<PVPCellItem> mTargetCell;
  engine::Ref<engine::Transform> mTargetTransform;

  void InitRewardWindow(PVPCellItem* targetCell, engine::Transform* playerAnim);
  // Its waits run on even when the window goes, so the board's turn never hangs on it.
  engine::Task<> GlobalMoveTween();
};

class PVPAnimalItem : public engine::Behaviour {
 public:
  static constexpr double kBurstSeconds = 1.5;

  engine::Ref<engine::ui::Text> cnt;
  engine::Ref<engine::SceneObject> cntObj;
  int id = 101;
  int mPlayerID = 1;
  engine::Ref<kit::SkeletonControl> StarSkeleton;

  void Start() override;
  void OnDestroy() override;
  void UpdateCnt();
  void HandleChange(OrvoFramework::EventHandlerBase&) { UpdateCnt(); }
  // Two bursts, 3 s in all.
  engine::RoutineHandle StarShow();

 private:
  OrvoFramework::EventObjectCallback onChange_;
};

class PVPDiceTween : public engine::Behaviour {
 public:
  static constexpr float kHigh = 1.2f;
  static constexpr float kLow = 0.8f;
  static constexpr double kHalfBeat = 0.5;

  engine::tween::TweenHandle scaleTween;
  void StartAnimation();
  void StopAnimation();
  void OnDestroy() override { scaleTween.Kill(); }
};

class StarAnimation : public engine::Behaviour {
 public:
  engine::Ref<kit::SkeletonControl> StarSkeleton;
  engine::RoutineHandle StarShow();
};

class AutoDisable : public engine::Behaviour {
 public:
  static constexpr double kSeconds = 4.0;
  void OnEnable() override;

 private:
  engine::Routine HideLater();
};

}  // namespace orvo::stoneage
