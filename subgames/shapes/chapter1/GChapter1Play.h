#pragma once
// The play of chapter 1 on "mMainPlay": the two level pictures with their tappable shapes, the count of
// kinds found, the level change and the chapter end, the idle hint and the wander animation.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/shapes/play/ShapeToggle.h"

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Button;
}

namespace orvo::shapes {

class GChapter1MainUI;
class GChapter1Play;

// The shape kinds of chapter 1.
enum class EGraphType : int32_t {
  YuanXing = 1,
  HuXing = 2,
  TiXing = 3,
  SanJiaoXing = 4,
  LingXing = 5,
  ChangFangXing = 6,
  ShanXing = 7,
  BanYuanXing = 8,
  PingXingSiBian = 9,
};

// The clip that names a kind; empty for a value outside the enumeration.
std::string GraphVoiceOf(EGraphType type);

// One tappable shape: "graphBtn" plain, "highLight" lit.
class GChapter1ResponseItem : public engine::Behaviour, public ShapeToggle {
 public:
  EGraphType graphType = EGraphType::YuanXing;
  engine::Ref<GChapter1Play> play;

  void Awake() override;
  void OnDestroy() override;
  std::string GetGraphVoice() const;
  void OnClickItem();

 private:
  engine::Routine Found();
};

class GChapter1Play : public OrvoFramework::UILogicBase {
 public:
  static constexpr float kGuideSeconds = 5.0f;
  static constexpr float kFishSeconds = 20.0f;
  static constexpr int kLevel1Kinds = 4;
  static constexpr int kLevel2Kinds = 5;
  static constexpr int kDingCount = 16;
  static constexpr float kDingSeconds = 0.35f;

  engine::Ref<GChapter1MainUI> mainUI;
  engine::Ref<engine::SceneObject> level1;
  engine::Ref<engine::SceneObject> level2;
  std::vector<engine::Ref<GChapter1ResponseItem>> level1Graphs;
  std::vector<engine::Ref<GChapter1ResponseItem>> level2Graphs;
  engine::Ref<engine::SceneObject> succImg;
  engine::Ref<engine::SceneObject> effNode;
  engine::Ref<engine::SceneObject> yellowStar;
  engine::Ref<engine::anim::Animator> anim;
  int32_t curLevel = 1;
  std::vector<int32_t> levelCompleteType;
  engine::RoutineHandle fishCoroutine;
  engine::Ref<engine::SceneObject> aiTalk;
  std::vector<engine::Ref<engine::SceneObject>> talkImgs;
  engine::Ref<engine::ui::Button> stopAIBtn;

  void GameStart();
  void SetShowLevel(int level);
  void PlayAnim(const std::string& name);
  void RefreshFishTimer();
  void StopFishTimer();
  void RefreshGuideimer();
  void StopGuideTimer();
  void SetMask(bool active);
  void SetClickCorrect(EGraphType type);
  void SetCompleteOther();
  void ShowTalk(int index);
  void CloseTalk();
  void HandlerStopBtn();

  engine::Routine PlayGuideVoice();
  engine::Routine CompleteAll();
  engine::Routine GameEnd();
  engine::Routine FishTimerCoroutine();

  void OnDestroy() override;

 private:
  std::vector<engine::Ref<GChapter1ResponseItem>>& CurrentGraphs();
  // The picture's completion: every shape lit with the completion sound and effect, for the sound's length.
  engine::Routine LightAll();
  engine::Ref<engine::ui::Button> boundStop_;
};

}  // namespace orvo::shapes
