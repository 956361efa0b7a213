#pragma once
// Chapter 12: loading the carriages and counting the load. Four piles of material wait beside a train
// in a view that scrolls sideways between bounds. The child drags each pile onto its own carriage; the
// carriage shows itself loaded, a voice says thank you, and a number pad opens with a picture of that
// material for the child to count. A right count earns a praise voice and a star and closes the pad; a
// wrong one asks to count again. The first pad comes with a spoken instruction and a tapping hint.
// 1.5 s after the last count the chapter completes.
#include <string>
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
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace orvo::train {

class Chapter12LevelPlay;
class Chapter12LevelPlay2;

class Chapter12MainUI : public TdChapterPageOf<Chapter12CompleteEvent> {
 public:
  static constexpr double kBeforeHint = 1.5;

  Chapter12MainUI() : TdChapterPageOf(12, "mask") {}
  engine::Ref<Chapter12LevelPlay2> inputPlay;
  engine::Ref<engine::SceneObject> mask2;
  engine::Ref<engine::anim::Animator> guideClick;

  Chapter12LevelPlay* Play() const;
  void SetMask(bool active) { SetMaskActive(active); }
  // Opens the pad for the material `type` (0 to 3).
  void StartNumberPlay(int type);
  void EndNumberPlay();
  engine::Routine StartGuide();

 protected:
  void ResolveNodes() override;
  engine::Routine StartGame() override;
};

// A carriage.
class Chapter12ResponseItem : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> State1;
  engine::Ref<engine::SceneObject> State2;
  engine::Ref<engine::SceneObject> EffNode;
  bool isComplete = false;

  void Awake() override { SetComplete(false); }
  void SetComplete(bool complete);
  void SetEffNode(bool active);
};

class Chapter12LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kEndAfter = 1.5;

  std::vector<engine::Ref<Chapter12ResponseItem>> items;
  engine::Ref<Chapter12MainUI> mainUI;

  void CheckComplete();
  int GetCompleteCount() const;
  engine::Routine WaitForEff();
};

// The number pad.
class Chapter12LevelPlay2 : public OrvoFramework::UILogicBase {
 public:
  static constexpr int kMaterials = 4;
  static constexpr double kStarSeconds = 1.333;

  engine::Ref<Chapter12MainUI> mainUI;
  engine::Ref<engine::ui::Button> btn0, btn1, btn2, btn3, btn4, btn5, btn6, btn7, btn8, btn9;
  engine::Ref<engine::ui::Button> btnCancel;
  engine::Ref<engine::ui::Button> btnSure;
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::SceneObject> item0, item1, item2, item3;
  engine::Ref<engine::SceneObject> star;
  std::string currentInput;
  int correctAnswer = 0;
  std::string correctAudioName;

  // The right count of each material.
  static int CountOf(int type);

  void Awake() override;
  void GameStart(int type);
  void AddNumber(const std::string& number);
  void ClearInput();
  void ConfirmInput();
  void UpdateText();
  engine::Routine PlaySuccVoice();
  engine::Routine PlayErrorVoice();

 private:
  // From a right count until the pad closes the keys do nothing.
  bool answered_ = false;
};

// A pile; its Posobj is its own carriage.
class Chapter12DragItem : public TdSingleDragItem<Chapter12ResponseItem> {
 public:
  static constexpr double kAfterClip = 1.0;

  engine::Ref<Chapter12LevelPlay> play;
  int index = 0;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;

  void Start() override;
  engine::Routine PlayCompleteEffect(bool isSucc);

 protected:
  void OnDropped() override;
};

}  // namespace orvo::train
