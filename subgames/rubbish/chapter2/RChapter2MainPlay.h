#pragma once
// The play of chapter 2 on "mMainPlay": the box, the flying picture, the scrolling list of slots (one
// piece each), the places and the pieces as they look in their places.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RDragItem.h"

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Button;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace orvo::rubbish {

class RChapter2MainUI;
class RChapter2MainPlay;

enum class EClothType : int {
  Dress1 = 0,
  Dress2 = 1,
  Cloth1 = 2,
  Cloth2 = 3,
  Cloth3 = 4,
  Cloth4 = 5,
  Hat1 = 6,
  Hat2 = 7,
  Wazi1 = 8,
  Wazi2 = 9,
  Wazi3 = 10,
};

struct Chapter2ClothItem {
  std::string imgUrl;
  EClothType type = EClothType::Dress1;
};

class RChapter2ResponseItem : public RResponseItem {
 public:
  std::vector<int> succType;
  engine::Ref<RChapter2MainPlay> play;
  int targetType = 0;
  int completeCount = 0;

  using RResponseItem::Succ;
  void Succ(EClothType type);
  engine::Routine PlaySuccVoice(int type);
  engine::Routine PlayEffect();
  // The narration of a place by its targetType.
  static const char* VoiceOf(int targetType);
};

class RChapter2DragItem : public RDragItemOf<RChapter2ResponseItem> {
 public:
  static constexpr double kHideSlotSeconds = 0.5;

  engine::Ref<engine::SceneObject> ShowImg;
  engine::Ref<engine::SceneObject> IconImg;
  engine::Ref<engine::SceneObject> dragParent;
  EClothType type = EClothType::Dress1;
  engine::Ref<engine::SceneObject> parentTrans;
  engine::Ref<engine::ui::CanvasGroup> parentCanvGroup;

  void Awake() override;

 protected:
  void OnDragBegun() override;
  void OnReleased() override;
  engine::Routine OnCorrectDrop(RResponseItem& target) override;
  engine::Routine OnWrongDrop() override;
};

class RChapter2MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kBeforeFlySeconds = 0.2;
  static constexpr double kFlySeconds = 1.0;
  static constexpr double kEffectSeconds = 1.0;
  static constexpr double kBeforeCompleteSeconds = 3.0;

  engine::Ref<engine::ui::Button> leftBtn;
  engine::Ref<engine::ui::Button> rightBtn;
  engine::Ref<engine::ui::Button> boxBtn;
  engine::Ref<engine::ui::Image> flyImg;
  std::vector<engine::Ref<engine::SceneObject>> uiItems;
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::SceneObject> dress1, dress2, cloth1, cloth2, cloth3, cloth4, hat1, hat2, wazi1, wazi2, wazi3;
  engine::Ref<engine::SceneObject> effNode;
  std::vector<engine::Ref<RChapter2ResponseItem>> responseItems;
  engine::Ref<RChapter2MainUI> mainUI;
  engine::Ref<engine::ui::HorizontalLayoutGroup> layoutGroup;
  engine::Ref<engine::anim::Animator> flyAnim;
  engine::Ref<engine::anim::Animator> boxAnim;
  std::vector<std::string> list;
  int flyIndex = 0;
  bool isCanClick = true;
  bool _isCompleteAll = false;

  void GameStart();
  void _InitList();
  void _HandleClickBox();
  void _HandleClickLeftBtn();
  void _HandleClickRightBtn();
  int GetActiveItemCount() const;
  float GetItemStep() const;
  void ScrollLeft();
  void ScrollRight();
  void ScrollTo(engine::ui::RectTransform& target);
  engine::Routine PlayBoxVoice(bool isOver);
  void _LoadFlyImg();
  engine::Routine FlyEff();
  void SetClothActive(EClothType type);
  void CheckAll();
  engine::Routine PlayEndVoice();

  // How many pieces the box gives: one per slot, and no more than there are pictures.
  int PieceCount() const;
  // The hidden width of the list (content width minus viewport width) and the list's position.
  float HiddenWidth() const;

  void OnDestroy() override;

 private:
  void Bind(const engine::Ref<engine::ui::Button>& button, void (RChapter2MainPlay::*method)());
  std::vector<std::pair<engine::Ref<engine::ui::Button>, void (RChapter2MainPlay::*)()>> bound_;
};

}  // namespace orvo::rubbish
