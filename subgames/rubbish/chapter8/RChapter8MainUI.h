#pragma once
// Chapter 8: the grocery packs its goods for delivery. Each of four turns shows an open box with four
// goods of one kind and one place empty; of three goods offered below, the child drags the one of the
// missing kind into the empty place, and the box is closed, labelled and sent off. One kind per turn, in
// random order.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RDragItem.h"

namespace engine::anim {
class Animator;
class SkeletonGraphic;
class TrackEntry;
}  // namespace engine::anim
namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace orvo::rubbish {

class RChapter8MainUI;
class RChapter8MainPlay;

enum class RChapter8Type : int { YiSui = 0, JinShu = 1, Study = 2, Ball = 3 };

struct RChaptper8Data {
  RChaptper8Data() = default;
  explicit RChaptper8Data(std::vector<std::string> images) : imgs(std::move(images)) {}
  std::vector<std::string> imgs;
  int round = 0;  // the turn that played the kind; 0 while it has not been played
};

class RChapter8ResponseItem : public RResponseItem {
 public:
  static constexpr double kBeforeVoiceSeconds = 1.0;

  engine::Ref<RChapter8MainPlay> play;
  engine::Ref<engine::ui::Image> Img;
  engine::Ref<engine::anim::SkeletonGraphic> Star;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  RChapter8Type correctType = RChapter8Type::YiSui;

  void Awake() override;
  void OnDestroy() override;
  void SetImg(const std::string& address, bool isTarget, RChapter8Type type);
  void Hide();
  void Succ() override;
  engine::Routine SuccEff();
  void OnAnimationComplete(engine::anim::TrackEntry& entry);

 private:
  void StopListening();
  int completeHandler_ = 0;
};

class RChapter8DragItem : public RDragItemOf<RChapter8ResponseItem> {
 public:
  engine::Ref<RChapter8MainPlay> play;
  engine::Ref<engine::ui::Image> image;
  int originalSiblingIndex = 0;
  engine::Ref<engine::SceneObject> originalParent;

  void SetImage(const std::string& address);
  void SetPosObj(RChapter8ResponseItem* place) { Posobj = engine::Ref<RResponseItem>(place); }

 protected:
  void OnDragBegun() override;
  void OnReleased() override;
  engine::Routine OnCorrectDrop(RResponseItem& target) override;
  engine::Routine OnWrongDrop() override;
};

class RChapter8MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr int kTurns = 4;
  static constexpr double kLabelSeconds = 0.45;
  static constexpr double kBeforeNextTurnSeconds = 1.7;
  static constexpr double kBeforeUnmaskSeconds = 0.75;
  static constexpr double kBeforeCompleteSeconds = 3.0;

  std::vector<engine::Ref<RChapter8DragItem>> dragItems;
  std::vector<engine::Ref<RChapter8ResponseItem>> responseItem;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::SceneObject> box1;
  engine::Ref<engine::SceneObject> box2;
  engine::Ref<engine::SceneObject> boxTag;
  engine::Ref<RChapter8MainUI> mainUI;
  engine::Ref<engine::SceneObject> root;
  std::vector<std::string> yisuiObjImgs;
  std::vector<std::string> jinshuObjImgs;
  std::vector<std::string> studyObjImgs;
  std::vector<std::string> ballObjImgs;
  // In the order the kinds were entered: metal, fragile, school things, balls.
  std::vector<std::pair<RChapter8Type, RChaptper8Data>> allImageDic;
  int curRound = 0;

  // The voice after a correct drop of the kind's good.
  static const char* VoiceOf(RChapter8Type type);

  void Awake() override;
  void GameStart();
  void PlayRound();
  void SetGameData(RChapter8Type correctType, const std::vector<std::string>& images);
  std::vector<std::string> GetRandomImagesFromOtherTypes(RChapter8Type excludeType, int count) const;
  void SetBoxIsCommon(RChapter8Type type);
  static void ShuffleList(std::vector<std::string>& list);
  engine::Routine PlayBoxEff();
  void SetPageMask(bool active);
};

class RChapter8MainUI : public RChapterPageOf<RChapter8CompleteEvent> {
 public:
  RChapter8MainUI();
  RChapter8MainPlay* play() const;

 protected:
  void StartPlay() override;
};

}  // namespace orvo::rubbish
