#pragma once
// The play of chapter 2 on "mMainPlay": the stages (pictures), the question of each stage and its
// repeat, right taps coloured and starred, wrong kinds answered with the error sound.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/shapes/play/RewardStar.h"
#include "subgames/shapes/play/ShapeToggle.h"

namespace engine::anim {
class SkeletonGraphic;
class TrackEntry;
}  // namespace engine::anim

namespace orvo::shapes {

class GChapter2MainUI;
class GChapter2Play;

// The shape kinds of chapter 2; 7 and 8 are never asked for.
enum class EGraphChapter2Type : int32_t {
  SanJiaoXing = 1,
  PingXingSibian = 2,
  ChangFangXing = 3,
  TiXing = 4,
  YuanXing = 5,
  ZhengFangXing = 6,
  BanYuan = 7,
  LingXing = 8,
};

// The asked kind of a stage's question (any other stage asks for circles).
EGraphChapter2Type AskedKindOf(int stage, int question);

class GChapter2ResponseItem : public engine::Behaviour, public ShapeToggle {
 public:
  EGraphChapter2Type graphType = EGraphChapter2Type::YuanXing;
  engine::Ref<GChapter2Play> play;

  void Awake() override;
  void OnDestroy() override;
  void OnClickItem();

 private:
  engine::Routine Correct();
};

// One picture and its shapes.
class GChapter2Stage : public OrvoFramework::UILogicBase {
 public:
  std::vector<engine::Ref<GChapter2ResponseItem>> items;

  // True unless some shape of that kind is not yet found (so also when the stage has none).
  bool isCompeteTargetType(EGraphChapter2Type type) const;
  void ShowAllHighLight();
};

class GChapter2Play : public OrvoFramework::UILogicBase {
 public:
  static constexpr float kRepeatSeconds = 5.0f;

  engine::Ref<GChapter2MainUI> mainUI;
  std::vector<engine::Ref<GChapter2Stage>> levels;
  int32_t curLevel = 0;
  engine::Ref<engine::anim::SkeletonGraphic> Star;
  engine::Ref<engine::SceneObject> NodeEff;
  engine::Ref<engine::SceneObject> yellowStar;
  engine::Ref<engine::SceneObject> succImg;
  engine::Ref<engine::SceneObject> stage2Img;
  std::map<int32_t, std::vector<std::string>> voiceDic;
  int32_t quesstionIndex = 0;

  void GameStart();
  void OpenLevel();
  EGraphChapter2Type GetCorrectType() const;
  engine::Routine PlayQuesstionVoice();
  void SetQuesstion(int index);
  void RefreshTimer();
  void StopTimer();
  void PlayStar(float x, float y, float z);
  void OnAnimationComplete(engine::anim::TrackEntry& entry);
  void CheckCompleteState();
  void SetMask(bool active);

  engine::Routine NextStep();
  engine::Routine GameOver();

 private:
  GChapter2Stage* CurrentStage() const;
  RewardStar star_;
};

}  // namespace orvo::shapes
