#pragma once
// Chapter 14: clearing the sheep and the rabbit off the line at the tunnel. The child drags each animal
// first through one side zone and then into the zone of the other side without crossing the error zone
// between them; a right drag puts the animal in its safe place, a wrong one shows a warning and the
// animal goes back. The horn changes the animals' look while it sounds; the light switches on and off.
// While the child does nothing the task voice and the bubbles come back. 3 s after the second rescue the
// chapter completes.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"
#include "subgames/train/shell/TdDragItem.h"
#include "subgames/train/shell/TdTwoLooks.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim
namespace engine::physics {
class BoxCollider2D;
}  // namespace engine::physics
namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui

namespace orvo::train {

class Chapter14LevelPlay;

enum class EAnimalType : int32_t { Sheep = 0, Rabbit = 1 };
enum class EColliderType : int32_t { Left = 0, Right = 1, Error = 2 };

class Chapter14MainUI : public TdChapterPageOf<Chapter14CompleteEvent> {
 public:
  Chapter14MainUI() : TdChapterPageOf(14, "mask") {}
  Chapter14LevelPlay* Play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
  void OnChapterClosed() override;
};

// A zone the animals are dragged through; the error zone takes part in contacts only while shown.
class Chapter14ColliderItem : public engine::Behaviour {
 public:
  EColliderType type = EColliderType::Left;

  void Awake() override { sceneObject()->SetActive(type != EColliderType::Error); }
};

// An animal's picture: its common look and its look while the horn sounds.
class Chapter14ResponseItem : public TdTwoLooks {};

class Chapter14LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kBeforeBubbles = 3.0;
  static constexpr float kIdleSeconds = 5.0f;
  static constexpr double kHornLookAfter = 0.1;
  static constexpr double kEndAfter = 3.0;
  static constexpr const char* kBubbleAnim = "BubbleAnim";

  engine::Ref<engine::ui::Button> voiceBtn;
  engine::Ref<engine::ui::Button> lightBtn;
  engine::Ref<engine::SceneObject> lightEff;
  std::vector<engine::Ref<Chapter14ResponseItem>> animals;
  bool isLightOpened = false;
  bool isPlaySound = false;
  std::vector<engine::Ref<Chapter14ColliderItem>> colliderItem;
  engine::Ref<engine::SceneObject> errorImg;
  engine::Ref<engine::SceneObject> correctRabbit;
  engine::Ref<engine::SceneObject> correctSheep;
  int CompleteCount = 0;
  engine::Ref<engine::physics::BoxCollider2D> sheepCollider;
  engine::Ref<engine::physics::BoxCollider2D> rabbititCollider;
  engine::Ref<engine::anim::Animator> sheepBubbleAnim;
  engine::Ref<engine::anim::Animator> rabbitBubbleAnim;

  // The first zone and the target zone of each animal.
  static EColliderType FirstZone(EAnimalType animal);
  static EColliderType TargetZone(EAnimalType animal);

  void GameStart();
  void SetTrigger(EColliderType type, bool isOpen);
  Chapter14ColliderItem* GetColliderPos(EColliderType type) const;
  void SetAnimalColliderShow(bool active, bool isAll);
  void SetBubbleActive(EAnimalType animal, bool active);
  void PlayBubbleAnim();
  void SetComplete(EAnimalType animal);
  void SetItemState(bool isShowCommonState);
  void ReStartTimer();
  void ClearTimer();
  void OnClickLightBtn();
  void OnClickVoiceBtn();
  engine::Routine IntroducePlay();
  engine::Routine SetErrorEff();
  engine::Routine WaitEnd();
  engine::Routine PlaySheepVoice();
  engine::Routine PlayVoice();
};

// An animal the child drags; its own contact rule follows the zones of its route.
class Chapter14DragItem : public TdDragItemBase {
 public:
  EAnimalType type = EAnimalType::Sheep;
  engine::Ref<Chapter14LevelPlay> play;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<Chapter14ColliderItem> Posobj;
  engine::Ref<Chapter14ColliderItem> TriggrtObj;
  EColliderType _curCorrectCollider = EColliderType::Left;
  bool isPassError = false;
  int triggerCount = 0;

  void Start() override;
  // The zone recorded when the target was reached, when it is the expected one.
  Chapter14ColliderItem* CheckEquals() const;
  engine::Routine PlayCompleteEffect();

 protected:
  void OnDragBegan() override;
  void OnDropped() override;
  void Touch(engine::physics::Collider2D* other) override;
  void Untouch(engine::physics::Collider2D*) override {}

 private:
  bool dragging_ = false;
};

}  // namespace orvo::train
