#pragma once
// Chapter 13: the tableware of a restaurant's back kitchen comes along a conveyor belt. Four levels, one
// after the other: level 1 sorts the pieces into boxes by size, level 3 by pattern; levels 2 and 4 split
// each sorted set (left side, right side) evenly into two boxes, and a side's confirm button checks that
// no box holds a pair that does not belong together. Completion comes 3 s after level 4.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RDragItem.h"
#include "subgames/rubbish/shell/RPictureBox.h"
#include "subgames/rubbish/shell/RStarBurst.h"

namespace engine::anim {
class SkeletonGraphic;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace orvo::rubbish {

class RChapter13MainUI;
class RChapter13MainPlay;
class RChapter13Type1Play;
class RChapter13Type2Play;

// ---- the sorting levels (1 and 3) ----

class RChapter13ResponseItem : public RResponseItem {
 public:
  int CompleteCount = 0;
  int levelIndex = 0;
  std::vector<engine::Ref<engine::SceneObject>> correctImg;
  engine::Ref<engine::anim::SkeletonGraphic> StarAnim;
  engine::Ref<RChapter13Type1Play> ctrl;
  int curCompleteCount = 0;

  void OnDestroy() override;
  // A correct drop of the piece shown by slot `index` (the plain Succ is unused here).
  using RResponseItem::Succ;
  void Succ(int index);
  engine::Routine PlayCorrectEff();
  // The star burst is over: the mask goes down and a full box reports to its level.
  void OnAnimationComplete();

 private:
  void SetPageMask(bool active);
  RStarBurst star_;
};

class RChapter13DragItem : public RSiblingDragItemOf<RChapter13ResponseItem> {
 public:
  int index = 0;
  int lvIndex = 0;
  engine::Ref<RChapter13MainPlay> play;

  // The hint of a wrong drop: the size hint on level 1's pieces, the pattern hint on all others.
  static const char* HintOf(int lvIndex);

 protected:
  engine::Routine OnCorrectDrop(RResponseItem& target) override;
  engine::Routine OnWrongDrop() override;
};

class RChapter13Type1Play : public engine::Behaviour {
 public:
  std::vector<engine::Ref<RChapter13ResponseItem>> lvType1ResItem;
  engine::Ref<RChapter13MainPlay> mainPlay;

  void Open();
  engine::Routine PlayOpenVoice();
  void CheckLvComplete();
  void SetPageMask(bool active);
};

// ---- the even-split levels (2 and 4) ----

class RChapter13Play2ResponseItem : public RPictureBox {
 public:
  int CompleteCount = 0;
  int levelIndex = 0;
  engine::Ref<engine::anim::SkeletonGraphic> StarAnim;
  int curCompleteCount = 0;
  int type = 0;  // the side: 0 left, 1 right
  engine::Ref<RChapter13Type2Play> ctrl;
  std::vector<int> curIndex;

  void OnDestroy() override;
  using RResponseItem::Succ;
  void Succ(int index);
  engine::Routine PlayCorrectEff(int index, int slot);
  void ResetBox();
  void PlaySkeleton();
  bool IsFull() const { return curCompleteCount >= CompleteCount; }

 protected:
  const char* Who() const override { return "chapter 13"; }

 private:
  RStarBurst star_;
};

class RChapter13Play2DragItem : public RListDragItemOf<RChapter13Play2ResponseItem> {
 public:
  int errorIndex = -1;
  int curIndex = 0;
  engine::Ref<engine::SceneObject> root;

 protected:
  engine::Routine OnCorrectDrop(RResponseItem& target) override;
  engine::Routine OnWrongDrop() override;
};

class RChapter13Type2Play : public engine::Behaviour {
 public:
  static constexpr double kSuccessSeconds = 4.0;

  std::vector<engine::Ref<RChapter13Play2ResponseItem>> lvType2LeftResItem;
  std::vector<engine::Ref<RChapter13Play2ResponseItem>> lvType2RightResItem;
  std::vector<engine::Ref<RChapter13Play2DragItem>> leftDragItems;
  std::vector<engine::Ref<RChapter13Play2DragItem>> rightDragItems;
  engine::Ref<RChapter13MainPlay> mainPlay;
  engine::Ref<engine::SceneObject> leftGray;
  engine::Ref<engine::SceneObject> rightGray;
  engine::Ref<engine::SceneObject> leftLight;
  engine::Ref<engine::SceneObject> rightLight;
  int lvIndex = 0;
  bool isCompleteLeft = false;
  bool isCompleteRight = false;
  engine::Ref<engine::ui::Button> leftBtn;
  engine::Ref<engine::ui::Button> rightBtn;
  std::vector<int> Condition;

  // The success clip of a right split; empty for a level other than 2 and 4.
  static const char* SuccessClipOf(int lvIndex, bool matched);

  void Awake() override;
  void OnDestroy() override;
  void SetLeftState(bool active, bool allClose);
  void SetRightState(bool active, bool allClose);
  void HandleClickLeftBtn();
  void HandleClickRightBtn();
  void Open();
  engine::Routine PlayOpenVoice();
  std::string GetImgUrl(int type, int index) const;
  void CheckLvComplete(int type, int index);
  void CheckPartComplete(int type);
  bool IsNeedRevert(int type, const std::vector<engine::Ref<RChapter13Play2ResponseItem>>& boxes) const;
  int GetErrorIndex(int type, int index) const;
  void ResetByType(int type);
  bool IsConditionContained(const std::vector<int>& list) const;
  engine::Routine PlaySuccEff(std::vector<engine::Ref<RChapter13Play2ResponseItem>> boxes);
  engine::Routine PlayRevertVoice();
  void SetPageMask(bool active);

  const std::vector<engine::Ref<RChapter13Play2ResponseItem>>& BoxesOf(int type) const {
    return type == 0 ? lvType2LeftResItem : lvType2RightResItem;
  }
  const std::vector<engine::Ref<RChapter13Play2DragItem>>& PiecesOf(int type) const {
    return type == 0 ? leftDragItems : rightDragItems;
  }

 private:
  void SetState(int type, bool active, bool allClose);
  void BindConfirmClicks(bool add);
};

// ---- the chapter ----

class RChapter13MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kBeforeCompleteSeconds = 3.0;

  std::vector<engine::Ref<engine::SceneObject>> levels;
  engine::Ref<RChapter13MainUI> mainUI;
  std::vector<engine::Ref<RChapter13Type1Play>> type1Play;
  std::vector<engine::Ref<RChapter13Type2Play>> type2Play;
  std::map<std::string, std::string> imgDic;
  int curLvIndex = 0;

  void GameStart();
  void initDic();
  // The picture under `key`; a key that is not in the table is a programming error (throws).
  const std::string& GetResDicValue(const std::string& key) const;
  void OpenLevel();
  void CheckLvComplete();
  engine::Routine GameOver();
  void SetPageMask(bool active);
};

class RChapter13MainUI : public RChapterPageOf<RChapter13CompleteEvent> {
 public:
  RChapter13MainUI();
  RChapter13MainPlay* play() const;

 protected:
  void StartPlay() override;
};

}  // namespace orvo::rubbish
