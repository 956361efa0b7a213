#pragma once
// Chapter 20: nine shoes go into three boxes of three. Each shoe has three features (three digits); the
// child may group by any feature, but every box must hold three shoes agreeing on the same one. When all
// boxes are full the confirm button lights; a mixed grouping empties every box, a right one plays the
// stars, the clip of the feature, the closing clip and the result, and the chapter completes.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RPictureBox.h"
#include "subgames/rubbish/shell/RStarBurst.h"

namespace engine::ui {
class Button;
}

namespace orvo::rubbish {

class RChapter20MainUI;
class RChapter20MainPlay;

class RChapter20ResponseItem : public RPictureBox {
 public:
  engine::Ref<engine::SceneObject> StarAnim;
  int curCompleteCount = 0;
  int index = 0;
  engine::Ref<RChapter20MainPlay> play;
  std::vector<std::string> correctList;
  int totalCompleteCount = 3;

  void Awake() override;
  void OnDestroy() override;
  using RResponseItem::Succ;
  void Succ(const std::string& data);
  engine::Routine PlayCorrectEff(std::string data, int count);
  void ResetBox();
  void PlayStarEff();
  // The star burst of the chapter-13 box; this chapter shows its star node instead.
  void PlaySkeleton();

 protected:
  const char* Who() const override { return "chapter 20"; }

 private:
  RStarBurst burst_;
};

class RChapter20DragItem : public RListDragItemOf<RChapter20ResponseItem> {
 public:
  int errorIndex = 0;
  int curIndex = 0;
  engine::Ref<engine::SceneObject> root;
  std::vector<int> typeParams;

  // The shoe's digits as a box lists them: "d_d_d".
  std::string Data() const;

 protected:
  engine::Routine OnCorrectDrop(RResponseItem& target) override;
  engine::Routine OnWrongDrop() override;
};

class RChapter20MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kBeforeCompleteSeconds = 3.0;

  std::vector<engine::Ref<RChapter20ResponseItem>> boxes;
  std::vector<engine::Ref<RChapter20DragItem>> shoes;
  engine::Ref<engine::SceneObject> grayOk;
  engine::Ref<engine::SceneObject> lightOk;
  engine::Ref<engine::ui::Button> confirmBtn;
  std::map<std::string, std::string> imgDic;
  std::vector<int> type1;
  std::vector<int> type2;
  std::vector<int> type3;
  engine::Ref<engine::SceneObject> resultPart;
  engine::Ref<engine::SceneObject> succImg;

  static bool AreThreeElementsSame(const std::vector<int>& list);
  // The first feature (1 to 3) on which the three shoes agree; -1 for none.
  static int GetSatisfiedProperty(const std::vector<int>& first, const std::vector<int>& second,
                                  const std::vector<int>& third);
  // The success clip of a feature; empty for another value.
  static const char* SuccessClipOf(int feature);

  void OnDestroy() override;
  void GameStart();
  void initDic();
  void SetOKBtnState(bool active, bool allClose);
  // The picture of a shoe key; a key that is not in the table is a programming error (throws).
  const std::string& GetImgUrl(const std::string& data) const;
  void CheckBoxComplete(int index);
  void HandleClickConfirmBtn();
  void ResetState();
  engine::Routine PlayErrorEff();
  engine::Routine PlayEndEff(int feature);

 private:
  void BindConfirm(bool add);
  bool bound_ = false;
};

class RChapter20MainUI : public RChapterPageOf<RChapter20CompleteEvent> {
 public:
  RChapter20MainUI();
  RChapter20MainPlay* play() const;

 protected:
  void StartPlay() override;
};

}  // namespace orvo::rubbish
