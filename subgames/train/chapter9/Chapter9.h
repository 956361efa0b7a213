#pragma once
// Chapter 9: passengers back behind the safety line. Three passengers, drawn anew each opening, stand
// in danger at the platform edge; the child drags each back to its own safe place. The third saved
// passenger satisfies the station master, and 2 s later the chapter completes. The crowd's noise runs
// from the end of the opening until the page closes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"
#include "subgames/train/shell/TdDragItem.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim
namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace orvo::train {

class Chapter9LevelPlay;

class Chapter9MainUI : public TdChapterPageOf<Chapter9CompleteEvent> {
 public:
  Chapter9MainUI() : TdChapterPageOf(9, "mask") {}
  engine::Ref<engine::anim::Animator> lineAnim;
  Chapter9LevelPlay* Play() const;

 protected:
  void ResolveNodes() override;
  void StartPlay() override;
  engine::Routine StartGame() override;
  void OnChapterClosed() override;
};

// A passenger standing safely.
class Chapter9ResponseItem : public engine::Behaviour {
 public:
  int index = 0;
};

// A passenger's safe place.
class Chapter9TriggerCtrl : public engine::Behaviour {
 public:
  engine::Ref<Chapter9LevelPlay> play;

  void PlayDragResultRet(bool isSucc, int index);
  engine::Routine PlayCompleteEffect(bool isSucc);
};

class Chapter9LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr int kPassengers = 3;
  static constexpr double kEffectSeconds = 1.0;
  static constexpr double kEndAfter = 2.0;

  std::vector<engine::Ref<Chapter9ResponseItem>> items;
  std::vector<engine::Ref<class Chapter9DragItem>> dragItems;
  engine::Ref<engine::ui::Button> ZhanZhangBtn;
  engine::Ref<engine::SceneObject> ZZState1;
  engine::Ref<engine::SceneObject> ZZState2;
  std::vector<engine::Ref<engine::SceneObject>> effNodes;
  std::vector<engine::Ref<Chapter9ResponseItem>> randomList;
  int _totalCounts = kPassengers;
  int _curCounts = 0;

  void GameStart();
  void SetDragSucc(int index);
  void SetZZState(bool active);
  void SetEffNode(int index);
  engine::Routine PlayEff(int index);
  engine::Routine GameEnd();
  engine::Routine PlayShaoZiVoice();
};

// An endangered passenger; its Posobj is its own safe place.
class Chapter9DragItem : public TdSingleDragItem<Chapter9TriggerCtrl> {
 public:
  int index = 0;

 protected:
  void OnDropped() override;
};

}  // namespace orvo::train
