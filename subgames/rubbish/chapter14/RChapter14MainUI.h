#pragma once
// Chapter 14: outside the restaurant. Level 1 explains kitchen waste and other waste with two pictures;
// level 2 has the child tap every piece of kitchen waste (stage 0), then every piece of other waste
// (stage 1). A right tap sucks the piece into the stage's bin; the first right piece of a stage, and the
// big bone and the oyster shell every time, are explained first; a wrong tap names the piece's real
// kind. Both bins full end the chapter with a closing clip, a reward and a victory sound.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RTwoLevelPlay.h"

namespace engine::anim {
class Animator;
class SkeletonGraphic;
}  // namespace engine::anim
namespace engine::ui {
class Button;
}

namespace orvo::rubbish {

class RChapter14MainUI;
class RChapter14MainPlay;

class RChapter14ResponseItem : public engine::Behaviour {
 public:
  int totalCount = 0;
  int curCount = 0;
  int type = 0;  // 0 kitchen waste, 1 other waste
  engine::Ref<RChapter14MainPlay> play;

  // A piece of `type` has flown in; a piece of the other kind is not this bin's.
  void Succ(int pieceType);
};

class RChapter14ClickItem : public engine::Behaviour {
 public:
  static constexpr double kFlySeconds = 2.0;

  int type = 0;  // 0 kitchen waste, 1 other waste
  int id = 0;
  bool isComplete = false;
  engine::Ref<RChapter14ResponseItem> responseItem;
  engine::Ref<RChapter14MainPlay> play;
  engine::Ref<engine::ui::Button> rubbishBtn;

  // The clip that explains the piece `id`; empty for an id without one.
  static const char* VoiceOf(int id);

  void Awake() override;
  void OnDestroy() override;
  void HandlerClickRubbish();
  const char* GetVoiceByID() const { return VoiceOf(id); }
  engine::Routine PlayVoice(bool isCorrect);
};

class RChapter14MainPlay : public RTwoLevelPlay {
 public:
  static constexpr double kBeforeCompleteSeconds = 3.0;

  engine::Ref<RChapter14MainUI> mainUI;
  engine::Ref<engine::SceneObject> commonReward;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::anim::SkeletonGraphic> level2Skeleton1;
  engine::Ref<engine::anim::SkeletonGraphic> level2Skeleton2;
  engine::Ref<RChapter14ResponseItem> chuyuResponse;
  engine::Ref<RChapter14ResponseItem> qitaResponse;
  std::vector<int> completeLv;
  int curStage = 0;

  void OnDestroy() override;
  void GameStart();
  void StartLeve12Turn(int index);
  void PlayRubbishSkeleton(int type, const std::string& animName);
  void PlayRubbishFlyAnim(int id);
  void Complete(int type);
  engine::Routine StartQiTaRubbish();
  engine::Routine EndLv2Part1();
  engine::Routine EndEff();
  void SetPageMask(bool active);
  // The bin of the current stage.
  RChapter14ResponseItem* StageBin() const;

 private:
  void OnSkeletonAnimationComplete(engine::anim::SkeletonGraphic* skeleton, const std::string& finished);
  int handlers_[2] = {0, 0};
};

class RChapter14MainUI : public RChapterPageOf<RChapter14CompleteEvent> {
 public:
  static constexpr double kBeforeLevel2Seconds = 2.0;

  RChapter14MainUI();
  RChapter14MainPlay* play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::rubbish
