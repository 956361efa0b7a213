#pragma once
// Chapter 6: cleaning the train. Four dirty spots sit near the train's corners; the child drags the
// brush over them, and every overlap that ends is a wipe of the first dirty spot still under the brush
// or just left. Three wipes clean a spot (it vanishes and a voice names its corner); when all four are
// clean the train drives out and the chapter completes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"
#include "subgames/train/shell/TdDragItem.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim

namespace orvo::train {

class Chapter6LevelPlay;

class Chapter6MainUI : public TdChapterPageOf<Chapter6CompleteEvent> {
 public:
  Chapter6MainUI() : TdChapterPageOf(6, "mask") {}
  Chapter6LevelPlay* Play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

// One dirty spot.
class Chapter6ResponseItem : public engine::Behaviour {
 public:
  static constexpr int kWipes = 3;

  engine::Ref<Chapter6LevelPlay> play;
  int index = 0;
  bool isComplete = false;
  int completeCounts = 0;

  void Awake() override;
  // One wipe; the third cleans the spot.
  void Succ();
  engine::Routine PlayAudio(std::string audioName);
  // The corner's voice; empty for an index outside 0 to 3.
  static std::string CornerClip(int index);
};

class Chapter6LevelPlay : public engine::Behaviour {
 public:
  static constexpr double kEffectsAfter = 0.2;
  static constexpr double kTrainOutAfter = 1.0;
  static constexpr double kHideAfter = 2.0;
  static constexpr double kEventAfter = 0.5;

  std::vector<engine::Ref<Chapter6ResponseItem>> items;
  std::vector<engine::Ref<engine::SceneObject>> effNodes;
  engine::Ref<engine::SceneObject> endEffNode;
  engine::Ref<engine::SceneObject> succImg;
  engine::Ref<engine::SceneObject> shuaziGo;
  engine::Ref<engine::anim::Animator> trainMoveAnim;

  void GameStart();
  // Shows the effect at `index` alone; -1 (or any index without an effect) hides them all.
  void SetEffNodesActive(int index);
  void SetEndEffNodeActive(bool active);
  // Starts the ending once every spot is clean.
  void CheckCompleteAll();
  engine::Routine PlayAudio();

 private:
  bool ending_ = false;
};

// The brush; its Posobj are the spots it cleans, its TriggrtObj the spots under it now.
class Chapter6DragItem : public TdListDragItem<Chapter6ResponseItem> {
 protected:
  bool Accepts(const Chapter6ResponseItem& spot) const override { return !spot.isComplete; }
  void OnDropped() override {}
  void Untouch(engine::physics::Collider2D* other) override;
};

}  // namespace orvo::train
